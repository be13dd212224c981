// The download and delete buttons with the sizes of what the checks ask for.
#include "app/fmodel.h"
#include "app/format_size.h"
#include "app/program_data.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include <set>

qint64 UIWorkload::used_bytes() const
{
    ModelStore& store = program_store();
    std::set<std::string> seen;
    qint64 used = 0;
    for (const Workload& workload : program_catalog()) {
        for (const GNN::ModelFile& file : workload.models) {
            if (seen.insert(file.filename).second)
                used += qint64(store.size_on_disk(file));
        }
    }
    return used;
}

void UIWorkload::update_buttons()
{
    const auto [to_download, to_delete] = model->totals();
    // While downloads run, deleting would trash files being written.
    ui->btnDelete->setEnabled(to_delete != 0 && !busy);
    QString deleteText = tr("Delete Checked");
    if (to_delete != 0)
        deleteText += QStringLiteral(" (") + format_size(quint64(to_delete)) + QLatin1Char(')');
    ui->btnDelete->setText(deleteText);

    // A part as long as its file counts as fetched, but still has to be checked
    // and named; one with the wrong bytes comes again.
    const bool loadable = !model->download_list().empty();
    ui->cbCloud->setEnabled(loadable && !busy);
    ui->btnLoad->setEnabled(loadable && !busy);
    QString loadText = tr("Download Checked");
    if (to_download != 0)
        loadText += QStringLiteral(" (") + format_size(quint64(to_download)) + QLatin1Char(')');
    ui->btnLoad->setText(loadText);
}

bool UIWorkload::refuse_without_models_folder()
{
    if (!program_store().root.empty())
        return false;
    QMessageBox::critical(this, tr("Error"),
                          tr("No models folder is set up. Installing the service sets one up:\n"
                             "bramo-quelmo --install [models folder]"),
                          QMessageBox::Ok);
    return true;
}

bool UIWorkload::models_folder_usable(ModelsFolderLock& lock)
{
    const ModelStore& store = program_store();
    if (!store.root.empty() && !store.folder_missing())
        return true;
    // No other window waits while the box does.
    lock = ModelsFolderLock();
    if (!refuse_without_models_folder())
        tell_missing_models_folder(true);
    return false;
}
