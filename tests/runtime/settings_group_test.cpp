/*
 * Checks how settings groups build keys, track modification and report writability over a
 * QSettings backing, where user- and machine-scope settings land in the sandbox, and how DWORD
 * values are read from variants. Group objects wrap a TSettings store that wraps the QSettings.
 * Each check therefore reads the result back through the QSettings itself as well as through the
 * wrappers.
 */
#include "platform/registry.h"
#include "runtime/settings_group.h"
#include "tests/support/test_main.h"

class SettingsGroupTest : public QObject
{
    Q_OBJECT

private slots:
    void builtKeys_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Group and key both lose leading and trailing slashes before being joined with one slash;
        // an empty group gives the key alone, so "///" with "Style" is just "Style".
        QTest::newRow("empty group") << "" << "Style" << "Style";
        QTest::newRow("only slashes") << "///" << "Style" << "Style";
        QTest::newRow("plain") << "View" << "Style" << "View/Style";
        QTest::newRow("slashes at the ends") << "//View//" << "///Style/" << "View/Style";
        QTest::newRow("inner slashes stay") << "/a/b/" << "/c/d/" << "a/b/c/d";
        // A key of only slashes trims to nothing, but the separator stays, giving "View/".
        QTest::newRow("key of slashes") << "View" << "//" << "View/";
    }
    void builtKeys()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Each test names its own INI application so their files share no keys; the rows of this
        // test reuse one file and overwrite the value.
        QSettings backing(QSettings::IniFormat, QSettings::UserScope, "BRAMO", "GroupTest");
        Bramo::TSettings<QSettings> store(&backing);
        Bramo::SettingsGroupRW rw(&store, group);
        QCOMPARE(rw.key(key), expected);
        rw.setValue(key, 42);
        // The value written through the RW group lands in the backing under the built key and
        // reads back through a read-only group on the same store.
        QCOMPARE(backing.value(expected).toInt(), 42);
        QCOMPARE(Bramo::SettingsGroupRO(&store, group).value(key).toInt(), 42);
    }

    void modifiedFlag()
    {
        QSettings backing(QSettings::IniFormat, QSettings::UserScope, "BRAMO", "FlagTest");
        Bramo::TSettings<QSettings> store(&backing);
        QVERIFY(!store.isModified());
        Bramo::SettingsGroupRW group(&store, "g");
        // Reading does not mark the store modified; only setValue, remove and clear do, and sync
        // resets the flag.
        group.value("a");
        QVERIFY(!store.isModified());
        group.setValue("a", 1);
        QVERIFY(store.isModified());
        store.sync();
        QVERIFY(!store.isModified());
        store.remove("g/a");
        QVERIFY(store.isModified());
        store.sync();
        store.clear();
        QVERIFY(store.isModified());
        QVERIFY(!store.hasKeys());
    }

    void writability()
    {
        QSettings backing(QSettings::IniFormat, QSettings::UserScope, "BRAMO", "WriteTest");
        Bramo::TSettings<QSettings> store(&backing);
        // Writability follows the group's kind, not the backing: the same store gives false
        // through RO and true through RW.
        QVERIFY(!Bramo::SettingsGroupRO(&store, "g").isWritable());
        QVERIFY(Bramo::SettingsGroupRW(&store, "g").isWritable());
    }

    void scopesFollowTheEnvironment()
    {
        const auto& sandbox = TestSupport::Sandbox::current();
        auto user = Platform::openSettings(Platform::Scope::User, "BRAMO", "Harbell");
        user->setValue("LangNo", "ru");
        user->sync();
        // The user scope's file lands below the sandbox's config home, as the organisation folder
        // and then the application name with a .conf suffix.
        QCOMPARE(user->fileName(), sandbox.configHome() + "/BRAMO/Harbell.conf");

        auto machine = Platform::openOrganizationSettings(Platform::Scope::Machine, "BRAMO");
        machine->setValue("DumpType", 2);
        machine->sync();
        QCOMPARE(machine->fileName(), sandbox.machineConfig() + "/BRAMO.conf");

        // The machine-scope organisation key opens with no subkey, but "Harbell" was written only
        // in the user scope, so that subkey does not open on the machine side.
        QVERIFY(Platform::keyOpens(Platform::Scope::Machine, "BRAMO", QString()));
        QVERIFY(!Platform::keyOpens(Platform::Scope::Machine, "BRAMO", "Harbell"));
        quint32 type = 0;
        QVERIFY(Platform::readDword(
            Platform::readValue(Platform::Scope::Machine, "BRAMO", QString(), "DumpType"), &type));
        QCOMPARE(type, 2u);
        // A missing value reads back as an invalid QVariant, which the absent row below shows
        // readDword refuses.
        QVERIFY(!Platform::readValue(Platform::Scope::Machine, "BRAMO", QString(), "Missing").isValid());
    }

    void dwordValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("number");
        QTest::newRow("int") << QVariant(4) << true << 4u;
        QTest::newRow("text") << QVariant("260") << true << 260u;
        // Text is parsed as decimal or as 0x-prefixed hex; words and negative numbers are refused,
        // and out ends as 0 on every refused row.
        QTest::newRow("hex text") << QVariant("0x81104") << true << 0x81104u;
        QTest::newRow("word") << QVariant("full") << false << 0u;
        QTest::newRow("negative") << QVariant(-1) << false << 0u;
        QTest::newRow("absent") << QVariant() << false << 0u;
    }
    void dwordValues()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, ok);
        QFETCH(uint, number);
        quint32 out = 0;
        QCOMPARE(Platform::readDword(value, &out), ok);
        QCOMPARE(out, number);
    }
};

HARBELL_TEST_MAIN(SettingsGroupTest)
#include "settings_group_test.moc"
