// Each case builds its own application object, so ctest runs each in a process of its own.
#include "gui/bramo_application.h"
#include "gui/ui_scale.h"
#include "platform/registry.h"
#include "tests/support/test_main.h"

#include <cmath>

namespace {

char programName[] = "bramo_application_test";
char* arguments[] = {programName, nullptr};

void storeUserValue(const QString& key, const QVariant& value)
{
    auto settings = Platform::openSettings(Platform::Scope::User, "BRAMO", "Harbell");
    settings->setValue(key, value);
    settings->sync();
}

QVariant userValue(const QString& key)
{
    return Platform::openSettings(Platform::Scope::User, "BRAMO", "Harbell")->value(key);
}

} // namespace

class BramoApplicationTest : public QObject
{
    Q_OBJECT

    int argc = 1;

private slots:
    void legacyLanguageDigit()
    {
        storeUserValue("LangNo", "4");
        BramoApplication app(argc, arguments);
        QCOMPARE(app.currentLanguageCode(), QString("ru"));
        QCOMPARE(userValue("LangNo").toString(), QString("ru"));
    }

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
        QVERIFY(!ready.wait(500));
        QVERIFY(!app.isNetworkReady());
    }

    void styleScaleSignal()
    {
        BramoApplication app(argc, arguments);
        QSignalSpy changed(&app, &BramoApplication::styleScaleChanged);
        app.setStyleScale(app.currentStyleScale());
        QCOMPARE(changed.count(), 0);
        app.setStyleScale(1.5);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDouble(), 1.5);
        app.setStyleScale(std::nan(""));
        app.setStyleScale(std::nan(""));
        QCOMPARE(changed.count(), 3);
    }

    void quitEmitsQuittingFirst()
    {
        BramoApplication app(argc, arguments);
        bool loopRunningAtQuitting = false;
        connect(&app, &BramoApplication::quitting, [&] {
            loopRunningAtQuitting = QThread::currentThread()->loopLevel() > 0;
        });
        QTimer::singleShot(0, &app, &BramoApplication::quit);
        QCOMPARE(app.exec(), 0);
        QVERIFY(loopRunningAtQuitting);
    }

    void settingsGroupsAtTheTop()
    {
        BramoApplication app(argc, arguments);
        app.settingsGroup("").setValue("Style", "ModernMidShadow");
        QCOMPARE(app.settingsGroup("/").value("Style").toString(), QString("ModernMidShadow"));
        app.settingsGroup("View").setValue("Style", "x");
        app.settingsGroup("").setValue("Probe", 1);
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
        QCOMPARE(scale, isDefault ? Bramo::Style::defaultScale() : stored.toDouble());
    }

    void commandLineCopied()
    {
        BramoApplication app(argc, arguments);
        const QStringList copy = app.commandLine();
        QVERIFY(!copy.isEmpty());
        QVERIFY(copy.first().endsWith("bramo_application_test"));
        QCOMPARE(copy.last(), QString("commandLineCopied"));
        QCOMPARE(QCoreApplication::organizationName(), QString("BRAMO"));
        QCOMPARE(QCoreApplication::applicationName(), QString("Harbell"));
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    }
};

HARBELL_TEST_MAIN_NOAPP(BramoApplicationTest)
#include "bramo_application_test.moc"
