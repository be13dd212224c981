/*
 * Function-local statics build the store and the catalog once, on the first call.
 */
#include "app/program_data.h"

#include "app/catalog.h"
#include "app/service_paths.h"

ModelStore& program_store()
{
    static ModelStore store(models_root_path());
    return store;
}

const std::vector<Workload>& program_catalog()
{
    static const std::vector<Workload> catalog = load_catalog(QStringLiteral(":/Workloads.json"));
    return catalog;
}
