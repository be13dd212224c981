// Small records and settings that the model-manager tests build again and again.
#pragma once

#include "app/model_file.h"

#include <QString>

#include <string>

// A catalog file of `kind`, `name` and `size`, without URLs.
GNN::ModelFile modelFile(ModelKind kind, const std::string& name, std::uint64_t size);

// The service's machine settings with only the given values (empty: absent).
void setServiceValues(const QString& config, const QString& modelsRoot);
