// Delete Checked and Move Models Folder on real folders.
#include "app/format_size.h"
#include "app/program_data.h"
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"
#include "gui/bramo_application.h"
#include "platform/registry.h"
#include "styles/extended_palette.h"
#include "tests/app/folder_picker_answer.h"
#include "tests/app/message_box_catcher.h"
#include "tests/app/model_fixtures.h"
#include "tests/app/app_test_main.h"
#include "tests/support/child_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmpfs_mount.h"
#include "tests/support/trash_records.h"

#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>

#include <unistd.h>

namespace {

// Joins `name` onto the current sandbox's root, so every folder a test makes lies inside the
// sandbox and goes away with it.
QString sandboxPath(const QString& name)
{
    return TestSupport::Sandbox::current().root() + "/" + name;
}

// Each call opens a new machine-scope settings object that the caller owns. Writers call sync()
// before the window or another reader looks at the values.
std::unique_ptr<QSettings> serviceSettings()
{
    return Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
}

// Where the service's settings put the models folder now.
QString settingsModelsRoot()
{
    // Reads the value back through a fresh settings object, so it reflects what was last synced.
    // It is the empty string when the key was removed.
    return serviceSettings()->value("models-root-path").toString();
}

// Searches only the children of the first top-level row, matching the text in column 0. An unknown
// name yields an invalid index.
QModelIndex workloadRow(QAbstractItemModel* model, const QString& name)
{
    const QModelIndex group = model->index(0, 0);
    for (int row = 0; row < model->rowCount(group); ++row) {
        if (model->index(row, 0, group).data().toString() == name)
            return model->index(row, 0, group);
    }
    return {};
}

bool listedInConfig(const QString& root, const std::string& workload)
{
    // Throws if config.json is missing or malformed. A missing "models" key counts as an empty
    // list, so the answer is then false.
    const auto document = nlohmann::json::parse(TestSupport::readFile(root + "/config.json").toStdString());
    for (const auto& entry : document.value("models", nlohmann::json::array())) {
        // `at` throws on an entry that has no "name". The JSON value is compared directly with the
        // std::string.
        if (entry.at("name") == workload)
            return true;
    }
    return false;
}

// The service's settings and the program's store on `root`.
void useModelsFolder(const QString& root)
{
    // The service's setting and the in-process store are set together, so the window and the
    // service never disagree on the folder.
    auto settings = serviceSettings();
    settings->setValue("models-root-path", root);
    settings->sync();
    program_store().root = root.toStdString();
}

// Per the XDG trash layout, files moved to the home trash land under dataHome()/Trash/files with
// their base name. With an empty name this gives the folder itself, which is used for listing.
QString trashFile(const QString& name)
{
    return TestSupport::Sandbox::current().dataHome() + "/Trash/files/" + name;
}

} // namespace

// Drives a real UIWorkload window against files in the sandbox. Each slot checks what Delete
// Checked or Move Models Folder leaves on disk, in the settings, in config.json and in the
// window's message line or message boxes.
class UIWorkloadFilesTest : public QObject
{
    Q_OBJECT

    MessageBoxCatcher* boxes = nullptr;

private slots:
    // One catcher serves the whole run. init() empties its list of caught boxes before each test,
    // so counts are per test.
    void initTestCase() { boxes = new MessageBoxCatcher; }
    void cleanupTestCase() { delete boxes; }

    // Puts every test back on a fresh, empty models folder at modelsRoot(). It drops any "config"
    // record left by a move test, then writes a config.json whose server port is closed, so no
    // service answers.
    void init()
    {
        boxes->boxes.clear();
        const QString root = modelsRoot();
        // The folder is removed before config.json is written again, so files placed by the
        // previous test never leak into this one.
        QDir(root).removeRecursively();
        auto settings = serviceSettings();
        settings->setValue("models-root-path", root);
        settings->remove("config");
        settings->sync();
        program_store().root = root.toStdString();
        TestSupport::writeFile(root + "/config.json", serverConfig(closedPort()));
    }

