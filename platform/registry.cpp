/*
 * Maps registry-style reads onto QSettings INI files under the XDG config folders. openSettings
 * first points Qt at the folders the environment currently names and then opens, so it picks up
 * Qt's fallback from the user scope to the machine scope. keyOpens and readValue build the file
 * path themselves and open it directly as INI, so a read sees one scope only. readDword turns a
 * stored value into a 32-bit number.
 */
#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>

namespace Platform {

namespace {

QString environmentFolder(const char* name, const QString& fallback)
{
    // A variable that is set but empty counts as unset.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// Qt 5 reads the system scope only from its build-time folder; point both scopes at
// the XDG folders again before each open so relocated environments are honoured.
void applySettingsPaths()
{
    // setPath only affects QSettings objects made afterwards, which is why openSettings calls this
    // before every construction.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder(Scope::User));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       settingsFolder(Scope::Machine));
}

QSettings::Scope qtScope(Scope scope)
{
    return scope == Scope::User ? QSettings::UserScope : QSettings::SystemScope;
}

// Qt's own file naming: "<org>/<app>.conf", or "<org>.conf" for the maker's key itself.
QString settingsFile(Scope scope, const QString& organization, const QString& application)
{
    const QString folder = settingsFolder(scope) + QLatin1Char('/');
    // For example, the organization "BRAMO" with an empty application gives "<folder>/BRAMO.conf";
    // with the application "Services" it gives "<folder>/BRAMO/Services.conf".
    if (application.isEmpty())
        return folder + organization + QStringLiteral(".conf");
    return folder + organization + QLatin1Char('/') + application + QStringLiteral(".conf");
}

} // namespace

QString settingsFolder(Scope scope)
{
    if (scope == Scope::User)
        return environmentFolder("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    const QString dirs = environmentFolder("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    // Only the first entry of the colon list counts. "/opt/a:/etc/xdg" gives "/opt/a", while
    // ":/etc/xdg" has an empty first entry and falls back to "/etc/xdg".
    const QString first = dirs.section(QLatin1Char(':'), 0, 0);
    return first.isEmpty() ? QStringLiteral("/etc/xdg") : first;
}

std::unique_ptr<QSettings> openSettings(Scope scope, const QString& organization,
                                        const QString& application)
{
    applySettingsPaths();
    return std::make_unique<QSettings>(QSettings::NativeFormat, qtScope(scope), organization,
                                       application);
}

std::unique_ptr<QSettings> openOrganizationSettings(Scope scope, const QString& organization)
{
    return openSettings(scope, organization, QString());
}

bool keyOpens(Scope scope, const QString& organization, const QString& application)
{
    return QFileInfo(settingsFile(scope, organization, application)).isFile();
}

QVariant readValue(Scope scope, const QString& organization, const QString& application,
                   const QString& name)
{
    // If the file is missing, the result is an invalid QVariant rather than a default value.
    if (!keyOpens(scope, organization, application))
        return {};
    // Direct reads see one key only, never the other scope.
    QSettings file(settingsFile(scope, organization, application), QSettings::IniFormat);
    return file.value(name);
}

bool readDword(const QVariant& value, quint32* out)
{
    if (!value.isValid())
        return false;
    bool ok = false;
    quint32 number = 0;
    if (value.type() == QVariant::String) {
        const QString text = value.toString().trimmed();
        // Base 0 follows the C prefixes: "0x10" gives 16, "010" gives 8, and "42" gives 42.
        number = text.toUInt(&ok, 0);
    } else {
        const qlonglong wide = value.toLongLong(&ok);
        // Values outside the 32-bit unsigned range are rejected, so -1 and 4294967296 both fail.
        ok = ok && wide >= 0 && wide <= 0xFFFFFFFFLL;
        number = static_cast<quint32>(wide);
    }
    // out may be null, in which case only whether the value is valid is reported.
    if (ok && out)
        *out = number;
    return ok;
}

} // namespace Platform
