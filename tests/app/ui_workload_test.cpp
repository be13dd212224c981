// The main window over a temporary models folder, machine settings and config.json.
#include "app/config_json.h"
#include "app/elided_label.h"
#include "app/format_size.h"
#include "app/program_data.h"
#include "app/program_resources.h"
#include "app/row_height_delegate.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"
#include "gui/bramo_application.h"
#include "gui/ui_scale.h"
#include "styles/modern_shadow.h"
#include "styles/style_factory.h"
#include "styles/extended_palette.h"
#include "platform/registry.h"
#include "tests/app/message_box_catcher.h"
#include "tests/app/model_fixtures.h"
#include "tests/app/app_test_main.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmpfs_mount.h"

#include <QAbstractItemModel>
#include <QDirIterator>
#include <QHeaderView>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Each test's config.json sits directly in the models root, which the machine settings of
// initTestCase point the window at.
QString configPath()
{
    return modelsRoot() + "/config.json";
}

// Points config.json at `silent`, a service that takes the status request and
// never answers: no message comes before the test's own.
void answerNever(QTcpServer& silent)
{
    // Port 0 is asked for, so the system picks a free port and the test never collides with a
    // running service.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // The window reads this file on construction and sends its status request to the listening
    // socket, which accepts the connection but never replies; the indicator therefore stays
    // waiting and puts no message on the line.
    TestSupport::writeFile(configPath(), serverConfig(silent.serverPort()));
}

// Every file and folder below `folder`, with its size.
QStringList tree(const QString& folder)
{
    // Each entry is the path plus the byte size, so a file that was rewritten to another length
    // also shows up as a difference.
    QStringList entries;
    // Hidden entries are included so that a stray dot-file written by the window would also break
    // the before/after comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + " " + QString::number(it.fileInfo().size());
    }
    // Sorting makes two listings comparable regardless of the order in which the iterator walks
    // the folder.
    entries.sort();
    return entries;
}

// Without a usable file the window asks the default port: the test holds it, so
// that no service of this machine is reached.
bool holdDefaultPort(QTcpServer& server)
{
    // The default port comes from a default-constructed ServerConfig, the same value the window
    // falls back to; failing to bind means something else owns it and the caller skips.
    return server.listen(QHostAddress::LocalHost, quint16(ServerConfig().listen_port));
}