    void deletionKeepsSharedFiles()
    {
        // Sizes are given to placeFile because the window's message sums them.
        const QString root = settingsModelsRoot();
        placeFile(root, "diff", "z_image_turbo-Q4_K.gguf", 3864250304);
        placeFile(root, "diff", "z_image_turbo-Q2_K.gguf", 2592442304);
        placeFile(root, "llm", "Qwen3-4B-Instruct-2507-Q4_K_M.gguf", 2497281120);
        placeFile(root, "vae", "ae.safetensors", 335304388);
        UIWorkload window;
        auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
        model->setData(workloadRow(model, "Z-Image-Turbo Q4_K"), Qt::Checked, Qt::CheckStateRole);
        QVERIFY(window.findChild<QPushButton*>("btnDelete")->isEnabled());
        // Clicks the real button instead of calling the slot, so the button's enabled state is
        // exercised as well.
        QTest::mouseClick(window.findChild<QPushButton*>("btnDelete"), Qt::LeftButton);

        // Only the checked workload's own file leaves, and it goes to the home trash rather than
        // being unlinked. The text-model and VAE files stay on disk.
        QVERIFY(!QFile::exists(root + "/diff/z_image_turbo-Q4_K.gguf"));
        QVERIFY(QFile::exists(trashFile("z_image_turbo-Q4_K.gguf")));
        QVERIFY(QFile::exists(root + "/llm/Qwen3-4B-Instruct-2507-Q4_K_M.gguf"));
        QVERIFY(QFile::exists(root + "/vae/ae.safetensors"));
        // 3864250304 bytes divided by 1024³ is about 3.599, which is shown as "3.60 GB". The count
        // is 1 because only the Q4_K file was deleted.
        QCOMPARE(window.findChild<QLabel*>("labProgress")->text(), QString("Deleted files: 1 (3.60 GB)"));
        // A finished deletion unchecks the row. With nothing checked, Delete is disabled again.
        QCOMPARE(workloadRow(model, "Z-Image-Turbo Q4_K").data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!window.findChild<QPushButton*>("btnDelete")->isEnabled());
    }

    void deletionOfAPartlyPresentWorkload()
    {
        const QString root = settingsModelsRoot();
        // A partial download: the message counts what was on disk.
        placeFile(root, "ipa", "ip-adapter_sd15.safetensors", 1 << 20);
        UIWorkload window;
        auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
        model->setData(workloadRow(model, "SD 1.5 IP-Adapter"), Qt::Checked, Qt::CheckStateRole);
        window.on_delete_checked();
        // 1 << 20 is 1048576 bytes, exactly 1.0 MB. Only the one file that was on disk is counted,
        // not the workload's full size.
        QCOMPARE(window.findChild<QLabel*>("labProgress")->text(), QString("Deleted files: 1 (1.0 MB)"));
        QVERIFY(!QFile::exists(root + "/ipa/ip-adapter_sd15.safetensors"));
    }

    void deletionRewritesConfigJson()
    {
        const QString root = settingsModelsRoot();
        placeFile(root, "unet", "v1-5-pruned-emaonly.safetensors", 4265146304);
        placeFile(root, "ipa", "ip-adapter_sd15.safetensors", 44642768);
        placeFile(root, "clipv", "ip-adapter-image-encoder-vit-h.safetensors", 2528373448);
        UIWorkload window;
        // Writes config.json so that the workload is listed in it first. Without this, the later
        // negative check would prove nothing.
        window.apply_settings();
        QVERIFY(listedInConfig(root, "SD 1.5 IP-Adapter"));
        auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
        model->setData(workloadRow(model, "SD 1.5 IP-Adapter"), Qt::Checked, Qt::CheckStateRole);
        window.on_delete_checked();
        QVERIFY(!listedInConfig(root, "SD 1.5 IP-Adapter"));
    }

