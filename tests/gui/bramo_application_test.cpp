// Each case builds its own application object, so ctest runs each in a process of its own.
#include "gui/bramo_application.h"
#include "gui/ui_scale.h"
#include "platform/registry.h"
#include "tests/support/test_main.h"
#include "tests/support/tmpfs_mount.h"

#include <cmath>

namespace {

char programName[] = "bramo_application_test";
char* arguments[] = {programName, nullptr};

// Writes one user-scope value and syncs it straight away, so an application object built
// afterwards reads it.
void storeUserValue(const QString& key, const QVariant& value)
{
    auto settings = Platform::openSettings(Platform::Scope::User, "BRAMO", "Harbell");
    settings->setValue(key, value);
    settings->sync();
}

// Reads the value back through a settings object of its own, which is how the checks see what the
// application stored.
QVariant userValue(const QString& key)
{
    return Platform::openSettings(Platform::Scope::User, "BRAMO", "Harbell")->value(key);
}

// Removes the stored language so the application has to pick one from the environment.
void removeUserValue(const QString& key)
{
    auto settings = Platform::openSettings(Platform::Scope::User, "BRAMO", "Harbell");
    settings->remove(key);
    settings->sync();
}

// A text of Qt's own layer, in whatever language that layer holds.
QString qtCancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

// The messages of the process while it lives.
class MessageLog
{
public:
    // Installs record in place of the current handler and puts the old one back on destruction.
    // lines is static because a message handler is a plain function with no object, so every
    // MessageLog shares one list and the list is never cleared. Only warnings are kept, and
    // nothing is passed on to the previous handler.
    MessageLog() { previous = qInstallMessageHandler(record); }
    ~MessageLog() { qInstallMessageHandler(previous); }
    QStringList warnings() const { return lines; }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            lines.append(text);
    }
    static inline QStringList lines;
    QtMessageHandler previous;
};

} // namespace

class BramoApplicationTest : public QObject
{
    Q_OBJECT

