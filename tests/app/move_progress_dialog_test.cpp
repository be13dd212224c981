// The models-folder move's progress dialog and the close's wait dialog on real
// windows of an X server of the test's own, with a window manager, under a
// modern look at scales 1 and 2: the look's frame keeps its caption band in the
// window's contents margins, and every child of the dialog lies below it, inside
// the client area, with the look's margins.
#include "app/move_progress_dialog.h"
#include "styles/modern_dark_shadow.h"
#include "styles/native_frame.h"
#include "styles/native_frame_adapter.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_main.h"
#include "tests/support/x_server.h"

#include <QLabel>
#include <QProgressBar>

#include <cstdio>

using namespace Bramo::Style;

namespace {

// The dialog's visible children (its frame's decoration aside) that do not lie
// wholly inside `inner`, one description each; empty when all do.
QString childrenOutside(const QWidget& dialog, const QRect& inner)
{
    QString outside;
    for (const QWidget* child : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || FrameDecoration::of(&dialog) == child)
            continue;
        if (!inner.contains(child->geometry()))
            outside += QStringLiteral("%1 at %2,%3 %4x%5 outside %6,%7 %8x%9; ")
                           .arg(QString::fromLatin1(child->metaObject()->className()))
                           .arg(child->x())
                           .arg(child->y())
                           .arg(child->width())
                           .arg(child->height())
                           .arg(inner.x())
                           .arg(inner.y())
                           .arg(inner.width())
                           .arg(inner.height());
    }
    return outside;
}

} // namespace

class MoveProgressDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void contentsLieBelowTheCaption_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("files");
        for (const double scale : {1.0, 2.0}) {
            const QByteArray at = " at scale " + QByteArray::number(scale);
            QTest::newRow("the move's wait" + at) << scale << "Waiting for the service to stop..." << 12;
            QTest::newRow("the close's wait" + at)
                << scale << "The models folder is being moved by another program" << 0;
        }
    }
    void contentsLieBelowTheCaption()
    {
        QFETCH(double, scale);
        QFETCH(QString, text);
        QFETCH(int, files);
        TestSupport::installLook(new ModernDarkShadow, scale);
        QWidget window;
        window.resize(900, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* dialog = new MoveProgressDialog(text, files, &window);
        const auto finish = qScopeGuard([dialog] { dialog->finish(); });
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const FrameRecord* record = findRecord(dialog, false, true);
        QVERIFY(record);
        QVERIFY(FrameDecoration::of(dialog));

        // The look's margins of a window's layout, at the scale, inside the client area.
        const int margin = int(dialog->style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, dialog) * scale);
        const auto inner = [dialog, margin] {
            return partRect(*findRecord(dialog, false, true), PartClient).adjusted(margin, margin, -margin, -margin);
        };
        const QRect caption = captionArea(*record);
        QVERIFY(inner().top() > caption.bottom());
        auto* label = dialog->findChild<QLabel*>();
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), text);
        QVERIFY(dialog->findChild<QProgressBar*>()->isVisible());
        QTRY_VERIFY2(childrenOutside(*dialog, inner()).isEmpty(), qPrintable(childrenOutside(*dialog, inner())));
        // Its layout's size, the frame counted once.
        QCOMPARE(dialog->size(), dialog->sizeHint().expandedTo(dialog->minimumSize()));
        // The text's rows all below the caption, within the label.
        const QRect textRect = label->fontMetrics().boundingRect(label->contentsRect(), int(label->alignment()), text);
        QVERIFY2(label->contentsRect().contains(textRect), qPrintable(QString::number(textRect.top())));
        QVERIFY(label->mapTo(dialog, textRect.topLeft()).y() > caption.bottom());

        // The name of a long file, one after the other, as the move goes on: the
        // dialog widens to show it whole.
        const QString file = QStringLiteral("flux1-dev-Q8_0-a-long-name-of-a-model-file-that-widens-the-dialog.gguf");
        dialog->setLabelText(file);
        if (files > 0)
            dialog->setValue(3);
        QTRY_VERIFY2(childrenOutside(*dialog, inner()).isEmpty(), qPrintable(childrenOutside(*dialog, inner())));
        QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(file),
                 qPrintable(QString::number(label->width())));
        // Larger, as the user may make it.
        dialog->resize(dialog->size() + QSize(80, 60));
        QTRY_COMPARE(partRect(*findRecord(dialog, false, true), PartClient).size(), dialog->contentsRect().size());
        QTRY_VERIFY2(childrenOutside(*dialog, inner()).isEmpty(), qPrintable(childrenOutside(*dialog, inner())));
        QVERIFY(label->geometry().top() > caption.bottom());
    }
};

int main(int argc, char** argv)
{
    TestSupport::Sandbox sandbox;
    TestSupport::XServer server;
    if (!server.start(true)) {
        std::puts("Xvfb or the window manager is not available");
        return 77;
    }
    QApplication app(argc, argv);
    MoveProgressDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "move_progress_dialog_test.moc"
