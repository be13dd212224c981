#include "app/process_tuning.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <malloc.h>

namespace {

// Downloads pass 1 MiB chunks between the network threads, the GUI thread and
// the writers. With glibc's default thresholds each one is mapped on its own,
// or trimmed back to the kernel once freed, and faulted in again for the next
// one; both cost more than the copy. Kept in the heap, freed chunks serve the
// next ones.
constexpr int mmapThresholdBytes = 8 << 20;
constexpr int trimThresholdBytes = 32 << 20;
// Every thread that allocates would otherwise get an arena of its own (two
// per download), each keeping freed chunks that the others cannot use.
constexpr int arenas = 4;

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
