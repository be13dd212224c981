// The "Server Settings" page and the service's config.json.
#include "app/config_json.h"
#include "app/fmodel.h"
#include "app/program_data.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"
#include "runtime/process_environment.h"

#include <QSignalBlocker>

namespace {

bool domainJoined()
{
    static const bool joined = isDomainJoined();
    return joined;
}

int portFromText(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    return ok && port >= 1 && port <= 65534 ? port : ServerConfig().listen_port;
}

} // namespace

void UIWorkload::settings_to_form()
{
    // Values set here must not feed back into the record.
    const QSignalBlocker modeBlocker(ui->cbMode);
    const QSignalBlocker vramBlocker(ui->sbVRAM);
    const std::string& ip = settings.listen_ip;
    ui->cbMode->setCurrentIndex(ip == "127.0.0.1" || ip == "localhost" || ip.empty() ? 0 : 1);
    ui->edModelsFolder->setText(model->root_path());
    ui->ckOffload->setChecked(settings.offload_to_cpu);
    if (settings.listen_port <= 0)
        settings.listen_port = ServerConfig().listen_port;
    ui->edPort->setText(QString::number(settings.listen_port));
    if (settings.free_after <= 0) {
        ui->ckAfter->setChecked(false);
    } else {
        ui->ckAfter->setChecked(true);
        ui->edAfter->setText(QString::number(settings.free_after));
    }
    ui->rbInitOnRequest->setChecked(settings.delay_init);
    ui->rbInitOnStart->setChecked(!settings.delay_init);
    if (settings.max_vram != 0) {
        ui->ckVRAM->setChecked(true);
        ui->sbVRAM->setValue(-settings.max_vram);
    } else {
        ui->ckVRAM->setChecked(false);
    }
    ui->ckMmap->setChecked(settings.mmap);
}

void UIWorkload::form_to_settings()
{
    // No mode chosen and no port typed (the "!Config" state) keep the record's.
    if (ui->cbMode->currentIndex() >= 0)
        settings.listen_ip = domainJoined() && ui->cbMode->currentIndex() != 0 ? "0.0.0.0" : "127.0.0.1";
    settings.offload_to_cpu = ui->ckOffload->isChecked();
    settings.delay_init = ui->rbInitOnRequest->isChecked();
    settings.max_vram = ui->ckVRAM->isChecked() ? -ui->sbVRAM->value() : 0;
    settings.mmap = ui->ckMmap->isChecked();
    if (ui->ckAfter->isChecked()) {
        bool ok = false;
        const int minutes = ui->edAfter->text().toInt(&ok, 10);
        settings.free_after = ok ? minutes : 0;
    } else {
        settings.free_after = 0;
    }
    if (!ui->edPort->text().isEmpty())
        settings.listen_port = portFromText(ui->edPort->text());
}

void UIWorkload::on_cooperative_mode()
{
    settings.offload_to_cpu = true;
    settings.delay_init = true;
    settings.max_vram = -0.1;
    settings.mmap = true;
    settings.free_after = 20;
    settings_to_form();
}

void UIWorkload::on_dedicated_mode()
{
    settings.offload_to_cpu = false;
    settings.delay_init = false;
    settings.max_vram = 0;
    settings.mmap = true;
    settings.free_after = 0;
    settings_to_form();
}

void UIWorkload::load_server_settings()
{
    const nlohmann::json document = read_config_json();
    if (!settings_from_config_json(document, settings)) {
        // The controls show the record, so that the first write holds its defaults.
        settings_to_form();
        const QSignalBlocker modeBlocker(ui->cbMode);
        set_server_status(0);
        ui->cbMode->setCurrentIndex(-1);
        ui->edPort->clear();
        return;
    }
    settings_to_form();
}

void UIWorkload::apply_settings()
{
    form_to_settings();
    // Without a models folder the service is not installed: config.json would
    // land in the file system's root.
    if (program_store().root.empty())
        return;
    // A file that could not be written keeps the service on the old one: a reload
    // would bring the old values back into the form.
    QString error;
    if (update_config_json(settings, program_catalog(), program_store(), &error))
        server_reload();
    else if (!error.isEmpty())
        show_file_failure(error);
}