    int argc = 1;

private slots:
    // The stored digit "4" must load Russian and be stored back as the code "ru"; switching to
    // "ru" again changes nothing.
    void legacyLanguageDigit()
    {
        storeUserValue("LangNo", "4");
        BramoApplication app(argc, arguments);
        QCOMPARE(app.currentLanguageCode(), QString("ru"));
        QCOMPARE(userValue("LangNo").toString(), QString("ru"));
        QCOMPARE(qtCancel(), QString::fromUtf8("Отмена"));

        QSignalSpy changed(&app, &BramoApplication::languageChanged);
        app.switchLanguage("ru");
        QCOMPARE(changed.count(), 0);
        // The raw code differs from the loaded one, so Russian is loaded again.
        app.switchLanguage("4");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QString("ru"));
    }

    // Each row gives the code passed to switchLanguage, the language the test expects to be
    // loaded, and Qt's Cancel text in that language. "sp" stands for Spanish, digits pick
    // languages ("1" is German, and "9" falls back to English), and matching is case sensitive.
    void languageCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("sp is Spanish") << "sp" << "es" << "Cancelar";
        QTest::newRow("zh is not supported") << "zh" << "en" << "Cancel";
        QTest::newRow("German") << "de" << "de" << "Abbrechen";
        QTest::newRow("digit 1") << "1" << "de" << "Abbrechen";
        QTest::newRow("digit 9") << "9" << "en" << "Cancel";
        QTest::newRow("upper case is not in the list") << "DE" << "en" << "Cancel";
    }
    void languageCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, loaded);
        QFETCH(QString, cancel);
        // Russian is stored first, so every row, the English ones included, is a change that emits
        // exactly once.
        storeUserValue("LangNo", "ru");
        BramoApplication app(argc, arguments);
        QSignalSpy changed(&app, &BramoApplication::languageChanged);
        app.switchLanguage(code);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), loaded);
        QCOMPARE(app.currentLanguageCode(), loaded);
        QCOMPARE(userValue("LangNo").toString(), loaded);
        QCOMPARE(qtCancel(), cancel);
    }

    // "e" is accepted as a code even though no translation file exists for it. The test expects
    // the signal and the stored value to carry "e", Qt's text to stay English, and one warning for
    // each of the three files that failed to load.
    void codeInsideTheListWithoutFiles()
    {
        qputenv("BRAMO_LOG_RULES", "lib.kernel=warning");
        storeUserValue("LangNo", "de");
        BramoApplication app(argc, arguments);
        // Built after the application object, so warnings raised while the application was being
        // built are not recorded.
        const MessageLog log;
        QSignalSpy changed(&app, &BramoApplication::languageChanged);
        app.switchLanguage("e");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QString("e"));
        QCOMPARE(userValue("LangNo").toString(), QString("e"));
        QCOMPARE(qtCancel(), QString("Cancel"));
        QCOMPARE(log.warnings(),
                 QStringList({"Error loading translation: qt_e.qm",
                              "Error loading translation: :/translate/Translations/bramolib_e.qm",
                              "Error loading translation: :/translate/Translations/harbell_e.qm"}));
    }

    // A machine-scope ForceLang of "DE" beats both the stored Russian and every later switch. Each
    // switch still emits, but it reports and stores "de". Upper case is accepted here, although
    // switchLanguage("DE") falls back to English.
    void forcedLanguage()
    {
        auto machine = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Harbell");
        machine->setValue("ForceLang", "DE");
        machine->sync();
        storeUserValue("LangNo", "ru");
        BramoApplication app(argc, arguments);
        QCOMPARE(app.currentLanguageCode(), QString("de"));
        QSignalSpy changed(&app, &BramoApplication::languageChanged);
        app.switchLanguage("ru");
        app.switchLanguage("en");
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), QString("de"));
        QCOMPARE(userValue("LangNo").toString(), QString("de"));
        QCOMPARE(qtCancel(), QString("Abbrechen"));
    }

    // The four columns follow LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order. The first
    // usable value wins: "C" and values shorter than a language_COUNTRY pair are skipped, LANGUAGE
    // counts up to its colon, and the case and the underscore must match. An unsupported language
    // such as ja is reported by systemLanguage, yet the application loads English.
    void languageFromTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("nothing set") << QStringList({"", "", "", ""}) << "en" << "en";
        QTest::newRow("LANG") << QStringList({"", "", "", "ru_RU.UTF-8"}) << "ru" << "ru";
        QTest::newRow("LANGUAGE first") << QStringList({"de_DE:en", "", "", "ru_RU.UTF-8"}) << "de" << "de";
        QTest::newRow("C skipped") << QStringList({"", "C", "fr_FR", "ru_RU"}) << "fr" << "fr";
        QTest::newRow("too short skipped") << QStringList({"ru", "", "", "es_ES"}) << "es" << "es";
        QTest::newRow("wrong case") << QStringList({"", "", "", "RU_ru"}) << "en" << "en";
        QTest::newRow("dash") << QStringList({"", "", "", "ru-RU"}) << "en" << "en";
        QTest::newRow("unsupported") << QStringList({"", "", "", "ja_JP.UTF-8"}) << "ja" << "en";
    }
    void languageFromTheEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, system);
        QFETCH(QString, loaded);
        const char* const names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
        for (int i = 0; i < 4; ++i) {
            // Empty entries are unset, not set to empty, so the variable is absent altogether.
            if (environment.at(i).isEmpty())
                qunsetenv(names[i]);
            else
                qputenv(names[i], environment.at(i).toUtf8());
        }
        removeUserValue("LangNo");
        QCOMPARE(systemLanguage(), system);
        BramoApplication app(argc, arguments);
        QCOMPARE(app.currentLanguageCode(), loaded);
    }

    // After the first networkReady the test waits another 50 ms to catch any second emission,
    // since the signal must come exactly once.
    void networkReadyOnce()
    {
        BramoApplication app(argc, arguments);
        QSignalSpy ready(&app, &BramoApplication::networkReady);
        QVERIFY(ready.wait(10000));
        QTest::qWait(50);
        QCOMPARE(ready.count(), 1);
        QVERIFY(app.isNetworkReady());
    }

    void noInternetMeansNoWarmUp()
    {
        storeUserValue("NoInternet", true);
        BramoApplication app(argc, arguments);
        QSignalSpy ready(&app, &BramoApplication::networkReady);
        // With NoInternet stored, no networkReady may arrive within half a second.
        QVERIFY(!ready.wait(500));
        QVERIFY(!app.isNetworkReady());
    }

    void styleScaleSignal()
    {
        BramoApplication app(argc, arguments);
        QSignalSpy changed(&app, &BramoApplication::styleScaleChanged);
        // Setting the current scale again must not emit; 1.5 is a change and emits once.
        app.setStyleScale(app.currentStyleScale());
        QCOMPARE(changed.count(), 0);
        app.setStyleScale(1.5);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDouble(), 1.5);
        app.setStyleScale(std::nan(""));
        app.setStyleScale(std::nan(""));
        // Both NaN calls must emit. That is what an equality test gives, since NaN is unequal to
        // every value, itself included.
        QCOMPARE(changed.count(), 3);
    }

    void quitEmitsQuittingFirst()
    {
        BramoApplication app(argc, arguments);
        bool loopRunningAtQuitting = false;
        connect(&app, &BramoApplication::quitting, [&] {
            // loopLevel is above zero only while exec's event loop runs, so quitting has to arrive
            // before that loop ends.
            loopRunningAtQuitting = QThread::currentThread()->loopLevel() > 0;
        });
        // The zero-delay timer runs quit once exec has started its loop; a direct call would come
        // before any loop exists.
        QTimer::singleShot(0, &app, &BramoApplication::quit);
        QCOMPARE(app.exec(), 0);
        QVERIFY(loopRunningAtQuitting);
    }

    void settingsGroupsAtTheTop()
    {
        BramoApplication app(argc, arguments);
        app.settingsGroup("").setValue("Style", "ModernMidShadow");
        // "", "/" and "//" must all name the top level, so a key written under one is read under
        // another.
        QCOMPARE(app.settingsGroup("/").value("Style").toString(), QString("ModernMidShadow"));
        app.settingsGroup("View").setValue("Style", "x");
        app.settingsGroup("").setValue("Probe", 1);
        // A value set under the View group is seen from the top level as View/Style.
        QCOMPARE(app.settingsGroup("//").value("View/Style").toString(), QString("x"));
    }

    void storedScale_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("isDefault");
        // The offscreen screen bounds the scale at 1 from above only.
        QTest::newRow("valid") << QVariant("0.75") << false;
        QTest::newRow("not a number") << QVariant("nan") << true;
        QTest::newRow("infinite") << QVariant("inf") << true;
        QTest::newRow("negative") << QVariant("-2") << true;
        QTest::newRow("zero") << QVariant("0") << true;
        QTest::newRow("text") << QVariant("big") << true;
    }
    void storedScale()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, isDefault);
        storeUserValue("UIScale", stored);
        BramoApplication app(argc, arguments);
        const double scale = app.currentStyleScale();
        QVERIFY(std::isfinite(scale));
        // For the valid row, "0.75" converts to 0.75 and must be used as it is; every other row
        // must give the default scale.
        QCOMPARE(scale, isDefault ? Bramo::Style::defaultScale() : stored.toDouble());
    }

    // Run by ctest in a mount namespace of its own: the full disk ends with the process.
    void settingsThatCannotBeWritten()
    {
        // The settings file sits in this folder, as the check on settingsFile() confirms below.
        const QString folder = TestSupport::Sandbox::current().configHome() + "/BRAMO";
        // A small tmpfs is mounted over the folder so it can be filled up; the test is skipped
        // when mounting fails.
        const TestSupport::TmpfsMount disk(folder, 16 * 1024);
        if (!disk.mounted())
            QSKIP("no tmpfs can be mounted here");
        BramoApplication app(argc, arguments);
        app.switchLanguage("ru");
        QVERIFY(app.saveSettings());
        const QString file = folder + "/Harbell.conf";
        QCOMPARE(app.settingsFile(), file);
        QVERIFY(TestSupport::readFile(file).contains("LangNo=ru"));

        QFile fill(folder + "/fill");
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4096-byte blocks until a write comes up short or a flush fails, which leaves the
        // disk full.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
        fill.close();
        app.switchLanguage("en");
        // With no room left, saveSettings must report failure.
        QVERIFY(!app.saveSettings());
        // The file as it was, not emptied.
        QVERIFY(TestSupport::readFile(file).contains("LangNo=ru"));
    }

    void commandLineCopied()
    {
        BramoApplication app(argc, arguments);
        const QStringList copy = app.commandLine();
        QVERIFY(!copy.isEmpty());
        QVERIFY(copy.first().endsWith("bramo_application_test"));
        // The argument list holds only the program name, yet the copy ends with this case's name,
        // so commandLine holds the process's own command line, which ctest starts with that name.
        QCOMPARE(copy.last(), QString("commandLineCopied"));
        QCOMPARE(QCoreApplication::organizationName(), QString("BRAMO"));
        QCOMPARE(QCoreApplication::applicationName(), QString("Harbell"));
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    }
};

HARBELL_TEST_MAIN_NOAPP(BramoApplicationTest)
#include "bramo_application_test.moc"
