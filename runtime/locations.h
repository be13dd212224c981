// The framework's table of well-known folders: for each kind of data an ordered
// list of candidate folders, a lookup of a file in them and the folder to write into.
#pragma once

#include <QObject>
#include <QString>

#include <vector>

namespace Locations {

Q_NAMESPACE

// The enumerators' names are also the kinds' display names.
enum Kind {
    InstalledData,
    UserData,
    CommonData,
    CommonDoc,
    Log,
    Binaries,
    Help,
    Config,
    NN,
    Cache,
    Textures,
    Presets,
    UserPresets,
    BramoPresets,
    FramePacks,
    BramoActions,
    UserActions,
    Plugins,
    ColorProfiles,
    UserDesktop,
    UserDocuments,
    UserDownloads,
};
Q_ENUM_NS(Kind)

// Empty for a value outside the enumeration.
QString kindName(Kind kind);

// The candidate folders in order; empty base folders stay in as empty entries.
// Throws std::runtime_error for a value outside the enumeration.
std::vector<QString> dirs(Kind kind);

// The first candidate folder holding `name`, joined with it; empty when none does.
QString find(Kind kind, const QString& name);

// The first candidate folder, created with its parents when missing; empty for a
// kind without folders. Throws std::logic_error for InstalledData and Binaries.
QString writable(Kind kind);

// The product's install folder, looked up once per process.
QString installFolder();

// `name` below `folder`; an empty folder gives the name alone.
QString joinPath(const QString& folder, const QString& name);

} // namespace Locations
