// Download Checked and Cancel loading through the window, from a real nginx,
// with a catalog of the test's own that points at it.
#include "app/elided_label.h"
#include "app/format_size.h"
#include "app/part_lock.h"
#include "app/program_data.h"
#include "app/program_resources.h"
#include "app/transfer.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "styles/extended_palette.h"
#include "platform/registry.h"
#include "tests/app/first_status.h"
#include "tests/app/message_box_catcher.h"
#include "tests/app/model_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/fault_server.h"
#include "tests/support/nginx_server.h"
#include "tests/support/read_gate.h"
#include "tests/app/app_test_main.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmpfs_mount.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QResource>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTcpServer>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>

#include <unistd.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerTranslationsOnly()
{
    unregisterProgramResources();
    Q_INIT_RESOURCE(harbell_translations);
}

namespace {

using nlohmann::json;

// No digest (all zeros) unless one is given.
json modelFile(const char* kind, const QString& name, qint64 size, const QUrl& url,
               const QByteArray& content = QByteArray())
{
    const std::string digest = content.isNull()
        ? std::string(64, '0')
        : QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().toStdString();
    return {{"kind", kind},
            {"filename", name.toStdString()},
            {"size", size},
            {"sha2", digest},
            {"urls", {{"HuggingFace", url.toString().toStdString()}, {"RegRu", url.toString().toStdString()}}}};
}

json workload(const char* name, json models)
{
    return {{"type", "test"}, {"name", name}, {"models", std::move(models)}};
}

// The window reads ":/Workloads.json" once; put ours there in place of the shipped one.
bool installCatalog(const json& catalog)
{
    const QString folder = TestSupport::Sandbox::current().root() + "/catalog";
    TestSupport::writeFile(folder + "/Workloads.json", QByteArray::fromStdString(catalog.dump()));
    TestSupport::writeFile(folder + "/catalog.qrc",
                           "<RCC><qresource prefix=\"/\"><file>Workloads.json</file></qresource></RCC>");
    if (QProcess::execute(QStringLiteral(RCC_EXECUTABLE), {"-binary", folder + "/catalog.qrc", "-o", folder + "/catalog.rcc"}) != 0)
        return false;
    registerTranslationsOnly();
    return QResource::registerResource(folder + "/catalog.rcc");
}

QModelIndex row(QAbstractItemModel* model, const QString& name, int column = 0)
{
    const QModelIndex group = model->index(0, 0);
    for (int i = 0; i < model->rowCount(group); ++i) {
        if (model->index(i, 0, group).data().toString() == name)
            return model->index(i, column, group);
    }
    return {};
}

void check(UIWorkload& window, const QString& name)
{
    auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
    QVERIFY(model->setData(row(model, name), Qt::Checked, Qt::CheckStateRole));
}

QString status(UIWorkload& window, const QString& name)
{
    auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
    return row(model, name, 1).data().toString();
}

qint64 sizeOf(const QString& relative)
{
    return QFileInfo(modelsRoot() + "/" + relative).size();
}

constexpr qint64 sizeA = 1 << 20;
constexpr qint64 sizeB = 2 << 20;
constexpr qint64 sizeShared = 512 << 10;
constexpr qint64 sizeSlow = 1 << 20;
constexpr qint64 sizeResumed = (2 << 20) + (512 << 10);
constexpr qint64 sizeShort = 256 << 10;
constexpr qint64 resumedOnDisk = 2 << 20;
// Read back for its digest in 32 reads.
constexpr qint64 sizeChecked = 16 << 20;

// "1.5 MB", "300.0 KB" or "12 B" back to bytes.
qint64 bytesOf(const QString& text)
{
    const QStringList parts = text.split(' ');
    const double number = parts.value(0).toDouble();
    const QString unit = parts.value(1);
    const double scale = unit == "GB" ? 1 << 30 : unit == "MB" ? 1 << 20 : unit == "KB" ? 1 << 10 : 1;
    return qint64(number * scale);
}

// The models folder the service is registered with, and the window's store.
void useModelsRoot(const QString& folder)
{
    auto service = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
    service->setValue("models-root-path", folder);
    service->sync();
    program_store().root = folder.toStdString();
}

// Messages the window gives by itself are told before a run starts, where a
// message during the run would hold the line for its five seconds: the first
// status request's, and that of the reload after config.json is written, which
// the end of a run does when the file is not yet as the window writes it.
void settle(UIWorkload& window)
{
    QTRY_VERIFY(firstStatusTold(window));
    const QByteArray before = TestSupport::readFile(modelsRoot() + "/config.json");
    window.apply_settings();
    if (TestSupport::readFile(modelsRoot() + "/config.json") != before)
        QTRY_VERIFY(window.findChild<QLabel*>("labProgress")->text().contains("/bramo/v1/reload: "));
}

} // namespace

