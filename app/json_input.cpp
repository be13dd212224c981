#include "app/json_input.h"

#include "gui/bramo_application.h"

#include <QCoreApplication>
#include <QFile>

#include <stdexcept>
#include <string>

using nlohmann::json;

QByteArray read_all_bytes(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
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
