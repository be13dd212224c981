// The program's only window: the workload list with its downloads and
// deletions, the service settings, the service's status, language and theme.
#pragma once

#include "app/models_folder_lock.h"
#include "app/server_config.h"
#include "gui/file_options_dialog.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class FModel;
class QLabel;
class QNetworkReply;
class MoveProgressDialog;
struct FolderStats;
struct MoveRecord;
struct Transfer;
namespace GNN {
struct ModelFile;
}
namespace Ui {
class UIWorkload;
}

class UIWorkload : public Bramo::GUI::FileOptionsDialog
{
    Q_OBJECT

public:
    explicit UIWorkload(QWidget* parent = nullptr);
    ~UIWorkload() override;

    // Status indicator and message line.
    void set_server_status(int status);
    // "Checking..." without a dot while a status request is on its way.
    void show_status_checking();
    // "Restarting..." without a dot while a stopped service is waited for.
    void show_status_restarting();
    void show_error(const QString& text);
    void show_info(const QString& text);
    void update_storage_info();

    // Download and delete buttons.
    qint64 used_bytes() const;
    void update_buttons();
    // Without a models folder there is nowhere to download to or delete from:
    // tells how to set one up and returns true.
    bool refuse_without_models_folder();
    // The models folder that a Download or Delete needs: false, with `lock` let
    // go before the box that tells why, when none is set up or it is missing.
    bool models_folder_usable(ModelsFolderLock& lock);
    // A models folder that is set but not there (its disk may not be connected)
    // is told in a box, once until it is back, or each time with `refusal`, when
    // it stops what the user asked for. True while it is missing.
    bool tell_missing_models_folder(bool refusal);

    // The service's config.json and the settings page.
    void load_server_settings();
    void apply_settings();
    // "Apply Settings": refuses a form whose port or idle minutes cannot be used.
    void on_apply_settings();
    void settings_to_form();
    void form_to_settings();
    void on_cooperative_mode();
    void on_dedicated_mode();

    // Requests to the service and its control.
    void check_server_status();
    void server_free_resources();
    void server_reload();
    // True when it started the service, which is then followed until it answers.
    bool on_start_service();
    void on_stop_service();
    // How the service takes a new address: stopped, and started again once it
    // has ended, while the window stays usable.
    void restart_service();

    // Downloads.
    std::unique_ptr<Transfer> init_transfer(const GNN::ModelFile& file, bool second_cloud);
    // How long a transfer may go with less than 1 KiB from its server.
    void set_transfer_timeout(int ms) { transfer_timeout_ms = ms; }
    void on_download_checked();
    void on_cancel_loading();
    void on_progress_timer();
    void on_transfer_done(Transfer* transfer);

    // Another window or program may have moved the models folder or the
    // service's port since the window last looked: the window takes them up,
    // keeps the user's unapplied port, and says so. True when the models
    // folder changed.
    bool follow_others();

    // Deletion and the models folder move.
    void on_delete_checked();
    void on_move_models_folder();
    // The move on record, once the service has ended; `dialog` goes with it.
    void move_models_folder(MoveRecord& record, MoveProgressDialog* dialog);
    // A move that was cut short (its window killed) is finished or undone, and
    // the user told how; the service started again. False while it cannot be
    // ended yet: another window holds the folder, or it failed here, which
    // `tell` says again.
    bool finish_cut_off_move(bool tell);
    // After a cut-off move was ended: the service started, and `told` said.
    void restart_after_cut_off_move(const QString& told);

    // Theme, language and the list's look.
    void update_theme_icon();
    void update_view_style();
    void on_theme_clicked();
    void on_language_selected(int index);
    void set_label_icon(QLabel* label, const QString& name, int size);

