// Requests to the local image-generation service, and its start and stop.
#include "app/json_input.h"
#include "app/reply_encoding.h"
#include "app/service_control.h"
#include "app/service_end_watch.h"
#include "app/ui_workload.h"
#include "platform/last_error.h"

#include "nlohmann/json.hpp"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>
#include <utility>

namespace {

const QString serviceName = QStringLiteral("BramoQuelmo");
constexpr int requestTimeout = 20000;
// The service's replies are a few bytes; a larger one is not the service's.
constexpr qint64 maxReplyBytes = 1 << 20;
// How long and how often the status is asked while a started service comes up.
constexpr int followTime = 10000;
constexpr int retryInterval = 250;
// How long a stopped service may take to end before that is told.
constexpr int stopTime = 10000;
// While the window is shown the status is asked this often, each time with less
// time than a user's request: a service that hangs shows within seconds.
constexpr int pollInterval = 3000;
constexpr int pollTimeout = 5000;
// A started service that cannot serve (its port taken, say) has ended by then.
constexpr int earlyEndTime = 1000;

// The service is started by the window once, when it first does not answer.
bool service_autostart_pending = true;

// While the registered service is stopped, whoever holds its port is another
// program: another user's service, or one started by hand. Once it was told to
// stop, what it still answers on its way out is no running service either.
// With none registered there is no service to tell it from.
bool own_service_stopped()
{
    const ServiceState state = service_state(serviceName);
    return state == ServiceState::Stopped || state == ServiceState::Stopping;
}

// Why a start failed, in the window's language; the log keeps the system's text.
QString start_failure_reason(quint32 error)
{
    switch (error) {
    case Platform::ErrorFileNotFound:
        return UIWorkload::tr("The service's program was not found");
    case Platform::ErrorAccessDenied:
        return UIWorkload::tr("Access is denied");
    case Platform::ErrorWriteProtect:
        return UIWorkload::tr("The disk is read-only");
    case Platform::ErrorDiskFull:
        return UIWorkload::tr("The disk is full");
    case Platform::ErrorServiceAlreadyRunning:
        return UIWorkload::tr("The service is already running");
    case Platform::ErrorServiceDoesNotExist:
        return UIWorkload::tr("The service is not installed");
    default:
        return UIWorkload::tr("System error %1").arg(error);
    }
}

} // namespace

void UIWorkload::server_request(const QString& path, std::function<void(const QByteArray&)> on_reply,
                                std::function<void(const QString&)> on_error, int timeout_ms)
{
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/%2").arg(served.listen_port).arg(path));
    const QString where = url.toString();
    // Only whether it is there is asked of another program: what the other
    // requests ask for it would do.
    if (!path.isEmpty() && own_service_stopped()) {
        on_error(where + QStringLiteral(": ") + tr("The service is not running"));
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    // Without it Qt asks for gzip and inflates the whole body before the size
    // limit below sees a byte.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = network.get(request);
    // Qt stops reading the socket short of this mark, so an oversized reply never
    // grows past it; twice the limit leaves room to see it pass the limit.
    reply->setReadBufferSize(2 * maxReplyBytes);
    // Qt reports a failed request through its error signal and then through
    // finished: the first of the handlers settles the request, the others find
    // it settled.
    const auto settled = std::make_shared<bool>(false);
    const auto fail = [reply, where, on_error, settled](const QString& why) {
        if (std::exchange(*settled, true))
            return;
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
        on_error(where + QStringLiteral(": ") + why);
    };
    const QString tooLarge = QStringLiteral("Reply larger than 1 MiB");
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, fail, tooLarge] {
        const QByteArray encoding = unasked_encoding(*reply);
        if (!encoding.isEmpty())
            fail(QStringLiteral("Reply compressed (%1), which was not asked for")
                     .arg(QString::fromLatin1(encoding)));
        else if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxReplyBytes)
            fail(tooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, fail, tooLarge] {
        if (reply->bytesAvailable() > maxReplyBytes)
            fail(tooLarge);
    });
    const int port = served.listen_port;
    connect(reply, &QNetworkReply::finished, this, [reply, fail, on_reply, settled, port] {
        if (reply->error() != QNetworkReply::NoError) {
            fail(reply->errorString());
            return;
        }
        switch (service_state(serviceName)) {
        case ServiceState::Stopped:
            fail(UIWorkload::tr("The service is not running; another program answers on port %1").arg(port));
            return;
        case ServiceState::Stopping:
            fail(UIWorkload::tr("The service is stopping"));
            return;
        default:
            break;
        }
        if (std::exchange(*settled, true))
            return;
        reply->deleteLater();
        on_reply(reply->readAll());
    });
    connect(reply, &QNetworkReply::errorOccurred, this, [reply, fail] { fail(reply->errorString()); });
    connect(reply, &QNetworkReply::sslErrors, this, [fail] { fail(QStringLiteral("SSL error")); });
    // Abandons the request.
    QTimer::singleShot(timeout_ms, reply, [fail] { fail(QStringLiteral("Timeout")); });
}