    // A models folder on a disk of its own, whose top folder holds the user's
    // trash folder or, here a file in its place, cannot: the files stay, and the
    // message line tells which and why.
    void deletionOnADiskOfItsOwn_data()
    {
        // One row lets the disk's top folder take a trash folder; the other blocks it.
        QTest::addColumn<bool>("trashBlocked");
        QTest::newRow("trash made at the disk's top") << false;
        QTest::newRow("no trash can be made there") << true;
    }
    void deletionOnADiskOfItsOwn()
    {
        // The mount is skipped rather than failed where tmpfs cannot be mounted, so the test needs
        // root to run at all.
        QFETCH(bool, trashBlocked);
        const QString disk = sandboxPath("disk");
        const TestSupport::TmpfsMount ownDisk(disk);
        if (!ownDisk.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        // A disk's own trash follows the freedesktop layout: the disk's top folder, then ".Trash-"
        // and the user's numeric id.
        const QString trash = disk + "/.Trash-" + QString::number(getuid());
        if (trashBlocked)
            TestSupport::writeFile(trash, "not a folder");
        useModelsFolder(disk);
        placeFile(disk, "unet", "v1-5-pruned-emaonly.safetensors", 4265146304);
        placeFile(disk, "ipa", "ip-adapter_sd15.safetensors", 44642768);
        placeFile(disk, "clipv", "ip-adapter-image-encoder-vit-h.safetensors", 2528373448);
        // Snapshot of the home trash before deletion. The blocked case must not fall back to it.
        const QStringList trashed = QDir(trashFile(QString())).entryList(QDir::Files);
        QString line;
        QColor colour;
        QString status;
        {
            // The window lives in its own scope. Everything checked later is copied out first, so
            // the window is gone before the settings are pointed back.
            UIWorkload window;
            auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
            const QModelIndex row = workloadRow(model, "SD 1.5 IP-Adapter");
            model->setData(row, Qt::Checked, Qt::CheckStateRole);
            window.on_delete_checked();
            auto* label = window.findChild<QLabel*>("labProgress");
            line = label->text();
            colour = label->palette().color(QPalette::WindowText);
            status = row.siblingAtColumn(1).data().toString();
        }
        // Settings are restored before any check. A failing QCOMPARE returns early and would
        // otherwise leave the service on the tmpfs.
        useModelsFolder(modelsRoot());
        const QString first = disk + "/unet/v1-5-pruned-emaonly.safetensors";
        // The files stay exactly when the trash is blocked.
        QCOMPARE(QFile::exists(first), trashBlocked);
        QCOMPARE(QFile::exists(disk + "/clipv/ip-adapter-image-encoder-vit-h.safetensors"), trashBlocked);
        // Only the refusal turns the message line to the error colour.
        QCOMPARE(colour == Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red), trashBlocked);
        if (!trashBlocked) {
            // The literals exceed INT_MAX, so they take a 64-bit type and their sum, 6838162520,
            // does not overflow. format_size is used so the expected text matches the window's own
            // rounding.
            QCOMPARE(line, "Deleted files: 3 (" + format_size(4265146304 + 44642768 + 2528373448) + ")");
            QVERIFY(QFile::exists(trash + "/files/v1-5-pruned-emaonly.safetensors"));
            return;
        }
        // All three files are counted as not deleted, but only the first is named, along with the
        // disk's top folder that holds no trash.
        QCOMPARE(line, "Deleted files: 0 (0 B); files not deleted: 3; " + first
                           + " cannot be moved to the trash on this disk: it holds no trash folder of "
                             "yours, and none can be made in " + disk);
        // The row's second column still says "Ready", because nothing left the disk.
        QCOMPARE(status, QString("Ready"));
        // Nothing was diverted into the home trash.
        QCOMPARE(QDir(trashFile(QString())).entryList(QDir::Files), trashed);
    }

    // A models folder whose name a raw trash record would garble: each deleted
    // file's record names where it was, in the home trash and in a disk's own.
    void deletedFilesRecordWhereTheyWere_data()
    {
        QTest::addColumn<bool>("ownDisk");
        QTest::newRow("home trash") << false;
        QTest::newRow("the disk's own trash") << true;
    }
    void deletedFilesRecordWhereTheyWere()
    {
        QFETCH(bool, ownDisk);
        const QString disk = sandboxPath("disk");
        // Held in a pointer so that a mount exists only in the own-disk row.
        std::unique_ptr<TestSupport::TmpfsMount> mount;
        if (ownDisk) {
            mount = std::make_unique<TestSupport::TmpfsMount>(disk);
            if (!mount->mounted())
                QSKIP("cannot mount a tmpfs here (needs root)");
        }
        // The trash records of a disk's own trash may give paths relative to its top folder, so
        // the reader is handed that top folder as well.
        const QString top = ownDisk ? disk : TestSupport::Sandbox::current().dataHome();
        // The home trash lies under dataHome. A disk's own trash sits at its top folder.
        const QString trash = ownDisk ? disk + "/.Trash-" + QString::number(getuid()) : top + "/Trash";
        // The folder name holds Cyrillic letters, literal percent sequences, a '#' and a newline.
        // A record must escape all of these for the path to read back exactly as written.
        const QString root = (ownDisk ? disk : sandboxPath("named")) + "/Модели %41 %2F #1\n2";
        useModelsFolder(root);
        const QStringList files{root + "/unet/v1-5-pruned-emaonly.safetensors",
                                root + "/ipa/ip-adapter_sd15.safetensors",
                                root + "/clipv/ip-adapter-image-encoder-vit-h.safetensors"};
        placeFile(root, "unet", "v1-5-pruned-emaonly.safetensors", 4265146304);
        placeFile(root, "ipa", "ip-adapter_sd15.safetensors", 44642768);
        placeFile(root, "clipv", "ip-adapter-image-encoder-vit-h.safetensors", 2528373448);
        QString line;
        {
            UIWorkload window;
            auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
            model->setData(workloadRow(model, "SD 1.5 IP-Adapter"), Qt::Checked, Qt::CheckStateRole);
            window.on_delete_checked();
            line = window.findChild<QLabel*>("labProgress")->text();
        }
        useModelsFolder(modelsRoot());
        QCOMPARE(line, "Deleted files: 3 (" + format_size(4265146304 + 44642768 + 2528373448) + ")");
        // The map's values are the original paths the records decode to.
        const QMap<QString, QString> trashed = TestSupport::trashedFrom(trash, top);
        for (const QString& file : files) {
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
            // Exactly one record names each original path, so no file went unrecorded or was
            // recorded twice.
            QCOMPARE(trashed.keys(file).size(), 1);
        }
        // The home-trash row's folder lies in the sandbox itself and is removed here.
        QDir(root).removeRecursively();
    }

