// Download Checked, Cancel loading and the progress line.
#include "app/fmodel.h"
#include "app/format_size.h"
#include "app/program_data.h"
#include "app/transfer.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"

#include <QMessageBox>
#include <QStorageInfo>

#include <algorithm>

namespace {

// Progress ticks since the program started; every 30th writes a snapshot.
int progress_ticks = 0;

qint64 roundedMegabytes(qint64 bytes)
{
    return (bytes + (1 << 19)) / (1 << 20);
}

} // namespace

std::unique_ptr<Transfer> UIWorkload::init_transfer(const GNN::ModelFile& file, bool second_cloud)
{
    return ::init_transfer(
        program_store(), file, second_cloud, this,
        [this](Transfer* transfer) { on_transfer_done(transfer); },
        [this](const QString& text) {
            note_failure(text);
            show_error(text);
        },
        transfer_timeout_ms > 0 ? transfer_timeout_ms : Transfer::default_timeout_ms,
        [this, name = QString::fromStdString(file.filename)](const QString& text) {
            show_error(name + QStringLiteral(": ") + text);
        });
}

void UIWorkload::on_download_checked()
{
    ModelsFolderLock lock = share_models_folder();
    if (lock.refused())
        return;
    // The checks were made on the files of the folder the window showed.
    if (follow_others() || !models_folder_usable(lock))
        return;
    if (busy) {
        show_error(QStringLiteral("Already loading!"));
        return;
    }
    const QString root = model->root_path();
    const qint64 to_download = model->totals().first;
    const qint64 free = QStorageInfo(root).bytesAvailable();
    // Complete parts to check and name need no room, even on a full disk.
    if (to_download > 0 && quint64(to_download) >= quint64(free)) {
        // No other window waits while the box does.
        lock = ModelsFolderLock();
        QMessageBox::critical(this, tr("Error"), tr("Not enough available space at %1").arg(root),
                              QMessageBox::Ok);
        return;
    }
    if (!transfers.empty()) {
        show_error(QStringLiteral("Active list is not empty!"));
        return;
    }
    const bool second_cloud = ui->cbCloud->currentIndex() == 1;
    // Before the run: the first progress replaces it, as it does an earlier run's summary.
    release_summary();
    show_info(tr("Loading started..."));
    progress_text.clear();
    busy = true;
    ui->btnLoad->setEnabled(false);
    ui->btnCancelLoad->show();
    ui->progress->setRange(0, 0);
    ui->progress->show();
    ui->tvWorkloads->setEnabled(false);
    ui->btnDelete->setEnabled(false);
    ui->cbCloud->setEnabled(false);

    finished_bytes = 0;
    finished_total = 0;
    finished_fetched = 0;
    last_tick_bytes = 0;
    failed_files = 0;
    first_failure.clear();
    // Held for the run: no move takes the parts away from under it.
    run_lock = std::move(lock);
    for (const GNN::ModelFile* file : model->download_list()) {
        if (std::unique_ptr<Transfer> transfer = init_transfer(*file, second_cloud))
            transfers.push_back(transfer.release());
    }
    progress_timer.start();
    qDebug() << "Start loading, active list size = " << transfers.size();
    if (transfers.empty())
        end_loading();
}

void UIWorkload::on_cancel_loading()
{
    if (!busy)
        return;
    // Aborting posts each end notification; the list changes only when they arrive.
    for (Transfer* transfer : transfers) {
        transfer->abort();
        qDebug() << "Cancel transfer for " << transfer->target;
    }
}

void UIWorkload::on_transfer_done(Transfer* transfer)
{
    const auto found = std::find(transfers.begin(), transfers.end(), transfer);
    if (found != transfers.end()) {
        // A file that failed keeps its place in the amounts, so they never go back.
        finished_bytes += transfer->state == Transfer::Done ? transfer->expected : transfer->received();
        finished_total += transfer->expected;
        finished_fetched += transfer->fetched() + transfer->checked();
        // A cancelled transfer has no reason: the user knows why it stopped.
        if (transfer->state != Transfer::Done && !transfer->error.isEmpty())
            note_failure(QString::fromStdString(transfer->model_file->filename) + QStringLiteral(": ")
                         + transfer->error);
        transfers.erase(found);
        delete transfer;
    }
    if (transfers.empty())
        end_loading();
}

void UIWorkload::end_loading()
{
    progress_timer.stop();
    ui->btnCancelLoad->hide();
    ui->progress->hide();
    ui->tvWorkloads->setEnabled(true);
    ui->btnLoad->setEnabled(true);
    ui->btnDelete->setEnabled(true);
    ui->cbCloud->setEnabled(true);
    // A message of the run keeps the rest of its five seconds.
    if (!message_over_progress) {
        ui->labProgress->clear();
        ui->labProgress->setPalette(palette());
        ui->labProgress->hide();
    }
    busy = false;
    model->clear_checks();
    model->refresh();
    update_storage_info();
    update_buttons();
    // First: what the write of config.json tells follows it.
    if (failed_files > 0)
        keep_summary(tr("%n file(s) not downloaded: %1", nullptr, failed_files).arg(first_failure));
    apply_settings();
    run_lock = ModelsFolderLock();
}

void UIWorkload::note_failure(const QString& reason)
{
    if (failed_files++ == 0)
        first_failure = reason;
}

void UIWorkload::on_progress_timer()
{
    qint64 done = finished_bytes;
    qint64 total = finished_total;
    qint64 fetched = finished_fetched;
    bool checking = false;
    for (const Transfer* transfer : transfers) {
        done += transfer->received();
        total += transfer->expected;
        fetched += transfer->fetched() + transfer->checked();
        checking = checking || transfer->checking();
    }
    ui->progress->setRange(0, int(roundedMegabytes(total)));
    ui->progress->setValue(int(roundedMegabytes(done)));
    progress_text = tr("%1 of %2 (%3/sec)")
                        .arg(format_size(quint64(done)), format_size(quint64(total)),
                             format_size(quint64(fetched - last_tick_bytes)));
    // A complete part read back for its digest moves as fast as the disk: no download stalls.
    if (checking)
        progress_text = tr("Checking...") + QLatin1Char(' ') + progress_text;
    show_progress();
    last_tick_bytes = fetched;

    if (++progress_ticks % 30 != 0)
        return;
    QString snapshot = QStringLiteral("*** Progress shapshot ***\n");
    for (const Transfer* transfer : transfers) {
        const qint64 percent = transfer->expected ? transfer->received() * 100 / transfer->expected : 0;
        snapshot += transfer->target + QStringLiteral(" transfered ")
                    + QString::number(transfer->received()) + QStringLiteral(" / ")
                    + QString::number(transfer->expected) + QLatin1Char(' ')
                    + QString::asprintf("%f", double(percent) / 100.0) + QLatin1Char('\n');
    }
    qDebug().noquote() << snapshot + QLatin1Char('\n');
}