void UIWorkload::ask_server_status(std::function<void(bool, const QString&)> done, int timeout_ms)
{
    ++status_requests;
    const auto finish = [this, done](bool answered, const QString& message) {
        --status_requests;
        done(answered, message);
    };
    server_request(
        QString(), [finish](const QByteArray&) { finish(true, QString()); },
        [finish](const QString& message) { finish(false, message); }, timeout_ms);
}

void UIWorkload::check_server_status()
{
    const int round = status_round;
    ask_server_status(
        [this, round](bool answered, const QString& message) {
            if (round != status_round)
                return;
            const bool following = !status_retry_until.hasExpired();
            const bool ended = own_service_stopped();
            // Whoever answers on the port, the service this window started has ended.
            if (following && ended) {
                tell_service_ended();
                return;
            }
            if (answered) {
                status_retry_until = QDeadlineTimer();
                set_server_status(2);
                return;
            }
            if (following) {
                QTimer::singleShot(retryInterval, this, [this, round] {
                    if (round == status_round)
                        check_server_status();
                });
                return;
            }
            if (status_port_moved()) {
                check_server_status();
                return;
            }
            // The status and its reason first, so that the start's own message is
            // the one left in the line.
            set_server_status(3);
            show_error(message);
            if (std::exchange(service_autostart_pending, false))
                on_start_service();
        },
        requestTimeout);
}

void UIWorkload::watch_server_status()
{
    connect(&status_poll, &QTimer::timeout, this, &UIWorkload::poll_server_status);
    status_poll.start(pollInterval);
}

void UIWorkload::poll_server_status()
{
    // A move whose window was cut off is ended by whichever window sees it first.
    if (isVisible() && cut_off_move_pending()) {
        await_other_move(QString());
        return;
    }
    // One request at a time, none while a start is followed or a restart waits,
    // and only while someone can see the window.
    if (!isVisible() || status_requests > 0 || !status_retry_until.hasExpired() || restarting)
        return;
    const int round = status_round;
    ask_server_status(
        [this, round](bool answered, const QString& message) {
            if (round != status_round)
                return;
            if (answered) {
                if (server_status != 2)
                    set_server_status(2);
                return;
            }
            if (status_port_moved()) {
                poll_server_status();
                return;
            }
            // "Stopped" and "!Config" say more than a failed request.
            if (server_status != 2)
                return;
            set_server_status(3);
            show_error(message);
        },
        pollTimeout);
}

bool UIWorkload::status_port_moved()
{
    // An inactive window learns of another's new port only here.
    QString moved;
    if (!follow_port(&moved))
        return false;
    show_info(moved);
    return true;
}

void UIWorkload::follow_service_start()
{
    const int round = ++status_round;
    status_retry_until = QDeadlineTimer(followTime);
    show_status_checking();
    check_server_status();
    // Whoever holds the port may answer before a service that cannot take it has
    // ended.
    QTimer::singleShot(earlyEndTime, this, [this, round] {
        if (round == status_round && own_service_stopped())
            tell_service_ended();
    });
}

void UIWorkload::tell_service_ended()
{
    ++status_round;
    status_retry_until = QDeadlineTimer();
    set_server_status(1);
    const QString words = service_last_words(serviceName);
    show_error(words.isEmpty() ? tr("The service ended right after its start")
                               : tr("The service ended: %1").arg(words));
}

