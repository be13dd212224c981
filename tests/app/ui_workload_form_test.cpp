/*
 * Checks the form built from the workload window's layout. A single form is set up once on a plain
 * widget in initTestCase, and every later slot reads or drives that same instance. QtTest runs the
 * slots in declaration order, so the retranslation and the typed input in one slot leave state
 * that the next slots see. The translations slot works differently: for each data row it loads one
 * compiled translation file from the resources, installs it, looks up a source string in a
 * context, and removes the translator again.
 */
#include "app/ui_workload_form.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>

class UiWorkloadFormTest : public QObject
{
    Q_OBJECT

    QWidget window;
    // Shared by every slot; its widget pointers stay valid only while `window`, which owns the
    // children, lives.
    Ui::UIWorkload ui;

private slots:
    void initTestCase()
    {
        // Registers the resource that holds the compiled translation files; without it the
        // ":/translate/" loads in translations() fail.
        Q_INIT_RESOURCE(harbell_translations);
        // Builds the whole widget tree onto `window` once; all later slots reach the widgets
        // through `ui`.
        ui.setupUi(&window);
    }

    void tree()
    {
        QCOMPARE(window.objectName(), QString("UIWorkload"));
        QCOMPARE(window.size(), QSize(635, 506));
        QCOMPARE(ui.stackwindgets->count(), 2);
        QCOMPARE(ui.stackwindgets->currentIndex(), 0);
        QCOMPARE(ui.stackwindgets->widget(1), ui.page_2);
        // An unset dynamic property gives an invalid QVariant whose toString() is empty, so a
        // panel that lacks the property fails here.
        for (QFrame* panel : {ui.frame_6, ui.frame_2, ui.frame, ui.frame_3, ui.frame_4, ui.frame_5})
            QCOMPARE(panel->property("bramoShape").toString(), QString("RoundedFillBackBlack"));
        QVERIFY(ui.tvWorkloads->property("NoBorders").toBool());
        QVERIFY(!ui.tvWorkloads->itemsExpandable());
        QVERIFY(!ui.tvWorkloads->rootIsDecorated());
        QVERIFY(ui.edModelsFolder->isReadOnly());
        // Lookup by object name checks the name as well as the pointer.
        QCOMPARE(window.findChild<QPushButton*>("btnApply"), ui.btnApply);
        QCOMPARE(ui.verticalLayout_2->contentsMargins(), QMargins(0, 0, 0, 6));
    }

    void comboBoxesAfterRetranslation()
    {
        // Retranslating twice checks that a repeated call neither adds combo items (the count
        // stays 2, not 4) nor moves the current item.
        ui.retranslateUi(&window);
        ui.retranslateUi(&window);
        QCOMPARE(ui.cbCloud->count(), 2);
        QCOMPARE(ui.cbCloud->currentText(), QString("Cloud 1"));
        QCOMPARE(ui.cbMode->count(), 2);
        QCOMPARE(ui.cbMode->currentText(), QString("Local"));
    }

    void inputLimits()
    {
        // Digits only, refused as they are typed, and no more than the field holds.
        ui.edPort->clear();
        // Seven digits typed, five kept: once the field holds five characters, the last two keys
        // are dropped.
        QTest::keyClicks(ui.edPort, "1234567");
        QCOMPARE(ui.edPort->text(), QString("12345"));
        ui.edAfter->clear();
        // Letters, the space and the minus are refused key by key, so only "9", "8", "7" and "6"
        // would count; the field keeps "987".
        QTest::keyClicks(ui.edAfter, "9x 8-76");
        QCOMPARE(ui.edAfter->text(), QString("987"));
        // Digits typed after a click right of the text are kept.
        ui.edPort->setText("80");
        QTest::mouseClick(ui.edPort, Qt::LeftButton, {}, QPoint(ui.edPort->width() - 4, ui.edPort->height() / 2));
        QTest::keyClicks(ui.edPort, "80");
        QCOMPARE(ui.edPort->text(), QString("8080"));
        // With all text selected, a refused key must not replace the selection, so "8080" survives
        // the "a".
        ui.edPort->selectAll();
        QTest::keyClicks(ui.edPort, "a");
        QCOMPARE(ui.edPort->text(), QString("8080"));
        QCOMPARE(ui.sbVRAM->singleStep(), 0.1);
        QCOMPARE(ui.sbVRAM->minimum(), 0.0);
        QCOMPARE(ui.sbVRAM->maximum(), 32.0);
        // The displayed text carries one decimal and the " GB" suffix.
        QCOMPARE(ui.sbVRAM->text(), QString("0.1 GB"));
    }

