// What other windows and programs changed: the models folder and the service's port.
#include "app/config_json.h"
#include "app/fmodel.h"
#include "app/program_data.h"
#include "app/service_paths.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"

#include <QLineEdit>

#include <utility>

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
    QString port_change;
    QString unreadable;
    const bool port_moved = follow_port(&port_change, &unreadable);
    if (port_moved)
        changes << port_change;
    if (!unreadable.isEmpty()) {
        changes << unreadable;
        show_error(changes.join(QStringLiteral("; ")));
    } else if (!changes.isEmpty()) {
        show_info(changes.join(QStringLiteral("; ")));
    }
    if (port_moved && !closing)
        poll_server_status();
    return folder_moved;
}

bool UIWorkload::follow_port(QString* moved, QString* unreadable)
{
    const nlohmann::json document = peek_config_json();
    // Its reader's default is no port the service was moved to, and a number
    // that is no port is none it listens on: requests stay where they go.
    if (config_json_port_unreadable(document)) {
        if (unreadable && !std::exchange(port_unreadable_told, true))
            *unreadable = tr("The service's port in %1 cannot be used; requests stay on port %2")
                              .arg(config_file_path())
                              .arg(served.listen_port);
        return false;
    }
    port_unreadable_told = false;
    const std::optional<ServerConfig> file = config_json_settings(document);
    if (!file || file->listen_port == served.listen_port)
        return false;
    // The port field is the user's own only when it differs from what the
    // window last read or wrote: an unapplied edit stays for Apply, while
    // requests go where the service listens now.
    if (settings.listen_port == served.listen_port) {
        settings.listen_port = file->listen_port;
        ui->edPort->setText(QString::number(settings.listen_port));
    }
    served.listen_port = file->listen_port;
    *moved = tr("Another program moved the service to port %1").arg(served.listen_port);
    return true;
}
