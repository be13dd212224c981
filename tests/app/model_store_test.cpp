/*
 * Tests ModelStore, each test against a fresh temporary folder. It covers the eight kind folders
 * made on construction and their permissions even under umask 0. It also checks how a missing or
 * linked-away models folder is reported and how file paths and on-disk sizes are worked out. The
 * last test covers the error box shown when a folder cannot be created.
 */
#include "app/model_store.h"
#include "app/process_tuning.h"
#include "tests/app/model_fixtures.h"
#include "tests/app/app_test_main.h"
#include "tests/app/message_box_catcher.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>

#include <sys/stat.h>

namespace {

// A sparse file of `size` bytes.
void makeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Growing the empty file with resize writes no data, so sizes of several gigabytes cost little
    // where the filesystem keeps them sparse.
    QVERIFY(file.resize(size));
}

} // namespace

class ModelStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function. Resetting destroys the previous QTemporaryDir, which
    // removes its folder, so each test starts empty.
    void init() { dir.reset(new QTemporaryDir); }

    void createsTheKindFolders()
    {
        ModelStore store(dir->path().toStdString());
        // A name-sorted list of every subfolder must equal the eight kinds exactly, so nothing
        // else is made.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"clipv", "ctrln", "diff", "ipa", "llm", "lora", "unet", "vae"}));
        QCOMPARE(store.root, dir->path().toStdString());
    }

    // Started under umask 000, the program still makes nothing others can write:
    // the kind folders are shared with the service like the models folder.
    void foldersUnderUmaskZero()
    {
        // The umask stays 0 for the rest of the process, including the tests that follow.
        umask(0);
        tuneProcess();
        const QString root = dir->path() + "/models";
        QDir().mkpath(root);
        ModelStore store(root.toStdString());
        const auto mode = [](const QString& path) {
            return std::filesystem::status(path.toStdString()).permissions();
        };
        for (const char* kind : {"unet", "llm", "diff", "vae", "lora", "ctrln", "clipv", "ipa"})
            QCOMPARE(mode(root + "/" + kind), models_folder_perms);
    }

    // A models folder whose disk is gone: nothing is made in its place, neither
    // by the store nor by its queries, and it is told missing. One that is there
    // again gets its kind folders back.
    void missingModelsFolder()
    {
        const QString root = dir->path() + "/disk/models";
        ModelStore store(root.toStdString());
        QVERIFY(store.folder_missing());
        // kind_folder gives the bare folder name here, not a path under the root.
        QCOMPARE(store.kind_folder(ModelKind::vae), std::string("vae"));
        QCOMPARE(store.size_on_disk(modelFile(ModelKind::vae, "ae", 1)), std::uint64_t(0));
        QCOMPARE(store.file_path(modelFile(ModelKind::vae, "ae", 1)), root.toStdString() + "/vae/ae");
        // Neither the constructor nor the three queries created anything, not even the root's
        // parent.
        QVERIFY(!QFileInfo::exists(dir->path() + "/disk"));

        QDir().mkpath(root);
        QVERIFY(!store.folder_missing());
        QCOMPARE(store.size_on_disk(modelFile(ModelKind::vae, "ae", 1)), std::uint64_t(0));
        // Only the root was recreated, so the vae folder now present was made by the store after
        // the folder came back.
        QVERIFY(QFileInfo(root + "/vae").isDir());

        // A link to a folder that is gone is missing too; no store is missing.
        QVERIFY(QFile::link(dir->path() + "/gone", dir->path() + "/link"));
        QVERIFY(ModelStore((dir->path() + "/link").toStdString()).folder_missing());
        // An empty root is not treated as missing.
        QVERIFY(!ModelStore(std::string()).folder_missing());
    }

    void filePaths()
    {
        // The trailing slash on the root must not produce a doubled slash in file paths.
        ModelStore store(dir->path().toStdString() + "/");
        QCOMPARE(store.file_path(modelFile(ModelKind::vae, "ae.safetensors", 1)),
                 dir->path().toStdString() + "/vae/ae.safetensors");

        const QString saved = QDir::currentPath();
        QDir::setCurrent(dir->path());
        // With an empty root the path is relative to the current folder. The current folder is
        // reset next so later tests resolve paths as before.
        ModelStore relative("");
        QCOMPARE(relative.file_path(modelFile(ModelKind::unet, "m", 1)), std::string("unet/m"));
        QDir::setCurrent(saved);
    }

    void sizesOnDisk()
    {
        const QString root = dir->path();
        ModelStore store(root.toStdString());
        // The catalog size. The three unet files sit one byte under it, exactly at it and one byte
        // over it.
        const std::uint64_t full = 4280403520;
        makeFile(root + "/unet/exact", full);
        makeFile(root + "/unet/short", full - 1);
        makeFile(root + "/unet/long", full + 1);
        makeFile(root + "/vae/misplaced", 10);
        QDir().mkpath(root + "/llm/folder");
        makeFile(root + "/diff/модель.gguf", 7);

        QVERIFY(store.file_complete(modelFile(ModelKind::unet, "exact", full)));
        QCOMPARE(store.size_on_disk(modelFile(ModelKind::unet, "short", full)), full - 1);
        QVERIFY(!store.file_complete(modelFile(ModelKind::unet, "short", full)));
        // Only an exact size match counts as complete; a longer file fails as well as a shorter
        // one.
        QVERIFY(!store.file_complete(modelFile(ModelKind::unet, "long", full)));
        // Sizes are read only from the entry's own kind folder. A file filed under vae, a folder
        // with the name, and an absent name all count 0.
        QCOMPARE(store.size_on_disk(modelFile(ModelKind::unet, "misplaced", 10)), std::uint64_t(0));
        QCOMPARE(store.size_on_disk(modelFile(ModelKind::llm, "folder", 10)), std::uint64_t(0));
        QCOMPARE(store.size_on_disk(modelFile(ModelKind::llm, "missing", 10)), std::uint64_t(0));
        // A non-ASCII name is found and measured like any other.
        QCOMPARE(store.size_on_disk(modelFile(ModelKind::diff, "модель.gguf", 7)), std::uint64_t(7));

        Workload workload;
        // A workload with no models counts as complete.
        QVERIFY(store.workload_complete(workload));
        workload.models = {modelFile(ModelKind::unet, "exact", full), modelFile(ModelKind::diff, "модель.gguf", 7)};
        QVERIFY(store.workload_complete(workload));
        workload.models.push_back(modelFile(ModelKind::unet, "short", full));
        // One short file is enough to make the whole workload incomplete.
        QVERIFY(!store.workload_complete(workload));
    }

    void kindFolderComesBack()
    {
        const QString root = dir->path();
        ModelStore store(root.toStdString());
        QVERIFY(QDir(root + "/ipa").removeRecursively());
        QCOMPARE(store.size_on_disk(modelFile(ModelKind::ipa, "x", 1)), std::uint64_t(0));
        // The kind folder was removed after construction, and the size query made it again.
        QVERIFY(QFileInfo(root + "/ipa").isDir());
    }

    void plainFileInPlaceOfAKindFolder()
    {
        const QString root = dir->path();
        TestSupport::writeFile(root + "/lora", "not a folder");
        ModelStore store(root.toStdString());
        QCOMPARE(store.kind_folder(ModelKind::lora), std::string("lora"));
        // A plain file occupying a kind folder's name is left untouched, and lookups under it give
        // size 0.
        QVERIFY(QFileInfo(root + "/lora").isFile());
        QCOMPARE(store.size_on_disk(modelFile(ModelKind::lora, "x", 1)), std::uint64_t(0));
    }

    void folderThatCannotBeCreated()
    {
        // Because blocker is a plain file, nothing can be created below blocker/models. Creation
        // fails with "Not a directory", as the expected text shows for the unet folder.
        const QString blocker = dir->filePath("file");
        TestSupport::writeFile(blocker, "x");
        MessageBoxCatcher catcher;
        ModelStore store((blocker + "/models").toStdString());
        // The box asks the application to quit; until the event loop starts, that
        // request ends the nested loops of later boxes at once.
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QString("Error"));
        QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(catcher.boxes[0].text,
                 "Error creating directory " + blocker + "/models/unet : Not a directory");
        // After the failure the store still answers queries with the bare kind name.
        QCOMPARE(store.kind_folder(ModelKind::vae), std::string("vae"));

        // Starting the event loop drops the request: the program carries on.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            // Exiting with 3 shows that this timer ended the loop, not a quit left over from the
            // box.
            QCoreApplication::exit(3);
        });
        QCOMPARE(QCoreApplication::exec(), 3);
        QVERIFY(ran);
    }

private:
    std::unique_ptr<QTemporaryDir> dir;
};

HARBELL_APP_TEST_MAIN(ModelStoreTest)
#include "model_store_test.moc"
