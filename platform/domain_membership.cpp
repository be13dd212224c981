/*
 * Decides domain membership from two configuration files. SSSD counts when any domain/ section has
 * id_provider ad or ipa; Samba counts when [global] has security ads or domain. forEachSetting
 * parses each text as INI and passes every lower-cased section, key and value to a lambda that
 * only sets a flag. A file that cannot be read is parsed as empty text and joins nothing.
 */
#include "platform/domain_membership.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace Platform {

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Key-value lines of an INI text by section, lower-cased, comments dropped.
template <typename Visit>
void forEachSetting(const QString& text, Visit visit)
{
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Whatever follows the first # or ; is dropped, so a value containing either character is
        // cut there.
        line = line.section(QLatin1Char('#'), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Lower-casing lets "[Domain/X]" match "domain/" and "[GLOBAL]" match "global".
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // Skips lines without '=' and lines like "=x" whose key would be empty.
        if (equals <= 0)
            continue;
        visit(section, line.left(equals).trimmed().toLower(),
              line.mid(equals + 1).trimmed().toLower());
    }
}

} // namespace

bool sssdConfigJoinsDomain(const QString& sssdConf)
{
    // A realm joined through realmd or sssd has a domain section with a directory provider.
    bool joined = false;
    forEachSetting(sssdConf, [&](const QString& section, const QString& key, const QString& value) {
        if (section.startsWith(QLatin1String("domain/")) && key == QLatin1String("id_provider")
            && (value == QLatin1String("ad") || value == QLatin1String("ipa")))
            joined = true;
    });
    return joined;
}

bool sambaConfigJoinsDomain(const QString& smbConf)
{
    bool joined = false;
    forEachSetting(smbConf, [&](const QString& section, const QString& key, const QString& value) {
        if (section == QLatin1String("global") && key == QLatin1String("security")
            && (value == QLatin1String("ads") || value == QLatin1String("domain")))
            joined = true;
    });
    return joined;
}

bool isJoinedToDomain()
{
    return sssdConfigJoinsDomain(readText(QStringLiteral("/etc/sssd/sssd.conf")))
           || sambaConfigJoinsDomain(readText(QStringLiteral("/etc/samba/smb.conf")));
}

} // namespace Platform
