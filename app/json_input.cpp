#include "app/json_input.h"

#include "gui/bramo_application.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using nlohmann::json;

namespace {

bool refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool open_regular_file(QFile& file, QString* error)
{
    if (!QFileInfo(file.fileName()).isNativePath())
        return file.open(QIODevice::ReadOnly) || refuse(error, file.errorString());
    // Without O_NONBLOCK the open of a FIFO waits for a writer; on a regular file
    // the flag changes nothing.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int why = errno;
        ::close(fd);
        return refuse(error, QString::fromLocal8Bit(std::strerror(why)));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(error, QCoreApplication::translate("UIWorkload", "Not a regular file"));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(error, file.errorString());
    }
    return true;
}

QByteArray read_all_bytes(const QString& path, QString* error)
{
    QFile file(path);
    if (!open_regular_file(file, error))
        return {};
    QByteArray bytes = file.read(max_json_bytes + 1);
    if (error && file.error() != QFileDevice::NoError)
        *error = file.errorString();
    return bytes;
}

json parse_json(const QByteArray& bytes)
{
    if (bytes.size() > max_json_bytes)
        throw std::length_error("document larger than " + std::to_string(max_json_bytes)
                                + " bytes");
    const json::parser_callback_t limitDepth = [](int depth, json::parse_event_t, json&) {
        if (depth > max_json_depth)
            throw std::length_error("document nested deeper than "
                                    + std::to_string(max_json_depth) + " levels");
        return true;
    };
    return json::parse(bytes.cbegin(), bytes.cend(), limitDepth, true, false);
}

json::type_error json_type_error(const json& value, const char* expected)
{
    return json::type_error::create(
        302, std::string("type must be ") + expected + ", but is " + value.type_name(), &value);
}

void show_parse_error(const QString& file, const char* message)
{
    show_file_error(QCoreApplication::translate("UIWorkload", "Error parsing %1 %2")
                        .arg(file, QString::fromUtf8(message ? message : "")));
}

void show_file_error(const QString& text)
{
    if (BramoApplication* app = BramoApplication::instance()) {
        app->show_dialog(QCoreApplication::translate("UIWorkload", "Error"), text,
                         QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    qCritical().noquote() << text;
}