    void translations_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("display");
        // Rows where source and display differ use the source as a key rather than as English
        // text; identity rows check that English text comes back unchanged.
        QTest::newRow("en download") << "harbell_en" << "UIWorkload" << "Download Checked" << "Download Selected";
        QTest::newRow("en config") << "harbell_en" << "UIWorkload" << "!Config" << "Configuration file not found!";
        QTest::newRow("en identity") << "harbell_en" << "UIWorkload" << "Models" << "Models";
        QTest::newRow("en no message") << "harbell_en" << "UIWorkload"
                                       << "Connecting, loading models, and using resources"
                                       << "Connecting, loading models, and using resources";
        QTest::newRow("ru subtitle") << "harbell_ru" << "UIWorkload"
                                     << "Connecting, loading models, and using resources"
                                     << "Подключение, загрузка моделей и использование ресурсов";
        QTest::newRow("ru parse error") << "harbell_ru" << "UIWorkload" << "Error parsing %1 %2"
                                        << "Ошибка разбора %1 %2";
        QTest::newRow("ru no trash on the disk")
            << "harbell_ru" << "UIWorkload"
            << "cannot be moved to the trash on this disk: it holds no trash folder of yours, and none can be made in %1"
            << "нельзя переместить в корзину на этом диске: на нём нет вашей папки корзины, и создать её в %1 нельзя";
        QTest::newRow("ru files not deleted") << "harbell_ru" << "UIWorkload" << "files not deleted: %1; %2"
                                              << "не удалено файлов: %1; %2";
        QTest::newRow("ru not a regular file") << "harbell_ru" << "UIWorkload" << "Not a regular file"
                                               << "Это не обычный файл";
        QTest::newRow("ru move into itself") << "harbell_ru" << "UIWorkload"
                                             << "The new models folder lies inside the current one: %1"
                                             << "Новая папка моделей находится внутри текущей: %1";
        QTest::newRow("ru download read error") << "harbell_ru" << "Transfer" << "Error reading %1: %2"
                                                << "Ошибка чтения %1: %2";
        QTest::newRow("ru too many bytes") << "harbell_ru" << "Transfer"
                                           << "The server sent more than the %1 bytes of the file"
                                           << "Сервер прислал больше %1 байт файла";
        QTest::newRow("ru name not found") << "harbell_ru" << "Transfer" << "The server's name %1 could not be found"
                                           << "Имя сервера %1 не найдено";
    }
    void translations()
    {
        QFETCH(QString, file);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, display);
        QTranslator translator;
        // load() returns false for a missing file, so a wrong name fails the row before any
        // translator is installed.
        QVERIFY(translator.load(":/translate/Translations/" + file + ".qm"));
        QCoreApplication::installTranslator(&translator);
        // translate() takes char pointers: the context is ASCII, while the source goes through
        // UTF-8 so that any non-ASCII text matches the catalogue key.
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), source.toUtf8().constData()),
                 display);
        // Removing the stack translator before it is destroyed keeps it from serving the next
        // row's lookups.
        QCoreApplication::removeTranslator(&translator);
    }
};

HARBELL_TEST_MAIN(UiWorkloadFormTest)
#include "ui_workload_form_test.moc"
