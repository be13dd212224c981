// A settings group: a key prefix over a settings store, copied by value.
#pragma once

#include "runtime/settings_store.h"

namespace Bramo {

// `text` without the '/' characters at its two ends; inner slashes stay.
QString stripSlashes(const QString& text);

class SettingsGroupRO
{
public:
    SettingsGroupRO(ISettings* store, const QString& name);
    virtual ~SettingsGroupRO() = default;
    SettingsGroupRO(const SettingsGroupRO&) = default;
    SettingsGroupRO& operator=(const SettingsGroupRO&) = default;

    virtual bool isWritable() const;

    QString key(const QString& name) const;
    QVariant value(const QString& name, const QVariant& defaultValue = QVariant()) const;
    QString groupName() const { return group; }

protected:
    ISettings* settings;
    QString group;
    QString prefix;
};

class SettingsGroupRW : public SettingsGroupRO
{
public:
    SettingsGroupRW(ISettings* store, const QString& name);

    bool isWritable() const override;
    void setValue(const QString& name, const QVariant& value);
};

} // namespace Bramo
