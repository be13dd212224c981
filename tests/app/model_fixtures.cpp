#include "tests/app/model_fixtures.h"

#include "platform/registry.h"
#include "tests/support/sandbox.h"

#include <QTcpServer>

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
    if (!config.isEmpty())
        settings->setValue("config", config);
    if (!modelsRoot.isEmpty())
        settings->setValue("models-root-path", modelsRoot);
    settings->sync();
}

quint16 closedPort()
{
    static const quint16 port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }();
    return port;
}

QByteArray serverConfig(quint16 port)
{
    return R"({"server": {"listen-port": )" + QByteArray::number(port) + "}}";
}
