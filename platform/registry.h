// Stands in for the Windows registry: HKCU and HKLM keys become QSettings INI
// files in $XDG_CONFIG_HOME and the first folder of $XDG_CONFIG_DIRS.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

namespace Platform {

enum class Scope { User, Machine };

// The folder that holds each scope's files, read from the environment on every call.
QString settingsFolder(Scope scope);

// The settings of `application` below the maker `organization` ("BRAMO").
// Fallback from the user to the machine scope is Qt's default and stays on.
std::unique_ptr<QSettings> openSettings(Scope scope, const QString& organization,
                                        const QString& application);

// Values that sit directly below the maker's key (HKLM\SOFTWARE\BRAMO): "<org>.conf".
std::unique_ptr<QSettings> openOrganizationSettings(Scope scope, const QString& organization);

// Direct reads, as code that opens a registry key itself does: a key opens when its
// file exists, and a value is absent unless stored. An empty application names the
// maker's own key.
bool keyOpens(Scope scope, const QString& organization, const QString& application);
QVariant readValue(Scope scope, const QString& organization, const QString& application,
                   const QString& name);

// A stored value as a 32-bit number (REG_DWORD); numbers read back as text, so
// text that holds a decimal or 0x-prefixed number counts too.
bool readDword(const QVariant& value, quint32* out);

} // namespace Platform
