// Small records and settings that the model-manager tests build again and again.
#pragma once

#include "app/model_file.h"

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <string>

// The models folder in the test's sandbox.
QString modelsRoot();

// A catalog file of `kind`, `name` and `size`, without URLs.
GNN::ModelFile modelFile(ModelKind kind, const std::string& name, std::uint64_t size);

// A port of 127.0.0.1 that this process held and let go: nothing listens there,
// so a request to it fails at once without reaching anyone else's service.
quint16 closedPort();

// config.json text whose "server" names only `port`.
QByteArray serverConfig(quint16 port);

// The service's machine settings with only the given values (empty: absent).
void setServiceValues(const QString& config, const QString& modelsRoot);

// Every file below `folder`, hidden ones too, and with `folders` every folder,
// relative to it and sorted.
QStringList entriesBelow(const QString& folder, bool folders = true);

// Sparse files of the catalog's sizes make a workload complete without the bytes.
void placeFile(const QString& folder, const QString& kind, const QString& name, qint64 size);
// The three files of "SD 1.5 IP-Adapter", complete.
void placeIpAdapterWorkload(const QString& folder = modelsRoot());
// Row of "SD 1.5 IP-Adapter" in the untagged group, sorted by name.
QModelIndex ipAdapterRow(QAbstractItemModel* model, int column = 0);