// Looks a widget up by its object name and type; a wrong name or type gives a null pointer, so a
// typo shows up as a crash in the calling test rather than as a failed comparison.
template <typename T>
T* child(UIWorkload& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// Tests of the main window; each slot builds its own UIWorkload on the stack so its destructor,
// which writes the settings form back to config.json, runs before the slot checks the file. The
// boxes member collects the text of each message box shown, and tests clear boxes.boxes before
// counting.
class UIWorkloadTest : public QObject
{
    Q_OBJECT

    MessageBoxCatcher boxes;

private slots:
    void initTestCase()
    {
        // Machine-scope settings carry the models root; the window and setServiceValues read it
        // from there, so it has to be written and synced before any window exists.
        auto service = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        service->setValue("models-root-path", modelsRoot());
        service->sync();
        // The first failed status request of the process tries to start the
        // service; let that happen before the timing is measured.
        init();
        UIWorkload window;
        // Waiting for "No response" lets the slow first failure, including its attempt to start
        // the service, finish before any test measures timing.
        QTRY_COMPARE(window.findChild<QLabel*>("labStatusText")->text(), QString("No response"));
    }

    void init()
    {
        // Every test starts from an empty models root; the config.json written next is the only
        // file in it.
        QDir(modelsRoot()).removeRecursively();
        // A port nothing listens on: the status request fails at once.
        TestSupport::writeFile(configPath(), serverConfig(closedPort()));
    }

    void languagesAndPages()
    {
        UIWorkload window;
        auto* languages = child<QComboBox>(window, "cbLang");
        // Two entries, English first: index 1 is the Russian one, and the current data is the
        // language code.
        QCOMPARE(languages->count(), 2);
        QCOMPARE(languages->itemText(1), QString("Русский"));
        QCOMPARE(languages->currentData().toString(), QString("en"));
        auto* pages = child<QStackedWidget>(window, "stackwindgets");
        QCOMPARE(pages->currentIndex(), 0);
        // Each page button selects its page of the stacked widget: settings is index 1, models is
        // index 0.
        QTest::mouseClick(child<QPushButton>(window, "btnservsetting"), Qt::LeftButton);
        QCOMPARE(pages->currentIndex(), 1);
        QTest::mouseClick(child<QPushButton>(window, "btnModels"), Qt::LeftButton);
        QCOMPARE(pages->currentIndex(), 0);
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("no config") << 0 << "Configuration file not found!";
        QTest::newRow("stopped") << 1 << "Stopped";
        QTest::newRow("running") << 2 << "Running";
        QTest::newRow("no response") << 3 << "No response";
        QTest::newRow("unknown") << 7 << "???";
    }
    void statusTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        UIWorkload window;
        window.set_server_status(status);
        // The setter stores the number as given, even one it has no text for.
        QCOMPARE(window.serverStatus(), status);
        QCOMPARE(child<QLabel>(window, "labStatusText")->text(), text);
        // The indicator is an 8 by 8 pixmap; its centre pixel at (4, 4) is checked for being
        // clearly green.
        const QImage dot = child<QLabel>(window, "labStatusIco")->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(dot.size(), QSize(8, 8));
        const QColor centre = dot.pixelColor(4, 4);
        // Green only for status 2: for example status 1 must give a centre that fails green > 200
        // with red < 50.
        QCOMPARE(centre.green() > 200 && centre.red() < 50, status == 2);
    }

    void messageLineTiming()
    {
        UIWorkload window;
        auto* line = child<QLabel>(window, "labProgress");
        // The closed port from init makes the first status request fail with this message; waiting
        // for it keeps it from arriving later and overwriting the test's own messages.
        QTRY_VERIFY(line->text().endsWith("Connection refused"));
        window.show_error("first");
        QVERIFY(line->isVisibleTo(&window));
        // Errors use the style's error text colour, with red as the fallback when the palette has
        // none.
        QCOMPARE(line->palette().color(QPalette::WindowText),
                 Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red));
        // 3 s after the error the info message replaces it and takes the normal text colour.
        QTest::qWait(3000);
        window.show_info("second");
        QVERIFY(line->palette().color(QPalette::WindowText)
                != Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red));
        // 5.5 s after the first message but 2.5 s after the second, the line is still there: the
        // hide delay counts from the latest message, not from the first.
        QTest::qWait(2500);
        QVERIFY(line->isVisibleTo(&window));
        QCOMPARE(line->text(), QString("second"));
        // Hidden within 3.5 s more, and its text is cleared as well, not only the widget hidden.
        QTRY_VERIFY_WITH_TIMEOUT(!line->isVisibleTo(&window), 3500);
        QCOMPARE(line->text(), QString());
    }

    // A message never changes the window's size: the line's height is there
    // before the first one, and a text too long for it is elided, whole in its
    // tooltip.
    void messageLineKeepsTheWindowsSize()
    {
        QTcpServer silent;
        answerNever(silent);
        UIWorkload window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A short wait lets the layout settle after exposure, so laidOut is the final size and not
        // an intermediate one.
        QTest::qWait(100);
        const QSize laidOut = window.size();
        auto* line = child<ElidedLabel>(window, "labProgress");
        // The line is hidden yet already holds its height in the layout, so the first message
        // cannot make the window grow.
        QVERIFY(!line->isVisible());
        window.show_error("Connection refused");
        QTest::qWait(50);
        QCOMPARE(window.size(), laidOut);

        // Longer than any line: whole in the label, which draws it elided.
        const QString text = "Error writing " + modelsRoot() + "/" + QString(400, 'p')
                             + "/config.json: No space left on device";
        // 400 'p' characters make the path wider than any screen, so the label must elide it.
        window.show_error(text);
        QTest::qWait(50);
        QCOMPARE(window.size(), laidOut);
        QCOMPARE(line->text(), text);
        const QString shown = line->shownText();
        // The elision is in the middle: the start and the end of the message stay readable around
        // a U+2026 ellipsis.
        QVERIFY2(shown.startsWith("Error writing ") && shown.endsWith(": No space left on device")
                     && shown.contains(QChar(0x2026)),
                 qPrintable(shown));
        // The shown text fits in the label's contents rectangle, so nothing is clipped at the
        // right edge.
        QVERIFY(line->fontMetrics().horizontalAdvance(shown) <= line->contentsRect().width());
        // A synthetic tooltip event at (2, 2) inside the label asks for its tooltip as a hover
        // would.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), line->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(line, &help);
        // The tooltip may be rich text, so it is turned into plain text before it is compared with
        // the full message.
        QTRY_COMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), text);

        // Beside the progress bar of a download run the line keeps room for its text.
        // Its width counts the fractions of a pixel that its glyphs take, as
        // they do on screen.
        child<QProgressBar>(window, "progress")->show();
        // A 12 px unhinted font gives glyph widths with fractions of a pixel; a width measured in
        // whole pixels per glyph could then be too small and elide text that fits.
        QFont unhinted = line->font();
        unhinted.setPixelSize(12);
        unhinted.setHintingPreference(QFont::PreferNoHinting);
        line->setFont(unhinted);
        // tenths runs 0, 7, 14 … 98, fifteen texts of varying width; for example 14 gives "1.14 GB
        // of 3.40 GB (5.4 MB/sec)", since 14 % 10 is 4.
        for (int tenths = 0; tenths < 100; tenths += 7) {
            window.show_info(QString("1.%1 GB of 3.40 GB (5.%2 MB/sec)").arg(tenths).arg(tenths % 10));
            // The shown text must equal the full text: beside the progress bar each of these lines
            // fits without elision.
            QTRY_COMPARE(line->shownText(), line->text());
        }
        QCOMPARE(window.size(), laidOut);
        QCoreApplication::sendEvent(line, &help);
        // With the text fitting there is nothing hidden to show, so the label gives no tooltip at
        // all.
        QTRY_VERIFY(QToolTip::text().isEmpty());
    }

    // Not installed: no models root, and the working folder holds someone's
    // files named like a complete workload's.
    void noModelsFolderNeitherDownloadsNorDeletes()
    {
        // Without a models root the window falls back to the default port; holding it keeps a
        // service of this machine from answering.
        QTcpServer defaultPort;
        if (!holdDefaultPort(defaultPort))
            QSKIP("port 1234 is in use on this machine");
        const QString work = TestSupport::Sandbox::current().root() + "/workdir";
        // The fixture puts the workload's files in the working folder, where a window without a
        // models root could wrongly look for them.
        placeIpAdapterWorkload(work);
        // The listing taken here is compared after the window is gone: neither a download nor a
        // deletion may have changed any file or size.
        const QStringList before = tree(work);
        const QString previous = QDir::currentPath();
        // The guard puts back the working folder, the settings, the store's root and the proxy
        // even when a check fails and the slot returns early, so later tests keep their models
        // root.
        const auto restore = qScopeGuard([&] {
            QDir::setCurrent(previous);
            setServiceValues(QString(), modelsRoot());
            program_store().root = modelsRoot().toStdString();
            QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        });
        // Should a download start after all, it goes nowhere but to a closed local port.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", closedPort()));
        // Empty service values and an empty store root stand for an uninstalled service with no
        // models folder.
        setServiceValues(QString(), QString());
        program_store().root.clear();
        QDir::setCurrent(work);
        // Cleared so that only the boxes this window shows are counted below.
        boxes.boxes.clear();
        {
            UIWorkload window;
            auto* model = child<QTreeView>(window, "tvWorkloads")->model();
            // Even with matching files in the working folder the workload is listed as not loaded.
            QCOMPARE(ipAdapterRow(model, 1).data().toString(), QString("Not Loaded"));
            model->setData(ipAdapterRow(model), Qt::Checked, Qt::CheckStateRole);
            auto* load = child<QPushButton>(window, "btnLoad");
            QVERIFY(load->isEnabled());
            QTest::mouseClick(load, Qt::LeftButton);
            // Clicking Download shows a message box and starts nothing: the window is not busy
            // afterwards.
            QVERIFY(!window.isBusy());
            window.on_delete_checked();
        }
        QCOMPARE(tree(work), before);
        // Two boxes: one from the download click and one from the deletion, each with the install
        // hint.
        QCOMPARE(boxes.boxes.size(), 2);
        for (const MessageBoxCatcher::Box& box : boxes.boxes)
            QCOMPARE(box.text, QString("No models folder is set up. Installing the service sets one up:\n"
                                       "bramo-quelmo --install [models folder]"));
    }

    void sizes_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        // Units step by 1024 below 1 GB one decimal, from 1 GB two; 1048575 / 1024 is 1023.999,
        // which rounds to "1024.0 KB" and stays in KB.
        QTest::newRow("zero") << quint64(0) << "0 B";
        QTest::newRow("below a KB") << quint64(1023) << "1023 B";
        QTest::newRow("one KB") << quint64(1024) << "1.0 KB";
        QTest::newRow("KB and a half") << quint64(1536) << "1.5 KB";
        QTest::newRow("just below a MB") << quint64(1048575) << "1024.0 KB";
        QTest::newRow("MB and a half") << quint64(1572864) << "1.5 MB";
        QTest::newRow("one GB") << quint64(1073741824) << "1.00 GB";
        // 3864250304 / 1073741824 is about 3.5989, shown with two decimals as "3.60 GB".
        QTest::newRow("catalog file") << quint64(3864250304) << "3.60 GB";
    }
    void sizes()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(format_size(bytes), text);
    }

    void buttons()
    {
        // Places the fixture workload in the models root, so its row reads "Ready".
        placeIpAdapterWorkload();
        UIWorkload window;
        auto* model = child<QTreeView>(window, "tvWorkloads")->model();
        auto* load = child<QPushButton>(window, "btnLoad");
        auto* remove = child<QPushButton>(window, "btnDelete");
        auto* source = child<QComboBox>(window, "cbCloud");
        // With nothing checked the download and delete buttons and the source box are all
        // disabled.
        QVERIFY(!load->isEnabled() && !remove->isEnabled() && !source->isEnabled());
        QCOMPARE(load->text(), QString("Download Selected"));
        QCOMPARE(remove->text(), QString("Delete Selected"));

        // A complete workload: only deletion is offered.
        const QModelIndex complete = ipAdapterRow(model);
        QCOMPARE(ipAdapterRow(model, 1).data().toString(), QString("Ready"));
        model->setData(complete, Qt::Checked, Qt::CheckStateRole);
        QVERIFY(!load->isEnabled());
        QVERIFY(remove->isEnabled());
        // The delete button's label adds the sizes of the checked workload's files on disk,
        // formatted by format_size.
        QCOMPARE(remove->text(), "Delete Selected (" + format_size(4265146304 + 44642768 + 2528373448) + ")");
        model->setData(complete, Qt::Unchecked, Qt::CheckStateRole);

        // A workload with nothing on disk: only the download is offered.
        const QModelIndex group = model->index(0, 0);
        // The first child of the first group is a workload with no files on disk.
        const QModelIndex missing = model->index(0, 0, group);
        QCOMPARE(missing.data().toString(), QString("FLUX.1-schnell Q4_K"));
        model->setData(missing, Qt::Checked, Qt::CheckStateRole);
        // Checking a missing workload enables the download and its source box; with nothing on
        // disk to delete, Delete stays off.
        QVERIFY(load->isEnabled() && source->isEnabled());
        QVERIFY(!remove->isEnabled());
        // The download size is the sum of the listed sizes of that workload's files.
        QCOMPARE(load->text(),
                 "Download Selected (" + format_size(6783943712 + 246144152 + 4893934904 + 335304388) + ")");
    }

    void portField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("port");
        // typed is what the keys enter, shown is what the field keeps, port is what the record
        // gets: empty, zero, 65535 and above fall back to the default 1234.
        QTest::newRow("empty gives the default") << "" << "" << 1234;
        QTest::newRow("zero gives the default") << "0" << "0" << 1234;
        QTest::newRow("highest") << "65534" << "65534" << 65534;
        QTest::newRow("65535 is not taken") << "65535" << "65535" << 1234;
        QTest::newRow("too high gives the default") << "65536" << "65536" << 1234;
        // The field refuses the letter as it is typed: "8a0" leaves "80", taken as port 80.
        QTest::newRow("letters refused as typed") << "8a0" << "80" << 80;
        QTest::newRow("plain") << "8080" << "8080" << 8080;
    }
    void portField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, port);
        UIWorkload window;
        auto* field = child<QLineEdit>(window, "edPort");
        // Select-all then Backspace empties the field through key events, as a user would, before
        // the test's text is typed.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), shown);
        QCOMPARE(window.serverSettings().listen_port, port);
    }

    void applyRefusesUnusableFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The messages name the field's label and its range, and say that the whole form was left
        // unapplied.
        const QString port = "Server Port: enter a whole number from 1 to 65534; nothing was applied";
        const QString idle = "Cleanup resources after idle period, min.: enter a whole number from 1 to 999; "
                             "nothing was applied";
        QTest::newRow("port empty") << "edPort" << "" << port;
        QTest::newRow("port zero") << "edPort" << "0" << port;
        QTest::newRow("port 65535") << "edPort" << "65535" << port;
        QTest::newRow("port 65536") << "edPort" << "65536" << port;
        QTest::newRow("port 70000") << "edPort" << "70000" << port;
        QTest::newRow("idle empty") << "edAfter" << "" << idle;
        QTest::newRow("idle zero") << "edAfter" << "0" << idle;
        // Letters are refused as typed, so "ab" leaves the field empty, which is refused like an
        // empty entry.
        QTest::newRow("idle letters leave it empty") << "edAfter" << "ab" << idle;
    }
    // The close writes the form all the same, the refused field as it was last
    // applied: never the default that its text stands for in the record.
    void applyRefusesUnusableFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const quint16 port = closedPort();
        // A known file with a closed port and a 15 minute idle time, so the values written on
        // close can be told apart from the defaults.
        TestSupport::writeFile(configPath(),
                               QString(R"({"server": {"listen-port": %1, "free-after": 15}})").arg(port).toUtf8());
        const QByteArray before = TestSupport::readFile(configPath());
        {
            UIWorkload window;
            // A usable change beside the wrong field is not written either.
            QTest::mouseClick(child<QCheckBox>(window, "ckOffload"), Qt::LeftButton);
            // free-after 15 in the file makes the idle checkbox start checked.
            QVERIFY(child<QCheckBox>(window, "ckAfter")->isChecked());
            auto* edit = child<QLineEdit>(window, qPrintable(field));
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, typed);
            QTest::mouseClick(child<QPushButton>(window, "btnApply"), Qt::LeftButton);
            // Apply refused: the file holds exactly the bytes it had before.
            QCOMPARE(TestSupport::readFile(configPath()), before);
            auto* line = child<QLabel>(window, "labProgress");
            QCOMPARE(line->text(), message);
            // The refusal is shown on the message line in the error colour.
            QCOMPARE(line->palette().color(QPalette::WindowText),
                     Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red));
        }
        const auto server = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString()).at("server");
        // The write on close includes the offload change, but the refused field keeps its value
        // from the file (port and 15 minutes), not the default its text would give.
        QCOMPARE(server.at("offload-to-cpu"), nlohmann::json(false));
        QCOMPARE(server.at("listen-port"), nlohmann::json(port));
        QCOMPARE(server.at("free-after"), nlohmann::json(15));
    }

    void idleAndPresets()
    {
        TestSupport::writeFile(configPath(), QString(R"({"server": {"listen-port": %1, "free-after": 15}})")
                                                 .arg(closedPort())
                                                 .toUtf8());
        UIWorkload window;
        auto* idle = child<QCheckBox>(window, "ckAfter");
        auto* minutes = child<QLineEdit>(window, "edAfter");
        QVERIFY(idle->isChecked());
        // The file's 15 minutes fill the field.
        QCOMPARE(minutes->text(), QString("15"));
        // An emptied field gives no idle time, not the file's.
        minutes->selectAll();
        QTest::keyClick(minutes, Qt::Key_Backspace);
        // With the field emptied the record's idle time is 0, not 15.
        QCOMPARE(window.serverSettings().free_after, 0);
        QTest::mouseClick(idle, Qt::LeftButton);
        // Unchecking and checking again does not bring the file's 15 back: the record follows the
        // empty field.
        QTest::mouseClick(idle, Qt::LeftButton);
        QVERIFY(idle->isChecked());
        QCOMPARE(window.serverSettings().free_after, 0);

        auto* vram = child<QCheckBox>(window, "ckVRAM");
        auto* amount = child<QDoubleSpinBox>(window, "sbVRAM");
        // The economy preset checks the VRAM limit with 0.1 and sets 20 idle minutes; the record
        // stores the limit as a negative number, here -0.1.
        QTest::mouseClick(child<QPushButton>(window, "btnEconMode"), Qt::LeftButton);
        QVERIFY(vram->isChecked());
        QCOMPARE(amount->value(), 0.1);
        QCOMPARE(window.serverSettings().max_vram, -0.1);
        QCOMPARE(window.serverSettings().free_after, 20);
        // Changing the spin box goes straight into the record: 2.5 becomes -2.5.
        amount->setValue(2.5);
        QCOMPARE(window.serverSettings().max_vram, -2.5);
        // The performance preset unchecks the limit and the record gets 0.0, while the spin box
        // keeps 2.5 for the next time it is checked.
        QTest::mouseClick(child<QPushButton>(window, "btnPerfMode"), Qt::LeftButton);
        QVERIFY(!vram->isChecked());
        QCOMPARE(amount->value(), 2.5);
        QCOMPARE(window.serverSettings().max_vram, 0.0);
        QVERIFY(!window.serverSettings().delay_init);
    }

    void flatConfigRewrittenOnClose()
    {
        // A config with the record's key at the top level, a "models" list and a key the window
        // does not know.
        TestSupport::writeFile(configPath(), R"({"listen-port": 8000, "models": [{"name": "old"}], "x": 1})");
        {
            UIWorkload window;
            // The flat listen-port is read as the server setting.
            QCOMPARE(window.serverSettings().listen_port, 8000);
            QCOMPARE(child<QLineEdit>(window, "edPort")->text(), QString("8000"));
        }
        // The block above closed the window, which rewrote the file in the nested layout.
        const auto written = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString());
        // The record's keys go into "server"; a key of someone else's stays where it was.
        QCOMPARE(written.size(), std::size_t(3));
        QCOMPARE(written.at("server"), nlohmann::json::parse(R"({"listen-port": 8000})"));
        QCOMPARE(written.at("x").get<int>(), 1);
        // Only the default model's workload is listed, with no files on disk.
        QCOMPARE(written.at("models").size(), std::size_t(1));
        QCOMPARE(written.at("models").at(0).at("name").get<std::string>(), std::string("Z-Image-Turbo Q4_K"));
    }

    // Another program (or the user in an editor) rewrites config.json while the
    // window is open. Closing the window keeps all of its edits; the user's own
    // change goes on top of them, and without one nothing is written.
    void editsOfOthersAreKept_data()
    {
        QTest::addColumn<bool>("userEdits");
        QTest::newRow("user touched nothing") << false;
        QTest::newRow("user unchecked Offload to CPU") << true;
    }
    void editsOfOthersAreKept()
    {
        QFETCH(bool, userEdits);
        QTcpServer probe;
        // Port 0 gets a free port from the system; closing it right away gives a port that nothing
        // listens on for the other program's file.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 othersPort = probe.serverPort();
        probe.close();
        nlohmann::json others = nlohmann::json::parse(R"({"server": {"default-model": "Another model",
                                                          "threads": 8, "offload-to-cpu": true}, "note": "mine"})");
        others["server"]["listen-port"] = othersPort;
        // dump(4) gives the exact bytes the other program leaves, which the window must not
        // reformat when it has nothing of its own to add.
        const QByteArray othersText = QByteArray::fromStdString(others.dump(4));
        {
            UIWorkload window;
            // Written after the window has read the file, as an edit made while it is open.
            TestSupport::writeFile(configPath(), othersText);
            if (userEdits)
                QTest::mouseClick(child<QCheckBox>(window, "ckOffload"), Qt::LeftButton);
        }
        const QByteArray written = TestSupport::readFile(configPath());
        if (!userEdits) {
            // With no user change the file is left byte for byte as the other program wrote it.
            QCOMPARE(written, othersText);
            return;
        }
        // The user's change is applied on top of the other program's content, and the result is
        // written in the layout config_json_text produces.
        others["server"]["offload-to-cpu"] = false;
        QCOMPARE(written, config_json_text(others));
    }

    void missingConfigWritesTheDefaults()
    {
        QTcpServer defaultPort;
        if (!holdDefaultPort(defaultPort))
            QSKIP("port 1234 is in use on this machine");
        // No config file at all: the window must still come up and create one.
        QFile::remove(configPath());
        {
            UIWorkload window;
            // The indicator reads "Checking..." until the status request answers;
            // the form shows the defaults that the service runs on.
            QCOMPARE(window.serverStatus(), 0);
            QCOMPARE(child<QComboBox>(window, "cbMode")->currentIndex(), 0);
            QCOMPARE(child<QLineEdit>(window, "edPort")->text(), QString("1234"));
        }
        const auto written = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString());
        // The file written on close holds exactly the default record under "server".
        QCOMPARE(written.at("server"), ServerConfig().to_json());
    }

    void brokenConfigKeptAsBackup()
    {
        QTcpServer defaultPort;
        if (!holdDefaultPort(defaultPort))
            QSKIP("port 1234 is in use on this machine");
        // The comma before the closing brace makes this invalid JSON, so parsing fails.
        const QByteArray broken = R"({"server": {"listen-port": 1, "free-after": 9,}, "mine": 1})";
        TestSupport::writeFile(configPath(), broken);
        boxes.boxes.clear();
        {
            UIWorkload window;
            // One message box names the file that failed to parse.
            QCOMPARE(boxes.boxes.size(), 1);
            QVERIFY(boxes.boxes.at(0).text.startsWith("Error parsing " + configPath()));
            // Not the unreadable file's values: the defaults, which the service uses.
            QCOMPARE(child<QComboBox>(window, "cbMode")->currentIndex(), 0);
            QCOMPARE(child<QLineEdit>(window, "edPort")->text(), QString("1234"));
            // The file's free-after 9 is not used: the idle checkbox is unchecked, as in the
            // defaults.
            QVERIFY(!child<QCheckBox>(window, "ckAfter")->isChecked());
            // The whole record equals a default ServerConfig, compared through its JSON form.
            QCOMPARE(window.serverSettings().to_json(), ServerConfig().to_json());
        }
        // The close rewrote the file; the user's bytes are beside it, and the
        // second read (after the event loop) told only the log.
        QCOMPARE(boxes.boxes.size(), 1);
        // The unreadable bytes are kept unchanged in a .bak next to the new file.
        QCOMPARE(TestSupport::readFile(configPath() + ".bak"), broken);
        // The new file parses and has the nested "server" object.
        QVERIFY(nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString()).contains("server"));
    }

    void activationRefreshes()
    {
        placeIpAdapterWorkload();
        UIWorkload window;
        auto* model = child<QTreeView>(window, "tvWorkloads")->model();
        QCOMPARE(ipAdapterRow(model, 1).data().toString(), QString("Ready"));
        const QString before = child<QLabel>(window, "labSpace")->text();
        // A file of the complete workload removed behind the window's back.
        QFile::remove(modelsRoot() + "/ipa/ip-adapter_sd15.safetensors");
        QEvent activate(QEvent::WindowActivate);
        // Activating the window makes it scan the models root again, so the row changes to "Not
        // Loaded" and the free-space label is redrawn.
        QCoreApplication::sendEvent(&window, &activate);
        QCOMPARE(ipAdapterRow(model, 1).data().toString(), QString("Not Loaded"));
        QVERIFY(child<QLabel>(window, "labSpace")->text() != before);
    }

    void themeButton_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("icon");
        // Each click moves to the next style: the mid one and the light one lead to dark, dark
        // leads to light; the icon shows sun on dark and moon on light.
        QTest::newRow("mid to dark") << "ModernMidShadow" << "ModernDarkShadow" << "harbell-theme-sun";
        QTest::newRow("dark to light") << "ModernDarkShadow" << "ModernLightShadow" << "harbell-theme-moon";
        QTest::newRow("light to dark") << "ModernLightShadow" << "ModernDarkShadow" << "harbell-theme-sun";
    }
    void themeButton()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, icon);
        // The starting style is applied at scale 1.0 before the window exists, so the window picks
        // it up while it is built.
        Bramo::Style::applyStyle(Bramo::Style::createStyle(from), 1.0);
        UIWorkload window;
        QTest::mouseClick(child<QToolButton>(window, "btnTheme"), Qt::LeftButton);
        QCOMPARE(QApplication::style()->objectName(), to);
        // The chosen style is stored under "Style" in the application's settings group as well as
        // applied.
        QCOMPARE(BramoApplication::instance()->settingsGroup("").value("Style").toString(), to);
        QCOMPARE(child<QToolButton>(window, "btnTheme")->property("bramoIcon").toString(), icon);
        // The icon name property and a non-null icon: the icon is actually loaded, not only named.
        QVERIFY(!child<QToolButton>(window, "btnTheme")->icon().isNull());
    }

    void languageSwitch()
    {
        UIWorkload window;
        auto* mode = child<QComboBox>(window, "cbMode");
        // Index 1 of the mode box is chosen but not applied before the language changes.
        mode->setCurrentIndex(1);
        auto* languages = child<QComboBox>(window, "cbLang");
        languages->setCurrentIndex(1);
        QCOMPARE(BramoApplication::instance()->currentLanguageCode(), QString("ru"));
        QCOMPARE(child<QPushButton>(window, "btnModels")->text(), QString("Модели"));
        QCOMPARE(child<QComboBox>(window, "cbCloud")->currentText(), QString("Облако 1"));
        // After the switch the form shows the record again: mode 0 and the listen address
        // 127.0.0.1.
        QCOMPARE(mode->currentIndex(), 0);
        QCOMPARE(window.serverSettings().listen_ip, std::string("127.0.0.1"));
        QVERIFY(child<QPushButton>(window, "btnLoad")->text().startsWith("Загрузить"));
        // Reasons and errors that end up inside Russian sentences are Russian too.
        QCOMPARE(QCoreApplication::translate("Transfer", "checksum mismatch"),
                 QString("контрольная сумма не совпадает"));
        // Errors from the transfer code and the parse message have Russian text, so a Russian
        // sentence around them is not mixed.
        QCOMPARE(QCoreApplication::translate("Transfer", "Timed out: nothing came from the server for %1 s"),
                 QString("Время ожидания истекло: от сервера ничего не приходило %1 с"));
        QCOMPARE(QCoreApplication::translate("UIWorkload", "Error parsing %1 %2"), QString("Ошибка разбора %1 %2"));
        // Back to English, so that later tests compare English texts.
        languages->setCurrentIndex(0);
        QCOMPARE(child<QPushButton>(window, "btnModels")->text(), QString("Models"));
    }

    void rowHeightFollowsTheScale()
    {
        Bramo::Style::applyStyle(Bramo::Style::createStyle("ModernDarkShadow"), 1.0);
        UIWorkload window;
        auto* style = qobject_cast<Bramo::Style::ModernShadow*>(QApplication::style());
        QVERIFY(style);
        // update_view_style reads the scale at the time of the call: at 1.5 it sets the row height
        // to 45, and putting the scale back to 1.0 afterwards leaves that row height in place
        // until the next update.
        style->setScale(1.5);
        window.update_view_style();
        style->setScale(1.0);
        auto* view = child<QTreeView>(window, "tvWorkloads");
        auto* delegate = qobject_cast<RowHeightDelegate*>(view->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->rowHeight(), 45);
        QStyleOptionViewItem option;
        option.initFrom(view);
        const QModelIndex first = view->model()->index(0, 0);
        // The plain delegate's size hint is the reference: the view's delegate adds 3 to its width
        // and sets its height to the row height.
        const QSize plain = QStyledItemDelegate().sizeHint(option, first);
        QCOMPARE(delegate->sizeHint(option, first), QSize(plain.width() + 3, 45));
        // The status column gets the same height, so rows stay even across columns.
        QCOMPARE(delegate->sizeHint(option, first.siblingAtColumn(1)).height(), 45);
    }

    // The status changes every few seconds: the window keeps its width through
    // each of its texts, in both languages.
    void statusKeepsTheWindowsSize()
    {
        QTcpServer silent;
        answerNever(silent);
        UIWorkload window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* languages = child<QComboBox>(window, "cbLang");
        // The guard restores English even when a comparison fails and the slot returns early.
        const auto english = qScopeGuard([languages] { languages->setCurrentIndex(0); });
        // The indicator's other texts, including the checking and restarting states, each checked
        // against the size measured with "Running".
        const std::vector<std::function<void()>> statuses = {
            [&] { window.set_server_status(1); }, [&] { window.set_server_status(3); },
            [&] { window.show_status_checking(); }, [&] { window.show_status_restarting(); },
        };
        for (const int language : {0, 1}) {
            languages->setCurrentIndex(language);
            // Each language starts from the running status, and the size measured after it is the
            // reference for that language.
            window.set_server_status(2);
            // The 50 ms waits let layout requests be processed, so a change of size would show
            // before the comparison.
            QTest::qWait(50);
            const QSize laidOut = window.size();
            for (const auto& show : statuses) {
                show();
                QTest::qWait(50);
                QCOMPARE(window.size(), laidOut);
            }
        }
    }

    // The status column grows with its texts, as a larger scale or another language
    // makes them, instead of cutting them at a fixed width.
    void statusColumnFitsItsTexts()
    {
        UIWorkload window;
        // Russian status texts are longer than the English ones.
        child<QComboBox>(window, "cbLang")->setCurrentIndex(1);
        auto* view = child<QTreeView>(window, "tvWorkloads");
        QFont large = view->font();
        // A 30 px font in the tree makes the texts wider than any fixed column width.
        large.setPixelSize(30);
        view->setFont(large);
        window.show();
        // The status column of the first workload in the first group.
        const QModelIndex status = view->model()->index(0, 1, view->model()->index(0, 0));
        QVERIFY(!status.data().toString().isEmpty());
        // The header may resize after showing, so the check is retried until the column is at
        // least as wide as the text.
        QTRY_VERIFY(view->header()->sectionSize(1)
                    >= QFontMetrics(large).horizontalAdvance(status.data().toString()));
        // English again for the tests that follow.
        child<QComboBox>(window, "cbLang")->setCurrentIndex(0);
    }

    void escapeKeepsTheWindow()
    {
        UIWorkload window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Escape, which closes a dialog, must leave this window open.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
    }

    // Return in a field presses no button the user did not focus: on the
    // settings page it applies the page, as a dialog's default button does; on
    // the Models page nothing. The page stays as it is.
    void returnStaysOnItsPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        // A button of the page that had the focus before the field.
        QTest::addColumn<QString>("passing");
        // Each row names a page, a focused widget, text to type, the config key expected to change
        // (empty when nothing may be written), and a button to focus first.
        QTest::newRow("server port") << 1 << "edPort" << QString::number(closedPort()) << "listen-port" << "";
        // Stop takes the focus before the idle field, so Return must not press the button that had
        // it.
        QTest::newRow("idle minutes, after Stop") << 1 << "edAfter" << "7" << "free-after" << "btnStop";
        QTest::newRow("models list") << 0 << "tvWorkloads" << "" << "" << "";
        QTest::newRow("language box") << 0 << "cbLang" << "" << "" << "";
    }
    void returnStaysOnItsPage()
    {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, passing);
        TestSupport::writeFile(configPath(),
                               QString(R"({"server": {"listen-port": %1, "free-after": 15}})").arg(closedPort()).toUtf8());
        const QByteArray before = TestSupport::readFile(configPath());
        UIWorkload window;
        window.show();
        // The window must be active so that focus changes and key clicks reach its widgets.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> pressed;
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            // Every push button but Apply gets a spy; Apply's effect is checked through the file
            // instead.
            if (button->objectName() != "btnApply")
                pressed.emplace_back(button->objectName(), std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
        }
        // As the user goes there: the page button takes the focus on its way.
        QTest::mouseClick(child<QPushButton>(window, page ? "btnservsetting" : "btnModels"), Qt::LeftButton);
        auto* pages = child<QStackedWidget>(window, "stackwindgets");
        QCOMPARE(pages->currentIndex(), page);
        if (!passing.isEmpty()) {
            auto* button = child<QPushButton>(window, qPrintable(passing));
            button->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(button->hasFocus());
        }
        auto* target = child<QWidget>(window, qPrintable(field));
        target->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(target->hasFocus());
        if (auto* edit = qobject_cast<QLineEdit*>(target)) {
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        // Cleared so that the setup clicks, like the page button's, are not counted as pressed by
        // Return.
        for (auto& [name, spy] : pressed)
            spy->clear();
        QTest::keyClick(target, Qt::Key_Return);
        // Return does not change the page, neither by a page button nor otherwise.
        QCOMPARE(pages->currentIndex(), page);
        for (auto& [name, spy] : pressed)
            QVERIFY2(spy->isEmpty(), qPrintable(name));
        if (key.isEmpty()) {
            // On the models page, or when the field has nothing to apply, the file stays byte for
            // byte as it was.
            QCOMPARE(TestSupport::readFile(configPath()), before);
        } else {
            const auto server = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString()).at("server");
            // On the settings page Return applied the page: the typed value is in the file under
            // its key.
            QCOMPARE(server.at(key.toStdString()), nlohmann::json(typed.toInt()));
        }
    }

    // A full disk under the settings: the first choice that cannot be kept is
    // told, in the new language, and no later one. Run by ctest in a mount
    // namespace of its own (HARBELL_MOUNT_NAMESPACE), so the disk ends with it.
    void unsavedSettingsAreToldOnce()
    {
        // The test mounts a filesystem, which only works inside its own mount namespace; elsewhere
        // it is skipped.
        if (!qEnvironmentVariableIsSet("HARBELL_MOUNT_NAMESPACE"))
            QSKIP("runs in a mount namespace of its own");
        const QString folder = TestSupport::Sandbox::current().configHome() + "/BRAMO";
        // A 16 KiB tmpfs over the settings folder; it is unmounted when disk goes out of scope.
        const TestSupport::TmpfsMount disk(folder, 16 * 1024);
        if (!disk.mounted())
            QSKIP("no tmpfs can be mounted here");
        QFile fill(folder + "/fill");
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4 KiB blocks until a write or flush falls short, so the disk is full and the
        // settings cannot be saved.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
        fill.close();

        UIWorkload window;
        auto* line = child<QLabel>(window, "labProgress");
        // The failed status request's message comes first, so it cannot overwrite the one checked
        // below.
        QTRY_VERIFY(line->text().endsWith("Connection refused"));
        auto* languages = child<QComboBox>(window, "cbLang");
        languages->setCurrentIndex(1);
        // Saving the language fails and the message is given in the newly chosen language, naming
        // the settings file.
        QCOMPARE(line->text(), QString::fromUtf8("Не удалось сохранить настройки в %1: выбранные язык и "
                                                 "оформление действуют только до закрытия программы")
                                   .arg(folder + "/Harbell.conf"));
        QCOMPARE(line->palette().color(QPalette::WindowText),
                 Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red));
        // A later message on the line; the failed saves that follow must not replace it.
        window.show_info("next");
        languages->setCurrentIndex(0);
        window.on_theme_clicked();
        // Neither the second language change nor the theme change, both unsaved too, tells the
        // failure again.
        QCOMPARE(line->text(), QString("next"));
    }
};

HARBELL_WINDOW_TEST_MAIN(UIWorkloadTest)

#include "ui_workload_test.moc"