    // Another program (here flock(1), as a second window's download would)
    // holds a part of the checked workload: it stays where it is written, the
    // line tells why, and once that program is done the next Delete takes it.
    void deletionLeavesAPartAnotherProgramWrites()
    {
        // The workload's IP-Adapter file is complete, while its UNet file exists only as a partial
        // download.
        const QString root = settingsModelsRoot();
        placeFile(root, "ipa", "ip-adapter_sd15.safetensors", 44642768);
        const QString part = root + "/unet/v1-5-pruned-emaonly.safetensors.part";
        TestSupport::writeFile(part, QByteArray(1 << 20, 'p'));
        TestSupport::ChildProcess writer;
        // flock --nonblock fails at once if the lock is taken. Otherwise it runs the shell with
        // the lock held: "held" announces the lock, and cat keeps it held until stdin closes.
        writer.start("flock", {"--nonblock", part, "sh", "-c", "echo held; exec cat"});
        // Waits for the lock to be held before the window acts; otherwise the deletion could win
        // the race.
        QVERIFY(writer.waitForReadyRead(10000));
        QCOMPARE(writer.readLine(), QByteArray("held\n"));

        UIWorkload window;
        auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
        auto* line = window.findChild<QLabel*>("labProgress");
        model->setData(workloadRow(model, "SD 1.5 IP-Adapter"), Qt::Checked, Qt::CheckStateRole);
        window.on_delete_checked();
        // The complete file is counted. The locked part is listed by full path, with the reason.
        QCOMPARE(line->text(), "Deleted files: 1 (" + format_size(44642768) + "); files not deleted: 1; " + part
                                   + ": The file is being downloaded by another program");
        QVERIFY(!QFile::exists(root + "/ipa/ip-adapter_sd15.safetensors"));
        // The part is left byte for byte as written, and no copy reached the trash.
        QCOMPARE(TestSupport::readFile(part), QByteArray(1 << 20, 'p'));
        QVERIFY(!QFile::exists(trashFile("v1-5-pruned-emaonly.safetensors.part")));

        // Closing stdin ends cat, which releases the lock. The exit code of 0 confirms the lock
        // was really taken.
        writer.closeWriteChannel();
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitCode(), 0);
        // The row must be checked again, because the first deletion unchecked it.
        model->setData(workloadRow(model, "SD 1.5 IP-Adapter"), Qt::Checked, Qt::CheckStateRole);
        window.on_delete_checked();
        // Only the 1 << 20 byte part remained, hence "1.0 MB".
        QCOMPARE(line->text(), QString("Deleted files: 1 (1.0 MB)"));
        QVERIFY(!QFile::exists(part));
        QVERIFY(QFile::exists(trashFile("v1-5-pruned-emaonly.safetensors.part")));
    }

    void moveWithinOneFileSystem()
    {
        const QString oldRoot = settingsModelsRoot();
        placeFile(oldRoot, "vae", "ae.safetensors", 1000);
        placeFile(oldRoot, "lora", "style.safetensors", 10);
        // A hidden file is left in the old folder by the move, as the checks below show.
        TestSupport::writeFile(oldRoot + "/.hidden", "stays");
        const QString newRoot = sandboxPath("moved");
        QDir().mkpath(newRoot);
        // A target that holds only a hidden file is still accepted as empty, unlike moveRefused's
        // "full" case.
        TestSupport::writeFile(newRoot + "/.only-hidden", "");
        auto settings = serviceSettings();
        // The service's record of config.json points into the old folder, so the move must carry
        // it along.
        settings->setValue("config", oldRoot + "/config.json");
        settings->sync();
        // The lora path is absolute under the old folder. After the move it comes back relative.
        TestSupport::writeFile(oldRoot + "/config.json",
                               ("{\"server\": {\"listen-port\": " + QString::number(closedPort()) + "}, \"models-root-path\": \"" + oldRoot
                                + "\", \"lora\": \"" + oldRoot + "/lora/style.safetensors\"}")
                                   .toUtf8());

        UIWorkload window;
        answerFolderPicker(newRoot);
        window.on_move_models_folder();

        // QList::value gives a default Box when the list is empty, so the failure text only
        // carries meaning when a box was shown.
        QVERIFY2(boxes->boxes.isEmpty(), qPrintable(boxes->boxes.value(0).text));
        QVERIFY(QFile::exists(newRoot + "/vae/ae.safetensors"));
        QVERIFY(QFile::exists(newRoot + "/lora/style.safetensors"));
        QVERIFY(!QFile::exists(oldRoot + "/vae"));
        QVERIFY(QFile::exists(oldRoot + "/.hidden"));
        // The new folder is stored with a separator at its end.
        QCOMPARE(settingsModelsRoot(), newRoot + "/");
        // A config path inside the old folder is rewritten to the same place under the new one.
        QCOMPARE(serviceSettings()->value("config").toString(), newRoot + "/config.json");
        const auto document = nlohmann::json::parse(TestSupport::readFile(newRoot + "/config.json").toStdString());
        QCOMPARE(QString::fromStdString(document.at("models-root-path").get<std::string>()), newRoot + "/");
        // A path inside the models folder is stored relative to it, so later moves need not touch
        // it.
        QCOMPARE(document.at("lora").get<std::string>(), std::string("lora/style.safetensors"));
        // The in-process store follows too, with the trailing separator.
        QCOMPARE(QString::fromStdString(program_store().root), newRoot + "/");
        // No service answers here: the field follows the move by itself.
        QCOMPARE(window.findChild<QLineEdit*>("edModelsFolder")->text(), newRoot + "/");
    }

    // Nothing is made in the old folder once the move has begun, whatever the
    // window does meanwhile: the way back finds it empty.
    void moveThereAndBack()
    {
        const QString oldRoot = settingsModelsRoot();
        // Eight kind folders, each with one 10-byte file.
        const QStringList kinds{"unet", "llm", "diff", "vae", "lora", "ctrln", "clipv", "ipa"};
        for (const QString& kind : kinds)
            placeFile(oldRoot, kind, kind + ".bin", 10);
        const QString there = sandboxPath("there");
        QDir().mkpath(there);
        // Hidden entries are counted, so any folder or file re-created in the old place shows up.
        const auto entries = [](const QString& folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        };
        UIWorkload window;
        window.show();
        // The window looks at the models folder whenever it is activated, which
        // may come at any event the move lets through.
        QTimer activations;
        // A zero-interval timer fires on every pass of the event loop. It sends a WindowActivate
        // each time, so the window's activation check runs wherever the move lets events through.
        QObject::connect(&activations, &QTimer::timeout, &window, [&window] {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&window, &activate);
        });
        activations.start(0);
        answerFolderPicker(there);
        window.on_move_models_folder();
        // Lets queued activations run after the move returns, before the old folder is inspected.
        QTest::qWait(200);
        // The old folder must be wholly empty, hidden entries included: no kind folder was remade
        // there.
        QCOMPARE(entries(oldRoot), QStringList());
        answerFolderPicker(oldRoot);
        window.on_move_models_folder();
        QTest::qWait(200);
        QVERIFY2(boxes->boxes.isEmpty(), qPrintable(boxes->boxes.value(0).text));
        // The way back also leaves the intermediate folder empty.
        QCOMPARE(entries(there), QStringList());
        for (const QString& kind : kinds)
            QVERIFY2(QFile::exists(oldRoot + "/" + kind + "/" + kind + ".bin"), qPrintable(kind));
        // The stored folder is the old one again, now with a trailing separator.
        QCOMPARE(settingsModelsRoot(), oldRoot + "/");
    }

    // "models2" beside "models" merely begins with its name: neither the service's
    // record of a config.json there nor a path into it inside the file moves.
    void moveLeavesTheSiblingFolder()
    {
        const QString oldRoot = settingsModelsRoot();
        placeFile(oldRoot, "vae", "ae.safetensors", 10);
        // oldRoot + "2" starts with the old folder's path as a string. It shows that matching is
        // by folder, not by prefix.
        const QString sibling = oldRoot + "2";
        const QString config = sibling + "/config.json";
        // "output" lies in the sibling and must not change. "lora" lies under the old folder and
        // becomes relative. "root" equals the old folder exactly and becomes empty.
        nlohmann::json document = {{"server", {{"listen-port", closedPort()}}},
                                   {"output", (sibling + "/out").toStdString()},
                                   {"lora", (oldRoot + "/lora/x").toStdString()},
                                   {"root", oldRoot.toStdString()}};
        TestSupport::writeFile(config, QByteArray::fromStdString(document.dump()));
        auto settings = serviceSettings();
        settings->setValue("config", config);
        settings->sync();
        const QString newRoot = sandboxPath("beside");
        QDir().mkpath(newRoot);

        UIWorkload window;
        answerFolderPicker(newRoot);
        window.on_move_models_folder();

        QVERIFY2(boxes->boxes.isEmpty(), qPrintable(boxes->boxes.value(0).text));
        QVERIFY(QFile::exists(newRoot + "/vae/ae.safetensors"));
        // The config record points into the sibling, so it stays as it was.
        QCOMPARE(serviceSettings()->value("config").toString(), config);
        document = nlohmann::json::parse(TestSupport::readFile(config).toStdString());
        QCOMPARE(QString::fromStdString(document.at("output").get<std::string>()), sibling + "/out");
        QCOMPARE(document.at("lora").get<std::string>(), std::string("lora/x"));
        // The old folder itself, taken relative to the models folder, is the empty path.
        QCOMPARE(document.at("root").get<std::string>(), std::string());
        // The file gains the new folder, with its trailing separator.
        QCOMPARE(QString::fromStdString(document.at("models-root-path").get<std::string>()), newRoot + "/");
    }

    void moveRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        // Each row gives the target under the sandbox and a phrase the error box must contain.
        QTest::newRow("not empty") << "full" << "is not empty";
        QTest::newRow("inside the models folder") << "models/sub" << "inside the current one";
    }
    void moveRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, text);
        const QString oldRoot = settingsModelsRoot();
        placeFile(oldRoot, "vae", "ae.safetensors", 10);
        QDir().mkpath(sandboxPath(target));
        // Only the "full" target gets a file, making it not empty.
        if (target == "full")
            TestSupport::writeFile(sandboxPath("full/file"), "x");
        UIWorkload window;
        answerFolderPicker(sandboxPath(target));
        window.on_move_models_folder();
        // Exactly one box, titled "Error", with nothing moved and the setting unchanged, still
        // without a trailing separator.
        QCOMPARE(boxes->boxes.size(), 1);
        QCOMPARE(boxes->boxes.at(0).title, QString("Error"));
        QVERIFY2(boxes->boxes.at(0).text.contains(text), qPrintable(boxes->boxes.at(0).text));
        QVERIFY(QFile::exists(oldRoot + "/vae/ae.safetensors"));
        QCOMPARE(settingsModelsRoot(), oldRoot);
    }

    // The move's record lies beside the machine settings: where they cannot be
    // written, the move is refused before a file goes.
    void unwritableMachineSettingsAreTold()
    {
        // The machine settings on a read-only file system of their own.
        const QString machine = TestSupport::Sandbox::current().machineConfig() + "/BRAMO";
        // Read before mounting, because the tmpfs hides whatever the folder held. It is written
        // back onto the tmpfs so the service's settings survive.
        const QByteArray service = TestSupport::readFile(machine + "/Quelmo.conf");
        TestSupport::TmpfsMount ownFileSystem(machine);
        if (!ownFileSystem.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        TestSupport::writeFile(machine + "/Quelmo.conf", service);
        // Only the outcome is kept here. It is verified after the window has gone.
        const bool readOnly = ownFileSystem.makeReadOnly();
        const QString oldRoot = settingsModelsRoot();
        placeFile(oldRoot, "vae", "ae.safetensors", 10);
        const QString newRoot = sandboxPath("unrecorded");
        QDir().mkpath(newRoot);
        {
            UIWorkload window;
            answerFolderPicker(newRoot);
            window.on_move_models_folder();
        }
        QVERIFY(readOnly);
        QCOMPARE(boxes->boxes.size(), 1);
        // The start names the move record beside the service's settings file, and the end says
        // nothing moved. The reason in the brackets is left free.
        QVERIFY2(boxes->boxes.at(0).text.startsWith("The move cannot be put on record in " + machine
                                                     + "/Quelmo.move.json ("),
                 qPrintable(boxes->boxes.at(0).text));
        QVERIFY(boxes->boxes.at(0).text.endsWith("); nothing was moved"));
        QVERIFY(QFile::exists(oldRoot + "/vae/ae.safetensors"));
        // The refusal comes before any file leaves: the target stays empty, the old file stays,
        // and the setting is unchanged.
        QVERIFY(QDir(newRoot).isEmpty());
        QCOMPARE(settingsModelsRoot(), oldRoot);
    }

    void noModelsFolderMovesNothing()
    {
        // Not installed: no models root, and the working folder is someone's home.
        auto settings = serviceSettings();
        // Both the setting and the store are emptied, so there is no models folder at all.
        settings->remove("models-root-path");
        settings->sync();
        program_store().root.clear();
        const QString home = sandboxPath("workdir");
        TestSupport::writeFile(home + "/notes.txt", "mine");
        const QString target = sandboxPath("target");
        QDir().mkpath(target);
        const QString previous = QDir::currentPath();
        // The current folder becomes one holding a user's file. An empty root must not be taken as
        // it.
        QDir::setCurrent(home);
        {
            QObject picker;
            answerFolderPicker(target, &picker);
            UIWorkload window;
            window.on_move_models_folder();
            // The refusal goes to the message line, not a box.
            QVERIFY(window.findChild<QLabel*>("labProgress")->text().contains("nothing was moved"));
        }
        // The current folder is restored before the checks, so a failing check does not leave the
        // process elsewhere.
        QDir::setCurrent(previous);
        // The working folder still holds only its own file, and the target stays empty.
        QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notes.txt"});
        QVERIFY(QDir(target).isEmpty());
        QVERIFY(boxes->boxes.isEmpty());
    }

    void pickerCancelled()
    {
        UIWorkload window;
        // An empty answer stands for a cancelled picker.
        answerFolderPicker(QString());
        window.on_move_models_folder();
        QVERIFY(boxes->boxes.isEmpty());
        // The setting is unchanged and has gained no trailing separator.
        QCOMPARE(settingsModelsRoot(), modelsRoot());
    }

    // The models folder on a disk that was taken away before the start: the
    // window says so once, makes nothing in its place, and refuses what would
    // need the folder each time; once the folder is there again it is used.
    void missingModelsFolderIsToldNotMade()
    {
        const QString disk = sandboxPath("usb");
        auto usb = std::make_unique<TestSupport::TmpfsMount>(disk);
        if (!usb->mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const QString root = disk + "/models";
        useModelsFolder(root);
        placeFile(root, "vae", "ae.safetensors", 335304388);
        TestSupport::writeFile(root + "/config.json", serverConfig(closedPort()));
        // After unmounting, the mount point is an empty folder on the disk beneath, and every
        // later check looks at it.
        QVERIFY(usb->unmount());
        const QString missing = "The models folder " + root + " is missing: its disk may not be connected. "
                                "Nothing is downloaded or made there until it is back or the models folder "
                                "is moved.";
        const auto onDisk = [&disk] {
            return QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        };
        {
            UIWorkload window;
            // The first box may come after construction, so the test waits for it.
            QTRY_COMPARE(boxes->boxes.size(), 1);
            QCOMPARE(boxes->boxes.at(0).text, missing);
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&window, &activate);
            QCoreApplication::processEvents();
            // An activation after the first notice shows no second box.
            QCOMPARE(boxes->boxes.size(), 1);

            auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
            // Load, Delete and Apply each need the folder and each give one more box, making four
            // in all.
            model->setData(workloadRow(model, "FLUX.1-schnell Q4_K"), Qt::Checked, Qt::CheckStateRole);
            QTest::mouseClick(window.findChild<QPushButton*>("btnLoad"), Qt::LeftButton);
            // Load did not start any work.
            QVERIFY(!window.isBusy());
            window.on_delete_checked();
            // Its config.json went with it: the settings cannot be kept.
            QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
            QCOMPARE(boxes->boxes.size(), 4);
            for (const MessageBoxCatcher::Box& box : boxes->boxes)
                QCOMPARE(box.text, missing);
            // None of the refused actions made anything under the mount point.
            QCOMPARE(onDisk(), QStringList());

            // Connected again: the folder is used as before.
            usb = std::make_unique<TestSupport::TmpfsMount>(disk);
            QDir().mkpath(root);
            QCoreApplication::sendEvent(&window, &activate);
            // The activation found the folder again and made its kind folders, since the fresh
            // disk held none.
            QVERIFY(QFileInfo(root + "/vae").isDir());
            QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
            // Apply now writes config.json into the returned folder.
            QVERIFY(QFileInfo(root + "/config.json").isFile());
        }
        QCoreApplication::processEvents();
        // Closing the window showed no further box.
        QCOMPARE(boxes->boxes.size(), 4);
        QVERIFY(usb->unmount());
        // Neither the window's close nor anything before made a thing on the disk beneath.
        QCOMPARE(onDisk(), QStringList());
    }

    // Moving a models folder whose disk is gone points the service and the
    // program at the new folder, and tells that no files came along. The
    // message names both folders as they are, a %1 or %2 in them too.
    void moveOfAMissingModelsFolder()
    {
        // The disk's name carries "%2" and the target's name "%1", the markers QString::arg
        // replaces. The message must show them literally.
        const QString disk = sandboxPath("Диск F %2 gone");
        TestSupport::TmpfsMount gone(disk);
        if (!gone.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const QString root = disk + "/models";
        useModelsFolder(root);
        TestSupport::writeFile(root + "/config.json", serverConfig(closedPort()));
        QVERIFY(gone.unmount());
        const QString target = sandboxPath("новые %1 models");
        QDir().mkpath(target);
        {
            UIWorkload window;
            QTRY_COMPARE(boxes->boxes.size(), 1);
            answerFolderPicker(target);
            window.on_move_models_folder();
            // The first box was the startup notice. The second, an Information box, reports the
            // move.
            QCOMPARE(boxes->boxes.size(), 2);
            QCOMPARE(boxes->boxes.at(1).icon, QMessageBox::Information);
            QCOMPARE(boxes->boxes.at(1).text, "No files were moved: " + root + " is missing, its disk may not "
                                              "be connected. The models folder is now " + target + "/.");
            QCOMPARE(settingsModelsRoot(), target + "/");
            // The kind folders are made in the new folder even though nothing came along.
            QVERIFY(QFileInfo(target + "/vae").isDir());
            // The folder is no longer reported missing.
            QVERIFY(!window.tell_missing_models_folder(true));
        }
        QCOMPARE(boxes->boxes.size(), 2);
        // After the window has closed, config.json exists in the new folder, and the old mount
        // point is still empty.
        QVERIFY(QFileInfo(target + "/config.json").isFile());
        QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void moveThatFailsHalfWay()
    {
        // A small file system whose free space passes the check, while the files'
        // blocks do not fit: the move stops on a full disk, and undoes itself.
        const QString small = sandboxPath("small");
        // A 256 KiB tmpfs.
        const TestSupport::TmpfsMount smallFileSystem(small, 256 * 1024);
        if (!smallFileSystem.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const QString oldRoot = settingsModelsRoot();
        // 40 files of 4097 bytes make 163880 bytes, under 262144, so the free-space check passes.
        // With 4096-byte blocks each file needs two blocks, 40 × 8192 = 327680, so the copy runs
        // out of room.
        for (int i = 0; i < 40; ++i)
            TestSupport::writeFile(oldRoot + QString("/lora/part%1.bin").arg(i), QByteArray(4097, 'x'));
        {
            UIWorkload window;
            answerFolderPicker(small);
            window.on_move_models_folder();
        }
        const int inOld = QDir(oldRoot + "/lora").entryList(QDir::Files).size();
        const QStringList leftInNew = QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // One box, starting with the not-enough-space text.
        QCOMPARE(boxes->boxes.size(), 1);
        QVERIFY2(boxes->boxes.at(0).text.startsWith("Error Moving Folder: There is not enough space"),
                 qPrintable(boxes->boxes.at(0).text));
        // All 40 files are back in the old folder, the last one intact. config.json is there too.
        QCOMPARE(inOld, 40);
        QCOMPARE(TestSupport::readFile(oldRoot + "/lora/part39.bin"), QByteArray(4097, 'x'));
        QVERIFY(QFile::exists(oldRoot + "/config.json"));
        // The failed move leaves nothing in the target, and the setting still names the old
        // folder.
        QCOMPARE(leftInNew, QStringList());
        QCOMPARE(settingsModelsRoot(), oldRoot);
    }
};

HARBELL_WINDOW_TEST_MAIN(UIWorkloadFilesTest)

#include "ui_workload_files_test.moc"
