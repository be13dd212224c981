/*
 * Runs a small HTTP server whose listening address comes from the configuration file. The
 * constructor reads the configuration and registers the routes. bind() must come before run(),
 * which blocks while serving until stop() is called from another thread. The mutex guards the
 * parsed settings, which the reload route rewrites on a server thread while bind() reads them.
 */
#include "service/quelmo_server.h"

#include "app/config_json.h"
#include "app/service_paths.h"
#include "service/service_log.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>

namespace {

// The JSON body that both action routes answer with.
const char* const okBody = R"({"result":"OK"})";

} // namespace

QuelmoServer::QuelmoServer()
{
    // Read before any route exists so that bind() has an address and port; if reading fails, the
    // defaults stay.
    reload();

    // A plain answer for anything probing whether the port is served.
    http.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("running", "text/plain");
    });
    http.Get("/bramo/v1/free-resources", [](const httplib::Request&, httplib::Response& res) {
        // Only logs the request before answering OK.
        log_line(QStringLiteral("resources freed"));
        res.set_content(okBody, "application/json");
    });
    http.Get("/bramo/v1/reload", [this](const httplib::Request&, httplib::Response& res) {
        // Runs on a server thread, which is why reload() takes the lock itself.
        reload();
        res.set_content(okBody, "application/json");
    });
    // The port is this service's alone: httplib's default SO_REUSEPORT would let
    // a second service listen on it beside the first and share its requests.
    http.set_socket_options([](socket_t sock) {
        const int yes = 1;
        // SO_REUSEADDR still lets a restart bind at once while old connections linger in
        // TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // One request per connection: an idle keep-alive connection would hold up the
    // end on SIGTERM for the whole keep-alive time.
    http.set_keep_alive_max_count(1);
    // Called after each request is handled, giving one log line with the method, path and status.
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        log_line(QStringLiteral("%1 %2 -> %3")
                     .arg(QString::fromStdString(req.method), QString::fromStdString(req.path),
                          QString::number(res.status)));
    });
}

void QuelmoServer::reload()
{
    const std::lock_guard<std::mutex> lock(configMutex);
    const QString path = config_file_path();
    const nlohmann::json document = read_config_json();
    // Reset first, so a failed parse leaves the defaults rather than a half-filled mix.
    settings = ServerConfig();
    if (!settings_from_config_json(document, settings)) {
        log_line(QStringLiteral("no usable configuration at %1, using the defaults").arg(path));
        return;
    }
    // A document that is not an object, or a "models" entry that is missing or not an array,
    // counts as zero installed workloads.
    const auto models = document.is_object() ? document.find("models") : document.end();
    const std::size_t installed =
        models != document.end() && models->is_array() ? models->size() : 0;
    log_line(QStringLiteral("configuration %1: default model \"%2\", %3 installed workloads")
                 .arg(path, QString::fromStdString(settings.default_model), QString::number(installed)));
}

bool QuelmoServer::bind()
{
    std::string ip;
    int port = 0;
    {
        const std::lock_guard<std::mutex> lock(configMutex);
        ip = settings.listen_ip;
        port = settings.listen_port;
    }
    // Cleared so that a failure which sets no errno is reported as an unknown reason instead of a
    // stale error.
    errno = 0;
    if (!http.bind_to_port(ip, port)) {
        const int error = errno;
        log_line(QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(QString::fromStdString(ip), QString::number(port),
                          QString::fromLocal8Bit(error ? std::strerror(error) : "unknown reason")));
        return false;
    }
    log_line(QStringLiteral("listening on %1:%2").arg(QString::fromStdString(ip), QString::number(port)));
    return true;
}

bool QuelmoServer::run()
{
    // Serves on the socket that bind() opened, and returns once stop() ends the loop.
    return http.listen_after_bind();
}

bool QuelmoServer::running() const
{
    return http.is_running();
}

void QuelmoServer::stop()
{
    http.stop();
}
