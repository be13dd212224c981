// The main window's look as the user reads it: texts readable in every look,
// boxes that fit the texts of the language chosen, and a window that grows as a
// whole with the UI scale.
#include "app/format_size.h"
#include "app/model_store.h"
#include "app/program_data.h"
#include "app/ui_workload.h"
#include "gui/ui_scale.h"
#include "platform/registry.h"
#include "styles/modern_shadow.h"
#include "styles/style_drawing.h"
#include "styles/style_factory.h"
#include "tests/app/app_test_main.h"
#include "tests/app/model_fixtures.h"
#include "tests/support/sandbox.h"
#include "tests/support/style_rendering.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyleOptionHeader>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

template <typename T>
T* child(UIWorkload& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}

// The strongest contrast between the colour `back` and a pixel of `area`: the
// core of the glyphs drawn there.
double textContrast(const QImage& image, const QRect& area, const QColor& back)
{
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Bramo::Style::contrastRatio(image.pixelColor(x, y), back));
    return best;
}

QRect inWindow(QWidget* widget, UIWorkload& window)
{
    return QRect(widget->mapTo(&window, QPoint()), widget->size());
}

QSize pixmapSize(QLabel* label)
{
    return label->pixmap(Qt::ReturnByValue).size();
}

struct DotOnScreen
{
    int width = -1;
    int gap = -1;   // from the dot to the first text pixel
};

// The red dot of the first workload ("Not Loaded") as the list draws it, along
// the line through its middle.
DotOnScreen listDot(UIWorkload& window)
{
    auto* view = window.findChild<QTreeView*>("tvWorkloads");
    const QModelIndex status = view->model()->index(0, 1, view->model()->index(0, 0));
    const QRect cell = view->visualRect(status);
    const QImage image = view->viewport()->grab().toImage();
    int first = -1;
    int last = -1;
    DotOnScreen dot;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor colour = image.pixelColor(x, cell.center().y());
        if (colour.red() > 150 && colour.green() < 100 && colour.blue() < 100) {
            first = first < 0 ? x : first;
            last = x;
        } else if (last >= 0 && colour.lightness() > 150) {
            dot.width = last - first + 1;
            dot.gap = x - last - 1;
            break;
        }
    }
    return dot;
}

} // namespace

class UIWorkloadViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        auto service = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        service->setValue("models-root-path", modelsRoot());
        service->sync();
        // A port nothing listens on: the status request fails at once.
        TestSupport::writeFile(modelsRoot() + "/config.json", serverConfig(closedPort()));
    }

    void cleanup()
    {
        Bramo::Style::applyStyle(Bramo::Style::createStyle("ModernDarkShadow"), 1.0);
    }

    // Measured on the window as drawn: the message line's error on the window's
    // body and the label of a disabled button on its fill.
    void errorAndDisabledTextsAreReadable_data()
    {
        QTest::addColumn<QString>("look");
        for (const QString& look : Bramo::Style::styleNames())
            QTest::newRow(qPrintable(look)) << look;
    }
    void errorAndDisabledTextsAreReadable()
    {
        QFETCH(QString, look);
        Bramo::Style::applyStyle(Bramo::Style::createStyle(look), 1.0);
        UIWorkload window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.show_error("Connection refused");
        auto* line = child<QLabel>(window, "labProgress");
        auto* load = child<QPushButton>(window, "btnLoad");
        QVERIFY(!load->isEnabled());
        const QImage image = window.grab().toImage();

        const QRect text = inWindow(line, window);
        const QColor body = image.pixelColor(text.left() - 3, text.center().y());
        const double error = textContrast(image, text, body);
        QVERIFY2(error >= 4.5, qPrintable(QString("error text %1:1").arg(error, 0, 'f', 2)));

        const QRect button = inWindow(load, window);
        const QColor fill = image.pixelColor(button.left() + 4, button.center().y());
        const double disabled = textContrast(image, button.adjusted(8, 4, -8, -4), fill);
        QVERIFY2(disabled >= 3, qPrintable(QString("disabled text %1:1").arg(disabled, 0, 'f', 2)));
    }

    void languageSwitchRefitsTheBoxes()
    {
        UIWorkload window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* cloud = child<QComboBox>(window, "cbCloud");
        child<QComboBox>(window, "cbLang")->setCurrentIndex(1);
        QCOMPARE(cloud->currentText(), QString("Облако 1"));
        // As wide as a box made afresh for the new texts, and no text cut.
        QComboBox fresh;
        fresh.ensurePolished();
        fresh.setFont(cloud->font());
        for (int item = 0; item < cloud->count(); ++item)
            fresh.addItem(cloud->itemText(item));
        QTRY_VERIFY(cloud->width() >= fresh.sizeHint().width());
        QStyleOptionComboBox option;
        option.initFrom(cloud);
        const QRect field = cloud->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, cloud);
        QVERIFY(cloud->fontMetrics().horizontalAdvance(cloud->currentText()) <= field.width());

        // The unit names are the same in every language.
        QCOMPARE(format_size(1073741824), QString("1.00 GB"));
        QCOMPARE(format_size(1572864), QString("1.5 MB"));
        QCOMPARE(format_size(1536), QString("1.5 KB"));
        QCOMPARE(format_size(1000), QString("1000 B"));
        child<QComboBox>(window, "cbLang")->setCurrentIndex(0);
        QCOMPARE(format_size(1572864), QString("1.5 MB"));
    }

    // The Russian texts that run longest, whole and clear of their neighbours:
    // the status column's title when every workload is ready ("Готова" is
    // shorter than it), the server mode's title beside the next column's, and
    // the language box's text before its arrow.
    void russianTextsFit_data()
    {
        QTest::addColumn<double>("scale");
        for (const double scale : {1.0, 1.5, 2.0})
            QTest::addRow("%g", scale) << scale;
    }
    void russianTextsFit()
    {
        QFETCH(double, scale);
        for (const Workload& workload : program_catalog()) {
            for (const GNN::ModelFile& file : workload.models) {
                QFile part(QString::fromStdString(program_store().file_path(file)));
                QVERIFY(QDir().mkpath(QFileInfo(part).path()) && part.open(QIODevice::WriteOnly));
                QVERIFY(part.resize(qint64(file.size)));
            }
        }
        const auto cleanUp = qScopeGuard([] {
            QDir(modelsRoot()).removeRecursively();
            QDir().mkpath(modelsRoot());
        });
        TestSupport::installLook(static_cast<Bramo::Style::ModernShadow*>(
                                     Bramo::Style::createStyle("ModernDarkShadow")),
                                 scale);
        UIWorkload window;
        auto* languages = child<QComboBox>(window, "cbLang");
        languages->setCurrentIndex(1);
        const auto english = qScopeGuard([languages] { languages->setCurrentIndex(0); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* view = child<QTreeView>(window, "tvWorkloads");
        QCOMPARE(view->model()->index(0, 1, view->model()->index(0, 0)).data().toString(),
                 QString::fromUtf8("Готова"));

        QHeaderView* header = view->header();
        QStyleOptionHeader title;
        title.initFrom(header);
        title.text = view->model()->headerData(1, Qt::Horizontal).toString();
        QTRY_VERIFY(header->sectionSize(1) > 0);
        title.rect = QRect(0, 0, header->sectionSize(1), header->height());
        const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &title, header);
        QVERIFY2(header->fontMetrics().horizontalAdvance(title.text) <= label.width(),
                 qPrintable(QString("%1 in %2 px").arg(title.text).arg(label.width())));

        child<QStackedWidget>(window, "stackwindgets")->setCurrentIndex(1);
        auto* mode = child<QLabel>(window, "lblMode");
        auto* loadOn = child<QLabel>(window, "label_2");
        QTRY_VERIFY(mode->isVisible());
        QVERIFY(mode->width() >= mode->fontMetrics().horizontalAdvance(mode->text()));
        QVERIFY2(inWindow(mode, window).right() + qRound(12 * scale) < inWindow(loadOn, window).left(),
                 qPrintable(QString("%1 ends at %2, %3 begins at %4").arg(mode->text())
                                .arg(inWindow(mode, window).right()).arg(loadOn->text())
                                .arg(inWindow(loadOn, window).left())));

        QStyleOptionComboBox box;
        box.initFrom(languages);
        box.currentText = languages->currentText();
        const QRect field = languages->style()->subControlRect(QStyle::CC_ComboBox, &box,
                                                               QStyle::SC_ComboBoxEditField, languages);
        QVERIFY2(languages->fontMetrics().horizontalAdvance(box.currentText) + qRound(4 * scale) <= field.width(),
                 qPrintable(QString("%1 in %2 px").arg(box.currentText).arg(field.width())));
    }

    // At 1.5 the window is the window of scale 1 enlarged: the headings keep their
    // lead over the text below them and every icon grows; back at 1 all is as designed.
    void headingsAndIconsFollowTheScale()
    {
        TestSupport::installLook(static_cast<Bramo::Style::ModernShadow*>(
                                     Bramo::Style::createStyle("ModernDarkShadow")),
                                 1.5);
        UIWorkload window;
        window.set_server_status(2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto check = [&](double scale) {
            const int icon = qRound(16 * scale);
            for (const char* heading : {"lbModels", "lbModels_2"})
                QCOMPARE(child<QLabel>(window, heading)->font().pointSizeF(), 12 * scale);
            QVERIFY(QFontInfo(child<QLabel>(window, "lbModels")->font()).pixelSize()
                    > QFontInfo(child<QLabel>(window, "lbSubModels")->font()).pixelSize());
            for (const char* button : {"btnModels", "btnservsetting"})
                QCOMPARE(child<QPushButton>(window, button)->iconSize(), QSize(icon, icon));
            QCOMPARE(child<QToolButton>(window, "btnTheme")->iconSize(), QSize(icon, icon));
            const QList<QToolButton*> tools = window.findChildren<QToolButton*>();
            const auto close = std::find_if(tools.begin(), tools.end(), [](QToolButton* tool) {
                return tool->property("bramoIcon") == "std-top-icon-closew";
            });
            QVERIFY(close != tools.end());
            QCOMPARE((*close)->iconSize(), QSize(icon, icon));
            for (const char* section : {"icoStorage", "icoMdlsFld", "icoServer", "icoMem"}) {
                QCOMPARE(pixmapSize(child<QLabel>(window, section)), QSize(icon, icon));
                QCOMPARE(child<QLabel>(window, section)->minimumSize(), QSize(icon, icon));
            }
            const int dot = qRound(8 * scale);
            QCOMPARE(pixmapSize(child<QLabel>(window, "labStatusIco")), QSize(dot, dot));
            QCOMPARE(child<QLabel>(window, "labStatusIco")->maximumSize(), QSize(dot, dot));
        };
        check(1.5);
        Bramo::Style::applyStyle(Bramo::Style::createStyle("ModernDarkShadow"), 1.0);
        window.set_server_status(2);
        check(1.0);
    }

    // The list's status dots grow with the text beside them, and so does the
    // room between dot and text.
    void listDotsFollowTheScale()
    {
        const auto measured = [](double scale) {
            TestSupport::installLook(static_cast<Bramo::Style::ModernShadow*>(
                                         Bramo::Style::createStyle("ModernDarkShadow")),
                                     scale);
            UIWorkload window;
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return DotOnScreen();
            return listDot(window);
        };
        const DotOnScreen designed = measured(1.0);
        QVERIFY2(designed.width >= 5 && designed.gap >= 4,
                 qPrintable(QString("%1 px, %2 px from the text").arg(designed.width).arg(designed.gap)));
        for (double scale : {1.5, 2.0}) {
            const DotOnScreen dot = measured(scale);
            const QString seen = QString("at %1: %2 px, %3 px from the text (%4 and %5 at 1)")
                                     .arg(scale).arg(dot.width).arg(dot.gap).arg(designed.width)
                                     .arg(designed.gap);
            // Within the pixels that antialiased edges win or lose.
            QVERIFY2(qAbs(dot.width - designed.width * scale) <= 2, qPrintable(seen));
            QVERIFY2(qAbs(dot.gap - designed.gap * scale) <= 2, qPrintable(seen));
        }
    }
};

HARBELL_WINDOW_TEST_MAIN(UIWorkloadViewTest)

#include "ui_workload_view_test.moc"
