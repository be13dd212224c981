/*
 * Scopes the keys of a shared ISettings store under a group name. Each key is the group's prefix
 * followed by the key with its end slashes stripped, and reads and writes pass straight to the
 * store. The read-only group never reports itself writable; the writable one defers to the store.
 */
#include "runtime/settings_group.h"

namespace Bramo {

QString stripSlashes(const QString& text)
{
    int begin = 0;
    int end = text.size();
    // Example: "//a/b/" becomes "a/b". A text made only of slashes gives an empty string, because
    // begin reaches end.
    while (begin < end && text.at(begin) == QLatin1Char('/'))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char('/'))
        --end;
    return text.mid(begin, end - begin);
}

SettingsGroupRO::SettingsGroupRO(ISettings* store, const QString& name)
    : settings(store), group(stripSlashes(name)),
      prefix(group.isEmpty() ? QString() : group + QLatin1Char('/'))
{
}

bool SettingsGroupRO::isWritable() const
{
    return false;
}

QString SettingsGroupRO::key(const QString& name) const
{
    return prefix + stripSlashes(name);
}

QVariant SettingsGroupRO::value(const QString& name, const QVariant& defaultValue) const
{
    return settings->value(key(name), defaultValue);
}

SettingsGroupRW::SettingsGroupRW(ISettings* store, const QString& name)
    : SettingsGroupRO(store, name)
{
}

bool SettingsGroupRW::isWritable() const
{
    return settings->isWritable();
}

void SettingsGroupRW::setValue(const QString& name, const QVariant& value)
{
    settings->setValue(key(name), value);
}

} // namespace Bramo
