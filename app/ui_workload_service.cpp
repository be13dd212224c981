// Requests to the local image-generation service, and its start and stop.
#include "app/json_input.h"
#include "app/reply_encoding.h"
#include "app/service_control.h"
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
// How long a stopped service may take to end before it is started again.
constexpr int stopTime = 10000;

// The service is started by the window once, when it first does not answer.
bool service_autostart_pending = true;

} // namespace

void UIWorkload::server_request(const QString& path, std::function<void(const QByteArray&)> on_reply,
                                std::function<void(const QString&)> on_error, int timeout_ms)
{
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/%2").arg(served.listen_port).arg(path));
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
    const QString where = url.toString();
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
    connect(reply, &QNetworkReply::finished, this, [reply, fail, on_reply, settled] {
        if (reply->error() != QNetworkReply::NoError) {
            fail(reply->errorString());
            return;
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

void UIWorkload::check_server_status()
{
    const int round = status_round;
    server_request(
        QString(),
        [this, round](const QByteArray&) {
            if (round != status_round)
                return;
            status_retry_until = QDeadlineTimer();
            set_server_status(2);
        },
        [this, round](const QString& message) {
            if (round != status_round)
                return;
            if (!status_retry_until.hasExpired()) {
                QTimer::singleShot(retryInterval, this, [this, round] {
                    if (round == status_round)
                        check_server_status();
                });
                return;
            }
            // Once started, the follow tells how it went.
            if (std::exchange(service_autostart_pending, false) && on_start_service())
                return;
            set_server_status(3);
            show_error(message);
        },
        requestTimeout);
}

void UIWorkload::follow_service_start()
{
    ++status_round;
    status_retry_until = QDeadlineTimer(followTime);
    show_status_checking();
    check_server_status();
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
    if (start_service(serviceName)) {
        show_info(QStringLiteral("Service started"));
        follow_service_start();
        return true;
    }
    if (Platform::lastError() == Platform::ErrorServiceAlreadyRunning)
        show_info(system_error_text(Platform::ErrorServiceAlreadyRunning).trimmed());
    else
        show_error(QStringLiteral("Error starting service"));
    return false;
}

void UIWorkload::on_stop_service()
{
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

void UIWorkload::stop_service_and_wait()
{
    on_stop_service();
    wait_for_service_end(serviceName, stopTime);
}

void UIWorkload::restart_service()
{
    stop_service_and_wait();
    on_start_service();
}
