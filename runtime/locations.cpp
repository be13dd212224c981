/*
 * Builds each kind's folder list from the shell folders, the maker and product names and the
 * install folder: dirs gives them in search order, find returns the first existing file among
 * them, and writable creates and returns the first. The install folder comes from the registry,
 * else Program Files, else the program's own folder, and is looked up once.
 */
#include "runtime/locations.h"

#include "platform/registry.h"
#include "platform/well_known_folders.h"
#include "runtime/product_identity.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QStandardPaths>

#include <stdexcept>

namespace Locations {

namespace {

using Platform::ShellFolder;

// A registry string the lookup takes: with its terminating zero it must fit the
// 522-byte buffer in at most 521 bytes.
constexpr int maxFolderValueLength = 259;

// An empty shell folder gives an empty result instead of the bare maker name, so callers can tell
// no folder from a relative one.
QString makerFolder(ShellFolder folder)
{
    const QString shell = Platform::shellFolder(folder);
    return shell.isEmpty() ? QString() : joinPath(shell, companyName());
}

QString productFolder(ShellFolder folder)
{
    const QString maker = makerFolder(folder);
    return maker.isEmpty() ? QString() : joinPath(maker, productName());
}

QString registryInstallFolder()
{
    // The 64- and 32-bit views of the machine key are one file here.
    for (const Platform::Scope scope : {Platform::Scope::Machine, Platform::Scope::User}) {
        // Machine is tried before User; the first scope whose key opens decides, even when its
        // value turns out unusable.
        if (!Platform::keyOpens(scope, companyName(), productName()))
            continue;
        const QVariant value =
            Platform::readValue(scope, companyName(), productName(), QStringLiteral("Folder"));
        if (value.type() != QVariant::String)
            return QString();
        // Text after an embedded NUL is dropped, and a value longer than 259 characters counts as
        // absent.
        const QString text = value.toString().section(QChar(0), 0, 0);
        return text.size() <= maxFolderValueLength ? text : QString();
    }
    return QString();
}

QString lookUpInstallFolder()
{
    const QString registered = registryInstallFolder();
    if (!registered.isEmpty())
        return registered;
    // ProgramFilesX86 is empty here and so is skipped; a candidate counts only when it exists.
    for (const ShellFolder folder : {ShellFolder::ProgramFiles, ShellFolder::ProgramFilesX86}) {
        // A missing shell folder would make the candidate a bare name in the working folder.
        const QString maker = makerFolder(folder);
        if (maker.isEmpty())
            continue;
        const QString candidate = joinPath(maker, productName());
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    const QString program = Platform::programFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

} // namespace

QString kindName(Kind kind)
{
    // valueToKey turns the enumerator into its name, as used in the exception messages.
    return QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(kind));
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    // A trailing separator is not doubled: ("/opt/", "x") gives "/opt/x"; an empty folder gives
    // the bare name.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + QDir::separator() + name;
}

QString installFolder()
{
    // Computed on the first call and kept; later registry or file changes are not seen.
    static const QString folder = lookUpInstallFolder();
    return folder;
}

std::vector<QString> dirs(Kind kind)
{
    const ShellFolder pfc = ShellFolder::ProgramFilesCommon;
    // Each list is in search order, and its first entry is the one writable() creates.
    switch (kind) {
    case InstalledData:
    case Textures:
        return {productFolder(pfc), makerFolder(pfc), installFolder()};
    case UserData:
    case UserPresets:
        return {productFolder(ShellFolder::LocalAppData), productFolder(ShellFolder::AppData)};
    case CommonData:
        return {productFolder(ShellFolder::CommonAppData), makerFolder(ShellFolder::CommonAppData),
                installFolder()};
    case CommonDoc:
    case Log:
        return {makerFolder(ShellFolder::CommonDocuments)};
    case Binaries:
        return {installFolder(), joinPath(makerFolder(pfc), QStringLiteral("bin"))};
    case Help:
        return {joinPath(installFolder(), QStringLiteral("Help"))};
    case Config:
        return {};
    case NN:
        return {joinPath(joinPath(makerFolder(pfc), QStringLiteral("ONNX")), QStringLiteral("models"))};
    case Cache:
        // The suffix extends the product folder's own name rather than adding a subfolder:
        // <data>/<maker>/<product>.x64.
        return {productFolder(ShellFolder::LocalAppData) + QStringLiteral(".x64")};
    case Presets: {
        // User presets come first, so a user's copy is found before an installed one of the same
        // name.
        std::vector<QString> folders = dirs(UserPresets);
        for (const QString& folder : dirs(BramoPresets))
            folders.push_back(folder);
        return folders;
    }
    case BramoPresets:
        return {joinPath(installFolder(), QStringLiteral("Presets"))};
    case FramePacks:
        return {makerFolder(ShellFolder::CommonDocuments), makerFolder(pfc),
                makerFolder(ShellFolder::CommonAppData), installFolder()};
    case BramoActions:
        return {joinPath(installFolder(), QStringLiteral("Presets/Actions"))};
    case UserActions:
        return {joinPath(productFolder(ShellFolder::LocalAppData), QStringLiteral("Actions")),
                joinPath(productFolder(ShellFolder::AppData), QStringLiteral("Actions"))};
    case Plugins:
        return {joinPath(installFolder(), QStringLiteral("plugins"))};
    case ColorProfiles:
        return {Platform::colorProfilesFolder()};
    case UserDesktop:
        return {QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)};
    case UserDocuments:
        return {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    case UserDownloads:
        return {QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)};
    }
    throw std::runtime_error("Unexpected Location::dirs() parameter: " + kindName(kind).toStdString());
}

QString find(Kind kind, const QString& name)
{
    // The first folder holding `name` wins; for InstalledData the product folder is checked before
    // the maker folder and the install folder.
    for (const QString& folder : dirs(kind)) {
        const QString path = joinPath(folder, name);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QString writable(Kind kind)
{
    // These kinds are read-only; asking for a writable one is a programming error.
    if (kind == InstalledData || kind == Binaries)
        throw std::logic_error("Locations::writable(" + kindName(kind).toStdString()
                               + ") called; it's RO");
    const std::vector<QString> folders = dirs(kind);
    // Config lists no folders, so it has no writable folder and gets an empty string.
    if (folders.empty())
        return QString();
    const QString& folder = folders.front();
    // An empty entry names no folder; creating it would mean the working folder.
    if (!folder.isEmpty() && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

} // namespace Locations
