/*
 * Sets up and tears down the program's application object, and serves its settings and UI scale.
 * The constructor runs in a fixed order: log rules, logger, resources, translators, language,
 * window placement, names and icon, command line, a TLS warm-up on a pool thread, then the style
 * at its stored scale. The destructor syncs the settings and removes translators and resources in
 * reverse order. settingsGroup roots each group under settingsRoot, and quit announces itself
 * through quitting before the event loop ends.
 */
#include "gui/bramo_application.h"

#include "gui/app_icon.h"
#include "gui/placement_keeper.h"
#include "gui/platform_start_watch.h"
#include "gui/resource_bundles.h"
#include "gui/tls_warm_up.h"
#include "gui/ui_scale.h"
#include "platform/command_line.h"
#include "platform/registry.h"
#include "runtime/logger.h"
#include "runtime/product_identity.h"
#include "styles/style_factory.h"

#include <QNetworkReply>
#include <QtConcurrent>

#include <cmath>

namespace {

// A stored scale that is not a finite number above 0 counts as absent.
double storedScale(const QVariant& value, double fallback)
{
    // Text such as "abc", zero, a negative number or infinity all give the fallback.
    bool ok = false;
    const double scale = value.toDouble(&ok);
    return ok && std::isfinite(scale) && scale > 0 ? scale : fallback;
}

} // namespace

// watchPlatformStart runs in the base's argument list, before QApplication is built, and
// endPlatformStartWatch runs just after.
BramoApplication::BramoApplication(int& argc, char** argv)
    : QApplication(Bramo::GUI::watchPlatformStart(argc), argv),
      settings(Platform::openSettings(Platform::Scope::User, companyName(), productName())),
      settingsStore(settings.get())
{
    Bramo::GUI::endPlatformStartWatch();
    // The rules decide for its first lines too, before the logger takes over, in
    // a program whose entry has not put them in force yet.
    initLogRules();
    qCDebug(lcKernel) << "BramoApplication ctor " << productVersion();

    qCDebug(lcKernel) << "BramoApplication ctor: init logger\n";
    initLogger();
    qCDebug(lcKernel) << "BramoApplication ctor: logger done\n";

    qCDebug(lcKernel) << "BramoApplication ctor: init qrc\n";
    registerSharedResources();
    registerFrameworkTranslations();
    qCDebug(lcKernel) << "BramoApplication ctor: qrc done\n";

    qCDebug(lcKernel) << "BramoApplication ctor: init translations\n";
    // Qt asks the last installed translator first, so the application's own texts win over the
    // library's and Qt's.
    QCoreApplication::installTranslator(&qtTranslator);
    QCoreApplication::installTranslator(&libTranslator);
    QCoreApplication::installTranslator(&appTranslator);
    qCDebug(lcKernel) << "BramoApplication ctor: translations done\n";

    qCDebug(lcKernel) << "BramoApplication ctor: set lang\n";
    applyForcedLanguage();
    QString code = settings->value(QStringLiteral("LangNo"), QString()).toString();
    if (code.isEmpty())
        code = systemLanguage();
    switchLanguage(code);
    qCDebug(lcKernel) << "BramoApplication ctor: lang done\n";

    // Every window opens where the program puts it, whatever the window manager reports first.
    installEventFilter(new Bramo::GUI::PlacementKeeper(this));

    QCoreApplication::setOrganizationName(companyName());
    QCoreApplication::setOrganizationDomain(companyDomain());
    QCoreApplication::setApplicationName(productName());
    // Closing the last window leaves the program running; quit ends it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    appIcon = loadAppIcon();
    QGuiApplication::setWindowIcon(appIcon);
    qCDebug(lcKernel) << "BramoApplication ctor: icon done\n";

    // This is read before the warm-up below, which is skipped when it is set, so OnNetInit is then
    // never reached through the watcher.
    noInternet = settingsStore.value(QStringLiteral("NoInternet"), false).toBool();

    if (!Platform::processArguments(&arguments))
        qCCritical(lcKernel) << "CommandLineToArgvW failed";
    qCDebug(lcKernel) << "BramoApplication ctor: params done\n";

    qCDebug(lcKernel) << "BramoApplication ctor: async ssl\n";
    // Queued, so OnNetInit runs from the event loop after the warm-up ends, never inside this
    // constructor.
    connect(&tlsWarmUpWatcher, &QFutureWatcher<void>::finished, this, &BramoApplication::OnNetInit,
            Qt::QueuedConnection);
    if (!noInternet)
        tlsWarmUpWatcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), warmUpTls));

    // Direct, so the policy runs while sslErrors is being emitted, and what it decides reaches the
    // reply before the reply goes on.
    connect(&networkManager, &QNetworkAccessManager::sslErrors, &networkManager, applySslErrorPolicy,
            Qt::DirectConnection);
    qCDebug(lcKernel) << "BramoApplication ctor: done\n";

    const QString styleName = settingsGroup(QString()).value(QStringLiteral("Style")).toString();
    QStyle* style = Bramo::Style::createStyle(Bramo::Style::resolveStyleName(styleName));
    // A missing or unusable "UIScale" falls back to the style's default scale.
    const double scale = storedScale(settingsGroup(QString()).value(QStringLiteral("UIScale")),
                                     Bramo::Style::defaultScale());
    Bramo::Style::applyStyle(style, scale);
}

BramoApplication::~BramoApplication()
{
    qCDebug(lcKernel) << "BramoApplication dtor.0\n";
    QCoreApplication::removeTranslator(&appTranslator);
    QCoreApplication::removeTranslator(&libTranslator);
    QCoreApplication::removeTranslator(&qtTranslator);
    settings->sync();
    unregisterFrameworkTranslations();
    unregisterSharedResources();
    qCDebug(lcKernel) << "BramoApplication dtor.+\n";
    // A pool thread may still be warming up TLS; it touches no member.
    tlsWarmUpWatcher.disconnect(this);
}

BramoApplication* BramoApplication::instance()
{
    // Null when no application object exists or when it is not of this class.
    return qobject_cast<BramoApplication*>(QCoreApplication::instance());
}

Bramo::SettingsGroupRW BramoApplication::settingsGroup(const QString& name)
{
    // With root "A", name "B" gives "A/B" and an empty name gives "A"; with no root, the name
    // stands alone.
    QString group;
    if (!settingsRoot.isEmpty() && !name.isEmpty())
        group = settingsRoot + QLatin1Char('/') + name;
    else if (settingsRoot.isEmpty())
        group = name;
    else
        group = settingsRoot;
    return Bramo::SettingsGroupRW(&settingsStore, group);
}

bool BramoApplication::saveSettings()
{
    settingsStore.sync();
    // True only when the sync leaves the store without an error status.
    return settingsStore.status() == QSettings::NoError;
}

void BramoApplication::setStyleScale(double scale)
{
    // Unordered: a NaN on either side counts as a change.
    if (!(scale == styleScale)) {
        styleScale = scale;
        emit styleScaleChanged(scale);
    }
}

void BramoApplication::quit()
{
    // Directly connected listeners of quitting run before the event loop is told to exit.
    emit quitting();
    QCoreApplication::quit();
}
