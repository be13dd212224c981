/*
 * Registers the two bundles, and cleans them up in reverse order. A file-scope object calls both,
 * around main.
 */
#include "app/program_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
int registerProgramResources()
{
    Q_INIT_RESOURCE(harbell);
    Q_INIT_RESOURCE(harbell_translations);
    return 1;
}

int unregisterProgramResources()
{
    Q_CLEANUP_RESOURCE(harbell_translations);
    Q_CLEANUP_RESOURCE(harbell);
    return 1;
}

namespace {

struct ProgramResources
{
    ProgramResources() { registerProgramResources(); }
    ~ProgramResources() { unregisterProgramResources(); }
};

const ProgramResources programResources;

} // namespace