class UIWorkloadDownloadsTest : public QObject
{
    Q_OBJECT

    TestSupport::NginxServer nginx;
    TestSupport::FaultServer faults{QByteArray(1000, 'f')};
    MessageBoxCatcher* boxes = nullptr;
    qint64 hugeSize = 0;
    std::unique_ptr<TestSupport::TmpfsMount> ownFileSystem;

private slots:
    void initTestCase()
    {
        QVERIFY2(nginx.start(), qPrintable(nginx.errorString()));
        QVERIFY(faults.listen());
        TestSupport::writeFile(nginx.root() + "/a.bin", QByteArray(sizeA, 'a'));
        TestSupport::writeFile(nginx.root() + "/b.bin", QByteArray(sizeB, 'b'));
        TestSupport::writeFile(nginx.root() + "/shared.bin", QByteArray(sizeShared, 's'));
        TestSupport::writeFile(nginx.root() + "/corrupt.bin", QByteArray(sizeA, 'c'));
        TestSupport::writeFile(nginx.root() + "/resumed.bin", QByteArray(sizeResumed, 'r'));
        TestSupport::writeFile(nginx.root() + "/short.bin", QByteArray(sizeShort, 's'));
        for (int i = 1; i <= 3; ++i)
            TestSupport::writeFile(nginx.root() + QString("/slow%1.bin").arg(i), QByteArray(sizeSlow, 'z'));

        auto service = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        service->setValue("models-root-path", modelsRoot());
        service->sync();
        // A file system of our own, where no other program moves the free space
        // that the space test below depends on (needs root; else the shared one).
        ownFileSystem = std::make_unique<TestSupport::TmpfsMount>(modelsRoot(), qint64(64) << 20);
        TestSupport::writeFile(modelsRoot() + "/config.json", serverConfig(closedPort()));
        // Exactly the free space of the models folder's volume: never enough.
        hugeSize = QStorageInfo(modelsRoot()).bytesAvailable();

        QUrl paced = nginx.url("/rate/a.bin");
        paced.setQuery("rate=524288");
        const json catalog = json::array({
            workload("First", {modelFile("diff", "a.bin", sizeA, nginx.url("/a.bin")),
                               modelFile("vae", "shared.bin", sizeShared, nginx.url("/shared.bin", true))}),
            workload("Second", {modelFile("diff", "b.bin", sizeB, nginx.url("/b.bin")),
                                modelFile("vae", "shared.bin", sizeShared, nginx.url("/shared.bin", true))}),
            workload("Slow", {modelFile("unet", "slow1.bin", sizeSlow, nginx.url("/slow/slow1.bin")),
                              modelFile("llm", "slow2.bin", sizeSlow, nginx.url("/slow/slow2.bin")),
                              modelFile("lora", "slow3.bin", sizeSlow, nginx.url("/slow/slow3.bin"))}),
            workload("Short", {modelFile("ipa", "cut.bin", 1000, faults.url("/cut"))}),
            workload("Missing", {modelFile("diff", "missing1.bin", 100, nginx.url("/missing1.bin")),
                                 modelFile("vae", "missing2.bin", 100, nginx.url("/missing2.bin"))}),
            workload("Huge", {modelFile("ctrln", "huge.bin", hugeSize, nginx.url("/a.bin"))}),
            workload("Silent", {modelFile("ipa", "silent.bin", 1000, faults.url("/silent"))}),
            // One file resumes slowly, the other fails: its server's file is short of the catalog's size.
            workload("Mixed", {modelFile("unet", "resumed.bin", sizeResumed, nginx.url("/slow/resumed.bin")),
                               modelFile("llm", "short.bin", 4 * sizeShort, nginx.url("/slow/short.bin"))}),
            // A second to fetch, so that what is told meanwhile can be seen.
            workload("Killed", {modelFile("clipv", "killed.bin", sizeA, paced, QByteArray(sizeA, 'a'))}),
            workload("Whole", {modelFile("clipv", "whole.bin", sizeA, nginx.url("/whole.bin"), QByteArray(sizeA, 'w'))}),
            workload("Checked", {modelFile("unet", "checked.bin", sizeChecked, nginx.url("/checked.bin"),
                                           QByteArray(sizeChecked, 'k'))}),
            // The right size, the wrong bytes.
            workload("Corrupt", {modelFile("vae", "corrupt.bin", sizeA, nginx.url("/corrupt.bin"),
                                           QByteArray(sizeA, 'a'))}),
        });
        nginx.trustCertificate();
        QVERIFY(installCatalog(catalog));
        boxes = new MessageBoxCatcher;
    }

    void cleanupTestCase()
    {
        delete boxes;
        ownFileSystem.reset();
    }

