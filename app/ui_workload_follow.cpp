// What other windows and programs changed: the models folder and the service's port.
#include "app/config_json.h"
#include "app/fmodel.h"
#include "app/program_data.h"
#include "app/service_paths.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"

#include <QLineEdit>

bool UIWorkload::follow_others()
{
    QStringList changes;
    ModelStore& store = program_store();
    // Quietly: this runs at every activation, and a box would activate it again.
    // An unreadable record leaves the folder as it is.
    const std::string root = models_root_path(true);
    const bool folder_moved = !root.empty() && root != store.root;
    if (folder_moved) {
        store.root = root;
        model->refresh();
        update_storage_info();
        update_buttons();
        ui->edModelsFolder->setText(model->root_path());
        changes << tr("Another program moved the models folder to %1").arg(model->root_path());
    }
    const std::optional<ServerConfig> file = config_json_settings(peek_config_json());
    const bool port_moved = file && file->listen_port != served.listen_port;
    if (port_moved) {
        // The port field is the user's own only when it differs from what the
        // window last read or wrote: an unapplied edit stays for Apply, while
        // requests go where the service listens now.
        if (settings.listen_port == served.listen_port) {
            settings.listen_port = file->listen_port;
            ui->edPort->setText(QString::number(settings.listen_port));
        }
        served.listen_port = file->listen_port;
        changes << tr("Another program moved the service to port %1").arg(served.listen_port);
    }
    if (!changes.isEmpty())
        show_info(changes.join(QStringLiteral("; ")));
    if (port_moved && !closing)
        poll_server_status();
    return folder_moved;
}
