/*
 * Checks the Locations API against the sandbox's folders: the name and ordered folder list of each
 * kind, how kinds outside the enumeration and read-only kinds are rejected, creation of the
 * writable folder on demand, path joining, and the lookup of the install folder. Expected paths
 * are built from Sandbox::current(), so the table rows follow whatever data and config homes the
 * sandbox sets. The install folder cases run the probe in a child process. XDG_CONFIG_DIRS and
 * XDG_CONFIG_HOME point that child at temporary settings files written for each row.
 */
#include "runtime/locations.h"
#include "tests/runtime/probe_run.h"
#include "tests/support/test_main.h"

#include <QStandardPaths>

#include <stdexcept>

using TestSupport::Sandbox;

class LocationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Folder order matters in each row, because kindsAndFolders compares the lists element by
    // element.
    void kindsAndFolders_data()
    {
        const Sandbox& box = Sandbox::current();
        const QString install = Locations::installFolder();
        const QString data = box.dataHome() + "/BRAMO";
        const QString config = box.configHome() + "/BRAMO";
        const QString common = "/usr/local/share/BRAMO";
        const QString home = box.root() + "/home";

        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("folders");
        // The kind is stored as int to match the column type. The same name serves as the row tag
        // and as the expected kindName() text.
        const auto row = [](Locations::Kind kind, const char* name, const QStringList& folders) {
            QTest::newRow(name) << int(kind) << QString(name) << folders;
        };
        row(Locations::InstalledData, "InstalledData", {common + "/Harbell", common, install});
        row(Locations::UserData, "UserData", {data + "/Harbell", config + "/Harbell"});
        row(Locations::CommonData, "CommonData", {"/var/lib/BRAMO/Harbell", "/var/lib/BRAMO", install});
        row(Locations::CommonDoc, "CommonDoc", {data});
        row(Locations::Log, "Log", {data});
        row(Locations::Binaries, "Binaries", {install, common + "/bin"});
        row(Locations::Help, "Help", {install + "/Help"});
        // Config expects no folder at all, which fits misuse(), where writable(Config) returns an
        // empty string instead of throwing.
        row(Locations::Config, "Config", {});
        row(Locations::NN, "NN", {common + "/ONNX/models"});
        row(Locations::Cache, "Cache", {data + "/Harbell.x64"});
        row(Locations::Textures, "Textures", {common + "/Harbell", common, install});
        row(Locations::Presets, "Presets", {data + "/Harbell", config + "/Harbell", install + "/Presets"});
        row(Locations::UserPresets, "UserPresets", {data + "/Harbell", config + "/Harbell"});
        row(Locations::BramoPresets, "BramoPresets", {install + "/Presets"});
        row(Locations::FramePacks, "FramePacks", {data, common, "/var/lib/BRAMO", install});
        row(Locations::BramoActions, "BramoActions", {install + "/Presets/Actions"});
        row(Locations::UserActions, "UserActions", {data + "/Harbell/Actions", config + "/Harbell/Actions"});
        row(Locations::Plugins, "Plugins", {install + "/plugins"});
        row(Locations::ColorProfiles, "ColorProfiles", {"/usr/share/color/icc"});
        row(Locations::UserDesktop, "UserDesktop", {home + "/Desktop"});
        row(Locations::UserDocuments, "UserDocuments", {home + "/Documents"});
        row(Locations::UserDownloads, "UserDownloads", {home + "/Downloads"});
    }
    void kindsAndFolders()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, folders);
        const auto k = static_cast<Locations::Kind>(kind);
        QCOMPARE(Locations::kindName(k), name);
        const std::vector<QString> dirs = Locations::dirs(k);
        // The vector is turned into a QStringList so QCOMPARE can compare it with the fetched
        // column and print both lists when they differ.
        QCOMPARE(QStringList(dirs.begin(), dirs.end()), folders);
    }

    void misuse()
    {
        // 99 is not one of the enumerators, so it checks the out-of-range path of both kindName()
        // and dirs().
        const auto outside = static_cast<Locations::Kind>(99);
        QVERIFY(Locations::kindName(outside).isEmpty());
        try {
            Locations::dirs(outside);
            QFAIL("dirs() accepted a value outside the enumeration");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString(error.what()), QString("Unexpected Location::dirs() parameter: "));
        }
        // Read-only kinds must throw std::logic_error, and the message embeds the kind's own name
        // from kindName().
        for (const auto kind : {Locations::InstalledData, Locations::Binaries}) {
            try {
                Locations::writable(kind);
                QFAIL("writable() accepted a read-only kind");
            } catch (const std::logic_error& error) {
                QCOMPARE(QString(error.what()),
                         "Locations::writable(" + Locations::kindName(kind) + ") called; it's RO");
            }
        }
        QVERIFY(Locations::writable(Locations::Config).isEmpty());
    }

    void writableAndFind()
    {
        const QString folder = Sandbox::current().dataHome() + "/BRAMO";
        // The folder is removed first, so the sequence below can show that find() never creates
        // it, that writable() does, and that find() reports a file only once it exists.
        QDir(folder).removeRecursively();
        QCOMPARE(Locations::find(Locations::Log, "LogRules.txt"), QString());
        QCOMPARE(Locations::writable(Locations::Log), folder);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(Locations::find(Locations::Log, "LogRules.txt"), QString());
        TestSupport::writeFile(folder + "/LogRules.txt", "x=debug\n");
        QCOMPARE(Locations::find(Locations::Log, "LogRules.txt"), folder + "/LogRules.txt");
    }

    void joinPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // The rows expect that an empty folder gives the bare name with no leading slash, that a
        // trailing separator is not doubled, and that a slash inside the name is kept as it is.
        QTest::newRow("no folder") << "" << "Help" << "Help";
        QTest::newRow("plain") << "/opt/BRAMO" << "Help" << "/opt/BRAMO/Help";
        QTest::newRow("trailing separator") << "/opt/BRAMO/" << "Help" << "/opt/BRAMO/Help";
        QTest::newRow("inner slash") << "/opt" << "Presets/Actions" << "/opt/Presets/Actions";
    }
    void joinPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(Locations::joinPath(folder, name), path);
    }

    // The install folder is computed once per process, so each case runs in a child.
    void installFolder_data()
    {
        // The fallback is /opt/BRAMO/Harbell when it exists on this machine, and otherwise the
        // probe's own folder, so the rows hold on both kinds of machine.
        const QString programFolder = QFileInfo(TestSupport::probePath()).canonicalPath();
        const QString programFiles = "/opt/BRAMO/Harbell";
        const QString fallback = QFileInfo::exists(programFiles) ? programFiles : programFolder;
        // One slash plus 258 letters makes 259 characters. "longest taken" expects these 259 to be
        // accepted, and "too long" expects 260 to fall back.
        const QString longFolder = "/" + QString(258, 'l');  // 259 characters

        QTest::addColumn<QString>("machine");  // settings file text; empty: no key
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("folder");
        QTest::newRow("no key") << "" << "" << fallback;
        QTest::newRow("user key only") << "" << "Folder=/srv/harbell" << "/srv/harbell";
        QTest::newRow("machine key wins") << "Folder=/usr/lib/harbell" << "Folder=/srv/harbell"
                                          << "/usr/lib/harbell";
        // The expected result here is the fallback, not the user key: a machine settings file that
        // exists but has no Folder value still keeps the user value from being used.
        QTest::newRow("machine key without the value") << "Other=1" << "Folder=/srv/harbell"
                                                       << fallback;
        QTest::newRow("stored as it is") << "" << "Folder=/srv/harbell/" << "/srv/harbell/";
        QTest::newRow("longest taken") << "" << "Folder=" + longFolder << longFolder;
        QTest::newRow("too long") << "" << "Folder=" + longFolder + "l" << fallback;
        // In QSettings INI format a comma-separated value is read as a string list, so this value
        // is not a plain string and the lookup falls back.
        QTest::newRow("not a string") << "" << "Folder=/a, /b" << fallback;
    }
    void installFolder()
    {
        QFETCH(QString, machine);
        QFETCH(QString, user);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString machineDir = dir.path() + "/etc-xdg";
        const QString userDir = dir.path() + "/config";
        // Both folders are created even when no file is written, so the XDG variables always name
        // existing, possibly empty, folders.
        QDir().mkpath(machineDir);
        QDir().mkpath(userDir);
        if (!machine.isEmpty())
            TestSupport::writeFile(machineDir + "/BRAMO/Harbell.conf", "[General]\n" + machine.toUtf8() + "\n");
        if (!user.isEmpty())
            TestSupport::writeFile(userDir + "/BRAMO/Harbell.conf", "[General]\n" + user.toUtf8() + "\n");
        // The child prints the folder it computed on standard output. A fresh process per row is
        // needed because the value is cached once per process.
        const TestSupport::ProbeRun run = TestSupport::runProbe(
            {"install-folder"}, {{"XDG_CONFIG_DIRS", machineDir}, {"XDG_CONFIG_HOME", userDir}});
        // finished is false when the child did not end within runProbe's wait and was killed.
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        // trimmed() drops the line feed after the printed folder.
        QCOMPARE(QString::fromUtf8(run.out).trimmed(), folder);
    }
};

HARBELL_TEST_MAIN_NOAPP(LocationsTest)
#include "locations_test.moc"