    // config.json as the program writes it for what is on disk, whatever an
    // earlier function left: a run that completes no workload then writes
    // nothing and sends no reload, whose failure (nothing listens) would
    // replace what the run told. A window writes it so as it closes.
    void init()
    {
        UIWorkload closed;
    }

    void sharedFileFetchedOnce()
    {
        UIWorkload window;
        check(window, "First");
        check(window, "Second");
        QTest::mouseClick(window.findChild<QPushButton*>("btnLoad"), Qt::LeftButton);
        QVERIFY(window.isBusy());
        QVERIFY(!window.findChild<QTreeView*>("tvWorkloads")->isEnabled());
        QVERIFY(window.findChild<QPushButton*>("btnCancelLoad")->isVisibleTo(&window));
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 20000);
        // Two transfers appending to one file would have doubled it.
        QCOMPARE(sizeOf("vae/shared.bin"), sizeShared);
        QCOMPARE(sizeOf("diff/a.bin"), sizeA);
        QCOMPARE(sizeOf("diff/b.bin"), sizeB);
        QCOMPARE(status(window, "First"), QString("Ready"));
        QCOMPARE(status(window, "Second"), QString("Ready"));
        QVERIFY(window.findChild<QTreeView*>("tvWorkloads")->isEnabled());
        QVERIFY(!window.findChild<QPushButton*>("btnCancelLoad")->isVisibleTo(&window));
        // config.json now lists the two complete workloads.
        const json written = json::parse(TestSupport::readFile(modelsRoot() + "/config.json").toStdString());
        QCOMPARE(written.at("models").size(), std::size_t(2));
    }

    // The disk of the models folder is taken away while three files come: the
    // window stops the run and says why within a tick, and nothing is made on
    // the disk beneath, neither then nor by the window's close.
    void diskGoneDuringTheRun()
    {
        const QString disk = TestSupport::Sandbox::current().root() + "/usb";
        TestSupport::TmpfsMount usb(disk);
        if (!usb.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const QString root = disk + "/models";
        QDir().mkpath(root);
        TestSupport::writeFile(root + "/config.json", serverConfig(closedPort()));
        useModelsRoot(root);
        const auto restore = qScopeGuard([] { useModelsRoot(modelsRoot()); });
        boxes->boxes.clear();
        {
            UIWorkload window;
            check(window, "Slow");
            window.on_download_checked();
            QVERIFY(window.isBusy());
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(root + "/unet/slow1.bin.part").size() > 0, 5000);
            QVERIFY(usb.unmount());
            QTRY_COMPARE_WITH_TIMEOUT(boxes->boxes.size(), 1, 5000);
            QCOMPARE(boxes->boxes.at(0).text,
                     "The models folder " + root + " is missing: its disk may not be connected. Nothing is "
                     "downloaded or made there until it is back or the models folder is moved.");
            QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 5000);
            QCOMPARE(status(window, "Slow"), QString("Not Loaded"));
            // The user comes back to the window.
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&window, &activate);
            QCoreApplication::processEvents();
            QCOMPARE(boxes->boxes.size(), 1);
        }
        QCOMPARE(boxes->boxes.size(), 1);
        QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void cancelThreeTransfers()
    {
        UIWorkload window;
        settle(window);
        check(window, "Slow");
        window.on_download_checked();
        QVERIFY(window.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(sizeOf("unet/slow1.bin.part") > 0, 5000);
        // The progress line follows the run once a second.
        auto* line = window.findChild<QLabel*>("labProgress");
        QTRY_VERIFY_WITH_TIMEOUT(line->text().contains(" of 3.0 MB ("), 3000);
        QTest::mouseClick(window.findChild<QPushButton*>("btnCancelLoad"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 5000);
        QVERIFY(sizeOf("unet/slow1.bin.part") < sizeSlow);
        QVERIFY(!QFileInfo::exists(modelsRoot() + "/unet/slow1.bin"));
        QCOMPARE(status(window, "Slow"), QString("Not Loaded"));
        auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
        QCOMPARE(row(model, "Slow").data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!line->isVisibleTo(&window));
        // A second cancel, now idle, changes nothing.
        window.on_cancel_loading();
        QVERIFY(!window.isBusy());

        // Deleting the workload takes its interrupted downloads to the trash.
        check(window, "Slow");
        QVERIFY(window.findChild<QPushButton*>("btnDelete")->isEnabled());
        window.on_delete_checked();
        QVERIFY(!QFileInfo::exists(modelsRoot() + "/unet/slow1.bin.part"));
        QVERIFY2(line->text().startsWith("Deleted files: 3 ("), qPrintable(line->text()));
    }

    // A refusal while the files download stays as long as any message, five
    // seconds, before the progress comes back in the normal colour; at the end
    // of a run it keeps the rest of its time.
    void refusalDuringARunCanBeRead()
    {
        const QStringList parts = {"unet/slow1.bin.part", "llm/slow2.bin.part", "lora/slow3.bin.part"};
        const auto removeParts = [&] {
            for (const QString& part : parts)
                QFile::remove(modelsRoot() + "/" + part);
        };
        removeParts();
        const auto cleanUp = qScopeGuard(removeParts);
        UIWorkload window;
        auto* line = window.findChild<QLabel*>("labProgress");
        const QColor normal = window.palette().color(QPalette::WindowText);
        const QColor red = Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red);
        const QRegularExpression progress("^.+ of 3.0 MB \\(.+/sec\\)$");
        settle(window);
        check(window, "Slow");
        window.on_download_checked();
        QTRY_VERIFY_WITH_TIMEOUT(progress.match(line->text()).hasMatch(), 3000);

        window.on_download_checked();
        QElapsedTimer since;
        since.start();
        QCOMPARE(line->text(), QString("Already loading!"));
        QCOMPARE(line->palette().color(QPalette::WindowText), red);
        // When the progress shows again, and in which colour.
        qint64 backAt = -1;
        QColor colourThen;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (backAt < 0 && progress.match(line->text()).hasMatch()) {
                backAt = since.elapsed();
                colourThen = line->palette().color(QPalette::WindowText);
            }
        });
        sampler.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(backAt >= 0, 8000);
        sampler.stop();
        // A coarse timer: Qt may fire it up to 5 % early.
        QVERIFY2(backAt >= 4700, qPrintable(QString::number(backAt)));
        QCOMPARE(colourThen, normal);
        QVERIFY(window.isBusy());

        // Told just before the run ends: it stays after it, then goes.
        window.on_move_models_folder();
        QCOMPARE(line->text(), QString("Loading in progress"));
        window.on_cancel_loading();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 5000);
        QVERIFY(line->isVisibleTo(&window));
        QCOMPARE(line->text(), QString("Loading in progress"));
        QTRY_VERIFY_WITH_TIMEOUT(!line->isVisibleTo(&window), 7000);
    }

    void buttonsStayOffWhileLoading()
    {
        UIWorkload window;
        check(window, "Slow");
        window.on_download_checked();
        QTRY_VERIFY_WITH_TIMEOUT(sizeOf("unet/slow1.bin.part") > 0, 5000);
        auto* remove = window.findChild<QPushButton*>("btnDelete");
        auto* load = window.findChild<QPushButton*>("btnLoad");
        auto* source = window.findChild<QComboBox*>("cbCloud");
        const auto anyEnabled = [&] {
            return remove->isEnabled() || load->isEnabled() || source->isEnabled();
        };
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activate);
        const bool afterActivation = anyEnabled();
        auto* languages = window.findChild<QComboBox*>("cbLang");
        languages->setCurrentIndex(1);
        languages->setCurrentIndex(0);
        const bool afterLanguageSwitch = anyEnabled();
        window.on_cancel_loading();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 5000);
        QVERIFY(!afterActivation);
        QVERIFY(!afterLanguageSwitch);
    }

    void bodyCutShortIsNotReady()
    {
        UIWorkload window;
        check(window, "Short");
        window.on_download_checked();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 10000);
        QCOMPARE(sizeOf("ipa/cut.bin.part"), qint64(999));
        QCOMPARE(status(window, "Short"), QString("Not Loaded"));
    }

    // The run ends with the count and the first reason, in red. The reload that
    // follows the run fails (nothing listens): its error comes after the
    // summary for its five seconds, and the summary stays.
    void failedRunIsTold()
    {
        // A models list that names what is not on disk: config.json is rewritten after the run.
        const quint16 port = closedPort();
        TestSupport::writeFile(
            modelsRoot() + "/config.json",
            QString(R"({"server": {"listen-port": %1}, "models": [{"name": "gone"}]})").arg(port).toUtf8());
        UIWorkload window;
        QTRY_VERIFY(firstStatusTold(window));
        check(window, "Missing");
        window.on_download_checked();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 10000);
        auto* line = window.findChild<QLabel*>("labProgress");
        const QString reload = QString("; http://127.0.0.1:%1/bramo/v1/reload: Connection refused").arg(port);
        QTRY_VERIFY2(line->text().endsWith(reload), qPrintable(line->text()));
        const QString summary = line->text().chopped(reload.size());
        QVERIFY2(summary.startsWith("2 files not downloaded: missing"), qPrintable(summary));
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), summary, 7000);
        QVERIFY(line->isVisibleTo(&window));

        // Nothing checked: the run starts and ends at once, and says nothing.
        window.on_download_checked();
        QVERIFY(!window.isBusy());
        QVERIFY(!line->isVisibleTo(&window));
    }

    // What the write of config.json at the end of a failed run tells (another
    // program's new port, a full disk) follows the run's summary on the line
    // instead of replacing it before it is drawn, in red; after its five
    // seconds the summary stays alone until the next click.
    void writeAtTheRunsEndFollowsItsSummary_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("port moved by another program") << false;
        QTest::newRow("disk full") << true;
    }
    void writeAtTheRunsEndFollowsItsSummary()
    {
        QFETCH(bool, diskFull);
        if (diskFull && !ownFileSystem->mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const QString config = modelsRoot() + "/config.json";
        // A models list that names what is not on disk: the run's end rewrites it.
        if (diskFull)
            TestSupport::writeFile(config, QString(R"({"server": {"listen-port": %1}, "models": [{"name": "gone"}]})")
                                               .arg(closedPort())
                                               .toUtf8());
        boxes->boxes.clear();
        UIWorkload window;
        // Gone before the window's close writes again.
        const QString filler = modelsRoot() + "/filler";
        const auto removeFiller = qScopeGuard([&filler] { QFile::remove(filler); });
        // A hidden window tells a failed write in a box. Not shown otherwise: a
        // status request of its own would find the new port before the run's end.
        if (diskFull)
            window.show();
        QTRY_VERIFY(firstStatusTold(window));
        check(window, "Missing");
        window.on_download_checked();
        QVERIFY(window.isBusy());
        QString told;
        if (diskFull) {
            QFile disk(filler);
            QVERIFY(disk.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (disk.write(QByteArray(1 << 16, 'f')) > 0) {
            }
            told = "Error writing " + config + ": No space left on device";
        } else {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 moved = probe.serverPort();
            probe.close();
            json others = json::parse(TestSupport::readFile(config).toStdString());
            others["server"]["listen-port"] = moved;
            TestSupport::writeFile(config, QByteArray::fromStdString(others.dump()));
            told = QString("Another program moved the service to port %1").arg(moved);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 10000);
        auto* line = window.findChild<QLabel*>("labProgress");
        const QString shown = line->text();
        QVERIFY2(shown.startsWith("2 files not downloaded: missing") && shown.endsWith("; " + told), qPrintable(shown));
        QCOMPARE(line->palette().color(QPalette::WindowText),
                 Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red));
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), shown.chopped(told.size() + 2), 7000);
        QVERIFY(line->isVisibleTo(&window));
        QTest::mouseClick(window.findChild<QLabel*>("lbModels"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!line->isVisibleTo(&window), 7000);
        QVERIFY2(boxes->boxes.isEmpty(), qPrintable(boxes->boxes.value(0).text));
    }

    // With nothing after it, a run's summary stays past the five seconds of
    // other messages, for whoever comes back to a long run, until the user's
    // next action in the window; a new message follows it for its five seconds.
    void summaryStaysUntilTheNextAction()
    {
        UIWorkload window;
        QTRY_VERIFY(firstStatusTold(window));
        window.set_transfer_timeout(300);
        auto* line = window.findChild<QLabel*>("labProgress");
        for (const bool pressed : {true, false}) {
            check(window, "Missing");
            window.on_download_checked();
            QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 10000);
            const QString told = line->text();
            QVERIFY2(told.startsWith("2 files not downloaded: missing"), qPrintable(told));
            QCOMPARE(line->palette().color(QPalette::WindowText),
                     Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red));
            QTest::qWait(5500);
            QCOMPARE(line->text(), told);
            QVERIFY(line->isVisibleTo(&window));
            if (pressed) {
                QTest::mouseClick(window.findChild<QLabel*>("lbModels"), Qt::LeftButton);
                QTest::qWait(4000);
                QVERIFY(line->isVisibleTo(&window));
                QTRY_VERIFY_WITH_TIMEOUT(!line->isVisibleTo(&window), 3000);
            } else {
                window.show_info("next");
                QCOMPARE(line->text(), told + "; next");
                QTRY_COMPARE_WITH_TIMEOUT(line->text(), told, 7000);
                QVERIFY(line->isVisibleTo(&window));
            }
        }
    }

    // A kept summary whose first reason ends with the library's detail, and a
    // later message after it, at the line's width in the shown window: the
    // summary's start and its first reason are read whole; the detail gives
    // way first, then the later message's end.
    void keptSummaryStaysReadable()
    {
        UIWorkload window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(firstStatusTold(window));
        check(window, "Short");
        window.on_download_checked();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 10000);
        auto* line = window.findChild<ElidedLabel*>("labProgress");
        const QString summary = line->text();
        const int detail = summary.indexOf(" (");
        QVERIFY2(summary.startsWith("1 file not downloaded: cut.bin: ") && detail > 0 && summary.endsWith(")"),
                 qPrintable(summary));
        const QString words = summary.left(detail);
        const QString later = "Error writing " + modelsRoot()
                              + "/a folder of a long name for the models of this machine/config.json: "
                                "No space left on device";
        window.show_info(later);
        QCOMPARE(line->text(), summary + "; " + later);
        const QFontMetrics metrics(line->font());
        const int width = line->contentsRect().width();
        // The line is too short for all of it, long enough for the summary's words.
        QVERIFY2(metrics.horizontalAdvance(line->text()) > width, qPrintable(QString::number(width)));
        QVERIFY2(metrics.horizontalAdvance(words + " (\u2026); Error writing") < width,
                 qPrintable(QString::number(width)));
        const QString shown = line->shownText();
        QVERIFY2(shown.startsWith(words + " ("), qPrintable(shown));
        QVERIFY2(shown.contains("); Error writing ") || shown.endsWith("\u2026)" + QString("; ") + later),
                 qPrintable(shown));
        QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
        // Alone again after the later message's five seconds: whole, or its detail cut.
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), summary, 7000);
        QVERIFY2(line->shownText().startsWith(words), qPrintable(line->shownText()));
    }

    void runSummaryTellsWhy_data()
    {
        QTest::addColumn<QString>("workload");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("mismatch");   // told in the log as a checksum mismatch
        // Nothing came: no empty part is left behind.
        QTest::newRow("silent server")
            << "Silent" << "ipa/silent.bin"
            << "1 file not downloaded: silent.bin: Timed out: nothing came from the server for 0.3 s" << false;
        QTest::newRow("wrong bytes") << "Corrupt" << "vae/corrupt.bin"
                                     << "1 file not downloaded: corrupt.bin: checksum mismatch, moved to the trash"
                                     << true;
    }
    void runSummaryTellsWhy()
    {
        QFETCH(QString, workload);
        QFETCH(QString, file);
        QFETCH(QString, told);
        QFETCH(bool, mismatch);
        UIWorkload window;
        QTRY_VERIFY(firstStatusTold(window));
        window.set_transfer_timeout(300);
        check(window, workload);
        if (mismatch)
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("Checksum mismatch of " + modelsRoot() + "/" + file));
        window.on_download_checked();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 10000);
        QCOMPARE(window.findChild<QLabel*>("labProgress")->text(), told);
        QCOMPARE(status(window, workload), QString("Not Loaded"));
        QVERIFY(!QFileInfo::exists(modelsRoot() + "/" + file));
        QVERIFY(!QFileInfo::exists(modelsRoot() + "/" + file + ".part"));
    }

    // Amounts never go back when a file fails, the rate counts only what came
    // in this run (not the resumed part), and every amount has its unit.
    void progressTellsTheTruth()
    {
        TestSupport::writeFile(modelsRoot() + "/unet/resumed.bin.part", QByteArray(resumedOnDisk, 'r'));
        UIWorkload window;
        settle(window);
        check(window, "Mixed");
        // What is left to fetch: the part on disk counts.
        QVERIFY2(window.findChild<QPushButton*>("btnLoad")->text().endsWith(
                     "(" + format_size(sizeResumed - resumedOnDisk + 4 * sizeShort) + ")"),
                 qPrintable(window.findChild<QPushButton*>("btnLoad")->text()));
        auto* line = window.findChild<QLabel*>("labProgress");
        const QRegularExpression shape("^(.+) of (.+) \\((.+)/sec\\)$");
        QStringList seen;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (window.isBusy() && shape.match(line->text()).hasMatch()
                && (seen.isEmpty() || seen.last() != line->text()))
                seen << line->text();
        });
        sampler.start(50);
        window.on_download_checked();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 20000);
        sampler.stop();

        QVERIFY2(seen.size() >= 3, qPrintable(seen.join(" | ")));
        qint64 done = 0;
        qint64 total = 0;
        for (const QString& text : seen) {
            const QRegularExpressionMatch match = shape.match(text);
            for (int i = 1; i <= 3; ++i)
                QVERIFY2(QRegularExpression("^[0-9.]+ (B|KB|MB|GB)$").match(match.captured(i)).hasMatch(), qPrintable(text));
            QVERIFY2(bytesOf(match.captured(1)) >= done && bytesOf(match.captured(2)) >= total, qPrintable(seen.join(" | ")));
            done = bytesOf(match.captured(1));
            total = bytesOf(match.captured(2));
            // nginx sends each file at 64 KiB a second; the 2 MiB on disk are no speed.
            QVERIFY2(bytesOf(match.captured(3)) < (512 << 10), qPrintable(seen.join(" | ")));
        }
        QCOMPARE(line->text(), QString("1 file not downloaded: short.bin: The server sent something other than the file"));
        QCOMPARE(sizeOf("unet/resumed.bin"), sizeResumed);
    }

    // A program ended between the last byte and the rename leaves a part of
    // the full size whose bytes were never checked: never Ready, never in
    // config.json, but downloadable. Download names it without a request when
    // it hashes to the digest ("Whole" points at a file nginx does not have),
    // and when it does not, moves it to the trash, says so, and fetches the
    // file afresh.
    void completePartIsCheckedAndNamed_data()
    {
        QTest::addColumn<QString>("workload");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<QString>("told");
        QTest::newRow("right bytes") << "Whole" << "clipv/whole.bin" << QByteArray(sizeA, 'w') << QByteArray(sizeA, 'w')
                                     << QString();
        QTest::newRow("wrong bytes") << "Killed" << "clipv/killed.bin" << QByteArray(sizeA, 'x')
                                     << QByteArray(sizeA, 'a') << "killed.bin: checksum mismatch, moved to the trash";
    }
    void completePartIsCheckedAndNamed()
    {
        QFETCH(QString, workload);
        QFETCH(QString, file);
        QFETCH(QByteArray, part);
        QFETCH(QByteArray, named);
        QFETCH(QString, told);
        // The models folder's own file system has a trash of its own.
        const QString trash = ownFileSystem->mounted() ? modelsRoot() + "/.Trash-" + QString::number(getuid())
                                                       : TestSupport::Sandbox::current().dataHome() + "/Trash";
        const QString trashed = trash + "/files/" + QFileInfo(file).fileName() + ".part";
        QFile::remove(trashed);
        TestSupport::writeFile(modelsRoot() + "/" + file + ".part", part);
        {
            UIWorkload window;
            QCOMPARE(status(window, workload), QString("Not Loaded"));
        }
        const json written = json::parse(TestSupport::readFile(modelsRoot() + "/config.json").toStdString());
        for (const json& listed : written.value("models", json::array()))
            QVERIFY(listed.dump().find(QFileInfo(file).fileName().toStdString()) == std::string::npos);

        UIWorkload window;
        check(window, workload);
        auto* load = window.findChild<QPushButton*>("btnLoad");
        QVERIFY(load->isEnabled());
        QVERIFY(window.findChild<QComboBox*>("cbCloud")->isEnabled());
        // Nothing is left to fetch as long as the part is right.
        QCOMPARE(load->text(), QString("Download Selected"));
        if (!told.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("Checksum mismatch of " + modelsRoot() + "/" + file));
        auto* line = window.findChild<QLabel*>("labProgress");
        QStringList seen;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (window.isBusy() && !seen.contains(line->text()))
                seen << line->text();
        });
        sampler.start(20);
        QTest::mouseClick(load, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 10000);
        QCOMPARE(status(window, workload), QString("Ready"));
        QCOMPARE(TestSupport::readFile(modelsRoot() + "/" + file), named);
        QVERIFY(!QFileInfo::exists(modelsRoot() + "/" + file + ".part"));
        QVERIFY2(seen.contains(told) == !told.isEmpty(), qPrintable(seen.join(" | ")));
        QCOMPARE(TestSupport::readFile(trashed), told.isEmpty() ? QByteArray() : part);
    }

    // A complete part is read back for its digest in view: the line says it
    // is checked and how fast, and the bar moves, however slow the disk.
    void checkedPartShowsItsProgress()
    {
        const QString part = modelsRoot() + "/unet/checked.bin.part";
        TestSupport::writeFile(part, QByteArray(sizeChecked, 'k'));
        const auto cleanUp = qScopeGuard([] {
            TestSupport::readGate.open();
            QFile::remove(modelsRoot() + "/unet/checked.bin");
        });
        UIWorkload window;
        settle(window);
        check(window, "Checked");
        auto* line = window.findChild<QLabel*>("labProgress");
        auto* bar = window.findChild<QProgressBar*>("progress");
        const QRegularExpression checking("^Checking\\.\\.\\. (.+) of 16.0 MB \\((.+)/sec\\)$");
        QStringList seen;
        int barMoved = 0;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (!window.isBusy())
                return;
            if (seen.isEmpty() || seen.last() != line->text())
                seen << line->text();
            barMoved = std::max(barMoved, bar->value());
        });
        sampler.start(20);
        // A disk that gives the part at 10 MB a second.
        TestSupport::readGate.shut(part);
        QTimer disk;
        QObject::connect(&disk, &QTimer::timeout, [] { TestSupport::readGate.let(); });
        disk.start(50);
        window.on_download_checked();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 20000);
        sampler.stop();

        QCOMPARE(status(window, "Checked"), QString("Ready"));
        QCOMPARE(QFileInfo(modelsRoot() + "/unet/checked.bin").size(), sizeChecked);
        const QStringList ticks = seen.filter(" of 16.0 MB (");
        QVERIFY2(!ticks.isEmpty(), qPrintable(seen.join(" | ")));
        for (const QString& text : ticks) {
            const QRegularExpressionMatch match = checking.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(seen.join(" | ")));
            QVERIFY2(bytesOf(match.captured(1)) > 0 && bytesOf(match.captured(2)) > 0, qPrintable(seen.join(" | ")));
        }
        QVERIFY(barMoved > 0);
    }

    // Nothing to fetch needs no room: a complete part with the right bytes is
    // named on a disk without a byte free.
    void completePartIsNamedOnAFullDisk()
    {
        const QString disk = TestSupport::Sandbox::current().root() + "/full";
        TestSupport::TmpfsMount full(disk, sizeA + (256 << 10));
        if (!full.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const QString root = disk + "/models";
        TestSupport::writeFile(root + "/config.json", serverConfig(closedPort()));
        TestSupport::writeFile(root + "/clipv/whole.bin.part", QByteArray(sizeA, 'w'));
        {
            QFile filler(root + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        QCOMPARE(QStorageInfo(root).bytesAvailable(), qint64(0));
        useModelsRoot(root);
        const auto restore = qScopeGuard([] { useModelsRoot(modelsRoot()); });
        boxes->boxes.clear();
        UIWorkload window;
        check(window, "Whole");
        window.on_download_checked();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 10000);
        // config.json, which names the file now, finds no room, and says so.
        for (const auto& box : boxes->boxes)
            QVERIFY2(!box.text.startsWith("Not enough available space"), qPrintable(box.text));
        QCOMPARE(status(window, "Whole"), QString("Ready"));
        QCOMPARE(TestSupport::readFile(root + "/clipv/whole.bin"), QByteArray(sizeA, 'w'));
    }

    // Another window's move waits for no download: it is refused and moves
    // nothing, whether the download is this window's or that of a program that
    // holds only its part, and the download goes on where it is.
    void moveInAnotherWindowDuringADownload_data()
    {
        QTest::addColumn<bool>("partOnly");
        QTest::newRow("run") << false;
        QTest::newRow("part held by another program") << true;
    }
    void moveInAnotherWindowDuringADownload()
    {
        QFETCH(bool, partOnly);
        const QString target = TestSupport::Sandbox::current().root() + "/moved-during-a-download-"
                               + QString(QTest::currentDataTag()).replace(' ', '-');
        QDir().mkpath(target);
        UIWorkload window;
        settle(window);
        QFile part(modelsRoot() + "/unet/slow1.bin.part");
        // The other functions find the workload as they left it.
        const auto removeFiles = qScopeGuard([&part] {
            part.remove();
            for (const char* file : {"unet/slow1.bin", "llm/slow2.bin", "lora/slow3.bin"})
                QFile::remove(modelsRoot() + "/" + file);
        });
        if (partOnly) {
            TestSupport::writeFile(part.fileName(), "part");
            QVERIFY(part.open(QIODevice::ReadWrite) && lock_part(part));
        } else {
            check(window, "Slow");
            window.on_download_checked();
            QTRY_VERIFY_WITH_TIMEOUT(sizeOf("unet/slow1.bin.part") > 0, 5000);
        }
        TestSupport::ChildProcess other;
        other.start(OTHER_WINDOW, {"move", target});
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitCode(), 1);
        const QByteArray told = other.readAllStandardError();
        QVERIFY2(told.contains("box: A download is running in another window\n"), told.constData());
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        auto service = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        QCOMPARE(service->value("models-root-path").toString(), modelsRoot());
        if (partOnly) {
            QVERIFY(QFileInfo::exists(part.fileName()));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 40000);
        QCOMPARE(status(window, "Slow"), QString("Ready"));
    }

    void freeSpaceExactlyEqualRefuses()
    {
        // Without a file system of our own, other processes may free space meanwhile.
        if (!ownFileSystem->mounted() && QStorageInfo(modelsRoot()).bytesAvailable() > hugeSize)
            QSKIP("free space grew since the catalog was made");
        boxes->boxes.clear();
        UIWorkload window;
        check(window, "Huge");
        window.on_download_checked();
        QVERIFY(!window.isBusy());
        QCOMPARE(boxes->boxes.size(), 1);
        QCOMPARE(boxes->boxes.at(0).text, "Not enough available space at " + modelsRoot());
        QVERIFY(!QFileInfo::exists(modelsRoot() + "/ctrln/huge.bin"));
    }
};

HARBELL_WINDOW_TEST_MAIN(UIWorkloadDownloadsTest)

#include "ui_workload_downloads_test.moc"
