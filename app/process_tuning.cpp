#include "app/process_tuning.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <malloc.h>
#include <sys/stat.h>

namespace {

// Downloads pass chunks of up to half a MiB between the network threads, the
// GUI thread and the writers. With glibc's default thresholds each one is
// mapped on its own, or trimmed back to the kernel once freed, and faulted in
// again for the next one; both cost more than the copy. Kept in the heap,
// freed chunks serve the next ones.
constexpr int mmapThresholdBytes = 8 << 20;
constexpr int trimThresholdBytes = 32 << 20;
// Threads that share an arena wait for each other's allocations: with four,
// the network and writer threads of six downloads (two per download) and the
// GUI thread spent much of their time waiting for the arena lock, and a
// download over TLS took up to half as long again. Enough for each of those
// threads to have its own; glibc's default (eight per core) keeps more freed
// chunks than the memory goal allows.
constexpr int arenas = 16;

// The GTK platform themes show GTK's own dialogs (the folder picker among
// them), which only the GLib event loop drives.
bool gtkThemeInstalled()
{
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders << QLibraryInfo::location(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        if (!QDir(folder + QStringLiteral("/platformthemes")).entryList({QStringLiteral("*gtk*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

} // namespace

void tuneProcess()
{
    // Whatever the umask the program was started with, no one else may change
    // what it makes: the service loads the models and config.json, and the
    // settings steer the program. The folders it shares with the service get
    // their group write explicitly.
    umask(umask(0) | S_IWGRP | S_IWOTH);
    mallopt(M_MMAP_THRESHOLD, mmapThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, trimThresholdBytes);
    mallopt(M_ARENA_MAX, arenas);
    // Qt's GLib event dispatcher pays a wake-up for every event posted between
    // threads, and a download posts one for every few KiB it receives; Qt's own
    // dispatcher takes a third less CPU for a TLS download. Where a GTK theme
    // could be loaded, its dialogs need GLib, and the program keeps it.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB") && !gtkThemeInstalled())
        qputenv("QT_NO_GLIB", "1");
}
