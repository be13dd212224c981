// The models store and the built-in catalog: built once, on first use by the
// window, and kept until the process ends.
#pragma once

#include "app/model_store.h"
#include "app/workload.h"

#include <vector>

ModelStore& program_store();
const std::vector<Workload>& program_catalog();
