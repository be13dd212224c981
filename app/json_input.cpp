/*
 * Reads the program's JSON inputs under fixed size and nesting limits and reports what is wrong
 * with them. open_regular_file admits only regular files, and read_all_bytes stops one byte past
 * max_json_bytes. parse_json refuses anything larger, then runs the library's SAX parser into
 * DepthLimitedBuilder, which builds the tree itself and throws on too much nesting. Failures come
 * back as false with a reason, as thrown library or length errors, or through show_file_error as a
 * dialog or, without an application object, a log line.
 */
#include "app/json_input.h"

#include "gui/bramo_application.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using nlohmann::json;

namespace {

// Stores the reason when the caller wants one and returns false, so each failing path ends in a
// single return.
bool refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Builds the document as the library's own parser does, and refuses one nested
// deeper than max_json_depth. The library's callback parser could count the
// depth too, but at the end of each object it scans the enclosing container:
// a file with a long list of objects took minutes.
class DepthLimitedBuilder
{
public:
    explicit DepthLimitedBuilder(json& root)
        : root(root)
    {
    }

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(json::number_integer_t value) { return add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return add(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return add(value); }
    bool string(json::string_t& value) { return add(value); }
    bool binary(json::binary_t& value) { return add(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool key(json::string_t& name)
    {
        check_depth();
        // Inserts a null member, or reuses the one a repeated key already made, so the later value
        // wins; place fills it through this pointer.
        member = &(*containers.back())[name];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_array() { return close(); }

    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error)
    {
        // Rethrowing the library's own exception makes parse_json throw it instead of returning
        // false.
        throw error;
    }

private:
    // Each value and key counts the containers around it, as the callback
    // parser's depth does.
    void check_depth() const
    {
        // Example: with max_json_depth at 256, a value with 256 open containers around it passes
        // and one with 257 throws; open checks before it pushes, so a container counts only the
        // containers enclosing it.
        if (containers.size() > std::size_t(max_json_depth))
            throw std::length_error("document nested deeper than " + std::to_string(max_json_depth)
                                    + " levels");
    }

    json* place(json&& value)
    {
        check_depth();
        if (containers.empty()) {
            root = std::move(value);
            return &root;
        }
        json& parent = *containers.back();
        // Arrays append; otherwise the parent is an object, and member is the slot that key made
        // for this value.
        if (parent.is_array()) {
            auto& items = parent.get_ref<json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *member = std::move(value);
        return member;
    }

    bool add(json&& value)
    {
        place(std::move(value));
        return true;
    }

    bool open(json::value_t type)
    {
        containers.push_back(place(json(type)));
        return true;
    }

    bool close()
    {
        containers.pop_back();
        return true;
    }

    json& root;
    // The open objects and arrays, innermost last; pointers stay valid because
    // only the innermost one grows.
    std::vector<json*> containers;
    json* member = nullptr;
};

} // namespace

bool open_regular_file(QFile& file, QString* error)
{
    // Non-native paths, such as Qt resources, have no file descriptor to check and go straight
    // through QFile.
    if (!QFileInfo(file.fileName()).isNativePath())
        return file.open(QIODevice::ReadOnly) || refuse(error, file.errorString());
    // Without O_NONBLOCK the open of a FIFO waits for a writer; on a regular file
    // the flag changes nothing.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        // errno is saved first because close may overwrite it.
        const int why = errno;
        ::close(fd);
        return refuse(error, QString::fromLocal8Bit(std::strerror(why)));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(error, QCoreApplication::translate("UIWorkload", "Not a regular file"));
    }
    // On success QFile takes the descriptor and closes it itself; only on failure is it closed
    // here.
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
    // Example: a file of exactly 16 MiB comes back whole, while a larger one comes back as 16 MiB
    // plus one byte, which parse_json then refuses.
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
    json document;
    DepthLimitedBuilder builder(document);
    // strict set to true refuses anything after the value, and ignore_comments set to false treats
    // comments as errors.
    json::sax_parse(bytes.cbegin(), bytes.cend(), &builder, json::input_format_t::json, true, false);
    return document;
}

json::type_error json_type_error(const json& value, const char* expected)
{
    // 302 is the library's id for a wrong-type error, and the message follows the library's
    // wording.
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
    // Without the application object the text goes to the log unquoted.
    if (BramoApplication* app = BramoApplication::instance()) {
        app->show_dialog(QCoreApplication::translate("UIWorkload", "Error"), text,
                         QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    qCritical().noquote() << text;
}
