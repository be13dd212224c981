// The framework's view of a settings store, so framework code does not depend on
// QSettings directly, and its one implementation with a modified flag.
#pragma once

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace Bramo {

// The store interface the framework codes against, with methods named as QSettings names them, so
// that TSettings can forward each one.
class ISettings
{
public:
    virtual ~ISettings() = default;
    virtual void clear() = 0;
    virtual void sync() = 0;
    virtual QSettings::Status status() const = 0;
    virtual bool isWritable() const = 0;
    virtual QString group() const = 0;
    virtual bool hasKeys() const = 0;
    virtual QStringList allKeys() const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    // Callers going through ISettings get this empty default. TSettings's override declares none,
    // so a call made on a TSettings object directly must pass both arguments.
    virtual QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const = 0;
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;
};

// Adapts any type with QSettings's method names to ISettings. It forwards each call and keeps a
// flag recording whether a change was made since the last sync.
template <typename Store>
class TSettings : public ISettings
{
public:
    // `store` is not owned and must outlive this object.
    explicit TSettings(Store* store) : settings(store) {}

    void clear() override
    {
        // The flag is set before the call is passed on, and it is set even when nothing changes,
        // such as when clear() runs on an empty store or remove() names an absent key.
        modified = true;
        settings->clear();
    }
    void sync() override
    {
        settings->sync();
        // Cleared once the store's sync returns, whatever status() then reports.
        modified = false;
    }
    QSettings::Status status() const override { return settings->status(); }
    bool isWritable() const override { return settings->isWritable(); }
    QString group() const override { return settings->group(); }
    // Builds the whole key list just to test for emptiness.
    bool hasKeys() const override { return !allKeys().isEmpty(); }
    QStringList allKeys() const override { return settings->allKeys(); }
    void setValue(const QString& key, const QVariant& value) override
    {
        modified = true;
        settings->setValue(key, value);
    }
    QVariant value(const QString& key, const QVariant& defaultValue) const override
    {
        return settings->value(key, defaultValue);
    }
    void remove(const QString& key) override
    {
        modified = true;
        settings->remove(key);
    }
    bool contains(const QString& key) const override { return settings->contains(key); }

    // True after any clear, setValue or remove made since construction or the last sync.
    bool isModified() const { return modified; }

private:
    bool modified = false;
    Store* settings;
};

} // namespace Bramo
