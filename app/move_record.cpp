/*
 * Keeps a move's record as one JSON file in the machine settings folder. write replaces it whole,
 * read turns it back into a MoveRecord, and remove deletes it. Because the file being there marks
 * a move that has not ended, read tells apart a missing file, which gives nothing, from one it
 * cannot open or parse, which gives an empty record plus the error.
 */
#include "app/move_record.h"

#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/whole_file_writer.h"

#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <exception>

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A key that is missing or is not a string reads as empty, so a "from" given as a number names no
// folder.
QString text(const nlohmann::json& document, const char* key)
{
    const auto found = document.find(key);
    return found != document.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                         : QString();
}

} // namespace

QString MoveRecord::path()
{
    return Platform::settingsFolder(Platform::Scope::Machine) + QStringLiteral("/BRAMO/Quelmo.move.json");
}

std::optional<MoveRecord> MoveRecord::read(QString* error)
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return std::nullopt;
        if (error)
            *error = file.errorString();
        return MoveRecord();
    }
    MoveRecord record;
    try {
        const nlohmann::json document = nlohmann::json::parse(file.readAll().toStdString());
        record.from = text(document, "from");
        record.to = text(document, "to");
        record.new_root = text(document, "new-root");
        // A missing "switched" reads as false; one of another type throws, and the catch below
        // gives an empty record.
        record.switched = document.value("switched", false);
        record.file_from = text(document, "file-from");
        record.file_to = text(document, "file-to");
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return MoveRecord();
    }
    if (error && (record.from.isEmpty() || record.to.isEmpty()))
        *error = QStringLiteral("the record names no folders");
    return record;
}

bool MoveRecord::exists()
{
    return QFileInfo::exists(path());
}

bool MoveRecord::write(QString* error) const
{
    nlohmann::json document = {
        {"from", utf8(from)}, {"to", utf8(to)}, {"new-root", utf8(new_root)}, {"switched", switched}};
    // The file pair is written only while a file is on its way; once it is left out, read gives
    // empty strings for both.
    if (!file_from.isEmpty()) {
        document["file-from"] = utf8(file_from);
        document["file-to"] = utf8(file_to);
    }
    int failure = 0;
    if (Platform::writeWholeFile(path(), QByteArray::fromStdString(document.dump(2)), error, &failure))
        return true;
    Platform::setLastError(Platform::windowsErrorFromErrno(failure));
    return false;
}

bool MoveRecord::write_file(const QString& origin, const QString& destination, QString* error)
{
    file_from = origin;
    file_to = destination;
    return write(error);
}

bool MoveRecord::remove(QString* error)
{
    QFile file(path());
    // A record that is already gone counts as removed.
    if (!file.exists() || file.remove()) {
        Platform::syncFolderOf(path());
        return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}