    int serverStatus() const { return server_status; }
    const ServerConfig& serverSettings() const { return settings; }
    bool isBusy() const { return busy; }

protected:
    bool event(QEvent* e) override;
    // During another program's move the close waits for it, so that the user's
    // unapplied edits go into the moved folder's config.json.
    void closeEvent(QCloseEvent* e) override;
    // While a run's summary is kept: the user's next press in the window.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString status_text(int status) const;
    // Sets the status line's text, as wide as the widest of the texts that follow
    // each other: the window is its layout's size and would change width with each.
    void show_status_text(const QString& text);
    // The status shown again in the current language, a passing one included.
    void show_current_status();
    void show_message(const QString& text);
    // The run's progress on the message line, in the normal colour, unless a
    // message holds the line.
    void show_progress();
    // The line hides five seconds from now unless a newer message or a kept
    // summary holds it; during a download run the progress comes back instead.
    void count_down_message();
    // The run's summary, kept in the line until the user's next click or key in
    // the window; it replaces an older one. Release lets the line go again.
    void keep_summary(const QString& text);
    void release_summary();
    // In the message line while the window is shown; once it is closed, in a box
    // of its own, and in the log either way.
    void show_file_failure(const QString& text);
    // After the user chose a language or a look: settings that cannot be written
    // are told, once while the program runs.
    void tell_unsaved_settings();
    // The language box as wide as its texts with room before its arrow.
    void fit_language_box();
    // The list's two row colours from the look's tab backgrounds.
    void apply_list_palette();
    // Back to idle after the last transfer of a run, and config.json rewritten.
    void end_loading();
    // Counts a file of the run that failed; the first reason is told at the end.
    void note_failure(const QString& reason);
    // GET http://127.0.0.1:<port>/<path>: either `on_reply` gets the body or
    // `on_error` a text that begins with the URL, once. While the registered
    // service is stopped, or stopping, an answer is not its own, and only the
    // status request (the empty path) is sent at all: both fail with the service
    // not running, or stopping.
    void server_request(const QString& path, std::function<void(const QByteArray&)> on_reply,
                        std::function<void(const QString&)> on_error, int timeout_ms);
    void on_free_resources_reply(const QByteArray& body);
    // One status request; `done` learns once whether the service answered.
    void ask_server_status(std::function<void(bool answered, const QString& message)> done,
                           int timeout_ms);
    // While the window is shown the status is asked again now and then.
    void watch_server_status();
    void poll_server_status();
    // A failed status request may have asked the port another window moved the
    // service from: true, with the move told, when config.json names another,
    // which the next request asks.
    bool status_port_moved();
    // Status requests that fail are asked again for a while: the service this
    // program just started needs a moment before it listens.
    void follow_service_start();
    // The service this window started ended before it served, with its last words.
    void tell_service_ended();
    // Runs `then` once the stopped service has ended, on the event loop; when it
    // outlives its time that is told, and `then` runs then if `overdue_goes_on`.
    void after_service_end(std::function<void()> then, bool overdue_goes_on);
    // From the destructor: a restart still waiting is finished, holding the thread.
    void finish_restart();
    // Once the move's files are in place: the service started on the new folder,
    // whatever was asked of it meanwhile, then `then`.
    void restart_on_moved_folder(std::function<void()> then);
    // Another program's move holds the models folder: the window keeps off it
    // (its list locked, nothing looked at or written) until the move is over,
    // then takes up the new folder. `refusal` is told in the message line.
    void await_other_move(const QString& refusal);
    // The models folder held shared for a write; while another program's move
    // holds it, a refused lock, with the refusal told and awaited.
    ModelsFolderLock share_models_folder();
    // Another program's move is over.
    void end_other_move();
    // Why the models folder cannot be moved to `chosen`, or nothing; `stats`
    // gets what would move.
    QString move_refusal(const QString& root, const QString& chosen, FolderStats* stats) const;
    // A move on record that no window ends yet: its mover was cut off.
    bool cut_off_move_pending() const;
    // The files of a cut-off move put in place, the window's own state aside:
    // `ended`, with the text that tells how, or, when it failed, the text that
    // tells what is where; nothing to tell while another window holds the
    // folder, or when another window ended it.
    QString end_cut_off_move_files(bool* ended);
    // The reload request after a models folder move, sent again until the service
    // started in status round `round` listens, at most `until`.
    void reload_when_listening(int round, QDeadlineTimer until);
    // After config.json changed: a reload, or a restart when the service's
    // address changed, which a reload cannot move.
    void follow_config_change();
    // Empty, or the message naming the settings field whose text cannot be used.
    QString form_problem() const;
    // The port part of follow_others, without telling: true when config.json
    // names another port, with the text that tells it in `moved`. A port the
    // file holds in a form that cannot be read, or a number that is no port, is
    // not followed; its text comes in `unreadable` (when given) once while it
    // stays so.
    bool follow_port(QString* moved, QString* unreadable = nullptr);

    FModel* model = nullptr;
    Ui::UIWorkload* ui;
    ServerConfig settings;
    // config.json's settings as last read or written: the service listens at
    // their address, and requests go there. What `settings` holds other than
    // these is the user's, and goes over the file as it is when written.
    ServerConfig served;
    int server_status = 3;
    // Status requests before this time are asked again on failure; only failures
    // of the latest round count, so that an earlier one cannot end a later follow.
    QDeadlineTimer status_retry_until;
    int status_round = 0;
    int status_requests = 0;
    QTimer status_poll;
    // The window stopped the service and starts it again once it has ended.
    bool restarting = false;
    // A models folder move waits for the service to end or runs: nothing starts
    // the service until the files are in place.
    bool moving = false;
    // This window's move holds the models folder from its checks to the
    // service's restart; a download run holds it shared.
    ModelsFolderLock move_lock;
    ModelsFolderLock run_lock;
    // While another program's move holds the folder: looks for its end, and
    // the close that waits for it.
    QTimer other_move_watch;
    MoveProgressDialog* close_wait = nullptr;
    // A cut-off move that this window could not end: it is not tried again
    // until the next window.
    bool cut_off_failed = false;
    // Set by the destructor: nothing is left to wait on the event loop.
    bool closing = false;
    QNetworkAccessManager network;
    std::vector<Transfer*> transfers;
    bool busy = false;
    // Of the transfers of this run that ended: their bytes done, their bytes in
    // all, and what came from the server or was checked on disk in this run,
    // so that neither amount goes back when one fails, and the rate counts no
    // resumed part.
    qint64 finished_bytes = 0;
    qint64 finished_total = 0;
    qint64 finished_fetched = 0;
    // What had come from the server or been checked in this run at the previous tick.
    qint64 last_tick_bytes = 0;
    // 0 for the transfers' own.
    int transfer_timeout_ms = 0;
    QTimer progress_timer;
    // Messages whose five seconds have not run out yet; their timers die with the window.
    int pending_messages = 0;
    // A message given during a download run holds the line for its five seconds;
    // the progress comes back after them.
    bool message_over_progress = false;
    QString progress_text;
    // A failed run's summary stays past its five seconds until the user's next
    // action in the window, for whoever comes back to a long run; messages
    // meanwhile follow it, each for its five seconds.
    bool summary_kept = false;
    QString summary;
    // The messages after it of the latest moment (until the event loop runs
    // again, so before the line is painted).
    QStringList summary_tail;
    bool summary_moment = false;
    bool unsaved_settings_told = false;
    // config.json's port that cannot be used has been told since it was last usable.
    bool port_unreadable_told = false;
    // The missing models folder has been told since it was last seen.
    bool missing_folder_told = false;
    // Files of the current download run that failed, and why the first one did.
    int failed_files = 0;
    QString first_failure;
};
