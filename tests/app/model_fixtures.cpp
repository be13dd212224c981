/*
 * Builds the settings, files and records that the model-manager tests share, rooted in the current
 * test sandbox.
 */
#include "tests/app/model_fixtures.h"

#include "platform/registry.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QtTest>

QString modelsRoot()
{
    return TestSupport::Sandbox::current().root() + "/models";
}

GNN::ModelFile modelFile(ModelKind kind, const std::string& name, std::uint64_t size)
{
    GNN::ModelFile file;
    file.kind = kind;
    file.filename = name;
    file.size = size;
    return file;
}

void setServiceValues(const QString& config, const QString& modelsRoot)
{
    auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
    settings->clear();
    // The settings were just cleared, so an empty argument leaves that key absent rather than
    // stored as an empty string.
    if (!config.isEmpty())
        settings->setValue("config", config);
    if (!modelsRoot.isEmpty())
        settings->setValue("models-root-path", modelsRoot);
    settings->sync();
}

quint16 closedPort()
{
    // Computed once per process. Listening on port 0 lets the system choose a free port, and the
    // probe closes when the lambda returns. Every call then gets that same port with nothing
    // listening on it.
    static const quint16 port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }();
    return port;
}

QByteArray serverConfig(quint16 port)
{
    // For port 40123 this gives {"server": {"listen-port": 40123}}.
    return R"({"server": {"listen-port": )" + QByteArray::number(port) + "}}";
}

QStringList entriesBelow(const QString& folder, bool folders)
{
    QStringList found;
    // With folders false only files are listed. Hidden adds dot-entries, and NoDotAndDotDot leaves
    // out . and .. of every folder.
    QDirIterator entries(folder, (folders ? QDir::AllEntries : QDir::Files) | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        found << entries.next().mid(folder.size() + 1);
    found.sort();
    return found;
}

void placeFile(const QString& folder, const QString& kind, const QString& name, qint64 size)
{
    QDir().mkpath(folder + "/" + kind);
    QFile file(folder + "/" + kind + "/" + name);
    // Inside this void helper, a failing QVERIFY marks the test failed but returns only from
    // placeFile, not from the calling test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
}

void placeIpAdapterWorkload(const QString& folder)
{
    placeFile(folder, "unet", "v1-5-pruned-emaonly.safetensors", 4265146304);
    placeFile(folder, "ipa", "ip-adapter_sd15.safetensors", 44642768);
    placeFile(folder, "clipv", "ip-adapter-image-encoder-vit-h.safetensors", 2528373448);
}

QModelIndex ipAdapterRow(QAbstractItemModel* model, int column)
{
    // The group is row 0 at the top level. Its children are matched by the text in column 0, and
    // an invalid index comes back when no row matches.
    const QModelIndex group = model->index(0, 0);
    for (int row = 0; row < model->rowCount(group); ++row) {
        if (model->index(row, 0, group).data().toString() == "SD 1.5 IP-Adapter")
            return model->index(row, column, group);
    }
    return {};
}