void UIWorkload::server_free_resources()
{
    server_request(
        QStringLiteral("bramo/v1/free-resources"),
        [this](const QByteArray& body) { on_free_resources_reply(body); },
        [this](const QString& message) { show_error(message); }, requestTimeout);
}

void UIWorkload::on_free_resources_reply(const QByteArray& body)
{
    try {
        // A null document has no result; any other non-object is a type error.
        const nlohmann::json document = parse_json(body);
        if (!document.is_null() && !document.is_object())
            throw json_type_error(document, "object");
        const auto result = document.find("result");
        if (result != document.end() && *result == "OK")
            show_info(QStringLiteral("OK"));
        else
            show_error(QStringLiteral("Server reply: ") + QString::fromUtf8(body));
    } catch (const std::exception& e) {
        show_error(QStringLiteral("Exception caught: ") + QString::fromUtf8(e.what()));
    }
}

void UIWorkload::server_reload()
{
    server_request(
        QStringLiteral("bramo/v1/reload"), [this](const QByteArray&) { load_server_settings(); },
        [this](const QString& message) { show_error(message); }, requestTimeout);
}

void UIWorkload::follow_config_change()
{
    const bool moved = settings.listen_port != served.listen_port || settings.listen_ip != served.listen_ip;
    served = settings;
    if (!moved)
        server_reload();
    else if (service_running(serviceName))
        restart_service();
}

bool UIWorkload::on_start_service()
{
    // The restart under way starts the service as soon as the old one has ended;
    // a move, once its files are in place.
    if (moving || (restarting && service_running(serviceName))) {
        show_status_restarting();
        return false;
    }
    restarting = false;
    // Not on a folder whose files are on their way elsewhere: the move starts
    // the service once they are in place.
    const ModelsFolderLock lock = share_models_folder();
    if (lock.refused()) {
        show_current_status();
        return false;
    }
    if (start_service(serviceName)) {
        show_info(QStringLiteral("Service started"));
        follow_service_start();
        return true;
    }
    show_error(QStringLiteral("Error starting service: ") + start_failure_reason(start_service_error()));
    return false;
}

void UIWorkload::on_stop_service()
{
    // A stop asked for while a restart waits ends the restart too.
    restarting = false;
    if (stop_service(serviceName)) {
        // Answers still on their way are from before the stop, and nothing is followed.
        ++status_round;
        status_retry_until = QDeadlineTimer();
        show_info(QStringLiteral("Service stopped"));
        set_server_status(1);
    } else {
        show_error(QStringLiteral("Error stoping service"));
    }
}

void UIWorkload::after_service_end(std::function<void()> then, bool overdue_goes_on)
{
    if (!service_running(serviceName)) {
        then();
        return;
    }
    auto* watch = new ServiceEndWatch(serviceName, stopTime, this);
    const auto done = std::make_shared<bool>(false);
    const auto once = [then, done] {
        if (!std::exchange(*done, true))
            then();
    };
    connect(watch, &ServiceEndWatch::overdue, this, [this, once, overdue_goes_on] {
        show_error(tr("The service did not stop within %1 s").arg(stopTime / 1000));
        if (overdue_goes_on)
            once();
    });
    connect(watch, &ServiceEndWatch::ended, this, once);
}

void UIWorkload::restart_on_moved_folder(std::function<void()> then)
{
    // A service that runs now was started meanwhile, on the old folder, by a
    // program that takes no lock: it ends as well.
    if (service_running(serviceName))
        stop_service(serviceName);
    after_service_end([this, then] {
        // The move's own start, whatever was asked of the service meanwhile.
        restarting = false;
        // A start that failed leaves no "Restarting..." behind.
        if (!on_start_service())
            show_current_status();
        then();
    }, true);
}

void UIWorkload::restart_service()
{
    on_stop_service();
    restarting = true;
    if (closing) {
        finish_restart();
        return;
    }
    show_status_restarting();
    after_service_end([this] {
        if (restarting)
            on_start_service();
    }, false);
}

void UIWorkload::finish_restart()
{
    if (!restarting)
        return;
    // With the window gone nothing is left to keep usable, and no event loop to
    // wait on: the process ends right after.
    wait_for_service_end(serviceName, stopTime);
    on_start_service();
}
