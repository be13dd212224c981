// The "Server Settings" page and the service's config.json.
#include "app/config_json.h"
#include "app/fmodel.h"
#include "app/program_data.h"
#include "app/service_paths.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"
#include "runtime/process_environment.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QTimer>

namespace {

bool domainJoined()
{
    static const bool joined = isDomainJoined();
    return joined;
}

// The idle field holds three digits.
constexpr int longestIdle = 999;

// The decimal number in `text` when it lies in 1..`highest`, else 0.
int numberUpTo(const QString& text, int highest)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    return ok && number >= 1 && number <= highest ? number : 0;
}

// Texts of the settings page that "Apply Settings" refuses.
bool portUnusable(const Ui::UIWorkload& ui)
{
    return !numberUpTo(ui.edPort->text(), highest_listen_port);
}

bool idleUnusable(const Ui::UIWorkload& ui)
{
    return ui.ckAfter->isChecked() && !numberUpTo(ui.edAfter->text(), longestIdle);
}

// Where config.json would go is gone with the models folder it lies in.
bool configFolderGone()
{
    return !QFileInfo(QFileInfo(config_file_path()).path()).isDir();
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
    settings.listen_ip = domainJoined() && ui->cbMode->currentIndex() != 0 ? "0.0.0.0" : "127.0.0.1";
    settings.offload_to_cpu = ui->ckOffload->isChecked();
    settings.delay_init = ui->rbInitOnRequest->isChecked();
    settings.max_vram = ui->ckVRAM->isChecked() ? -ui->sbVRAM->value() : 0;
    settings.mmap = ui->ckMmap->isChecked();
    // A text that is not a usable number gives 0, the default; "Apply Settings"
    // names the field instead.
    settings.free_after = ui->ckAfter->isChecked() ? numberUpTo(ui->edAfter->text(), longestIdle) : 0;
    const int port = numberUpTo(ui->edPort->text(), highest_listen_port);
    settings.listen_port = port ? port : ServerConfig().listen_port;
}

QString UIWorkload::form_problem() const
{
    const QString problem = tr("%1: enter a whole number from 1 to %2; nothing was applied");
    if (portUnusable(*ui))
        return problem.arg(ui->lblPort->text()).arg(highest_listen_port);
    if (idleUnusable(*ui))
        return problem.arg(ui->ckAfter->text()).arg(longestIdle);
    return QString();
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
    // Without a usable file the service runs on the record's defaults, and the
    // next write holds them: the form shows them too.
    const nlohmann::json document = read_config_json();
    if (!settings_from_config_json(document, settings))
        set_server_status(0);
    // Its parse-error box has told it.
    port_unreadable_told = config_json_port_unreadable(document);
    served = settings;
    settings_to_form();
}

void UIWorkload::apply_settings()
{
    bool missing = false;
    QString error;
    {
        // Nothing goes into a folder on its way elsewhere; a window that closes
        // waits for the move and writes into the moved folder.
        const ModelsFolderLock lock = ModelsFolderLock::shared(closing);
        if (lock.refused())
            return;
        follow_others();
        form_to_settings();
        ModelStore& store = program_store();
        // Without a models folder the service is not installed: config.json would
        // land in the file system's root.
        if (store.root.empty())
            return;
        // Of a missing models folder nothing is known: the file's "models" list
        // stays, and a config.json inside it cannot be written without making the
        // folder again.
        missing = store.folder_missing();
        if (!missing || !configFolderGone()) {
            // A field told not applied keeps its last applied value in the file,
            // not the record's fallback for its text.
            ServerConfig written = settings;
            if (portUnusable(*ui))
                written.listen_port = served.listen_port;
            if (idleUnusable(*ui))
                written.free_after = served.free_after;
            // A file that could not be written keeps the service on the old one: a
            // reload would bring the old values back into the form.
            if (update_config_json(served, written, program_catalog(), missing ? nullptr : &store, &error)) {
                settings = written;
                // What others changed in the file meanwhile is in the record now.
                if (!closing)
                    settings_to_form();
                follow_config_change();
            }
        }
    }
    if (!error.isEmpty())
        show_file_failure(error);
    // Its box comes once the caller has let go of the folder too: no other
    // window waits while it does.
    if (!missing || closing)
        tell_missing_models_folder(false);
    else
        QTimer::singleShot(0, this, [this] { tell_missing_models_folder(false); });
}

void UIWorkload::on_apply_settings()
{
    const QString problem = form_problem();
    if (!problem.isEmpty()) {
        show_error(problem);
        return;
    }
    ModelsFolderLock lock = share_models_folder();
    if (lock.refused())
        return;
    follow_others();
    // The settings cannot be kept in a config.json whose folder is gone.
    if (program_store().folder_missing() && configFolderGone()) {
        lock = ModelsFolderLock();
        tell_missing_models_folder(true);
        return;
    }
    apply_settings();
}
