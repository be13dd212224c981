/*
 * Parses the trash records that belong to the files in a trash folder and resolves the path each
 * one names. Every entry of files/ gets a map entry, hidden ones included. The path is empty when
 * its record is not well formed.
 */
#include "tests/support/trash_records.h"

#include "tests/support/sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace TestSupport {

namespace {

bool encodedOnly(const QByteArray& value)
{
    for (const char c : value) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || QByteArrayLiteral("-._~").contains(c);
        // "a%20b/c" passes; "a b" fails on the space.
        if (!unreserved && c != '/' && c != '%')
            return false;
    }
    return true;
}

QString recordedPath(const QByteArray& record, const QString& top)
{
    const QList<QByteArray> lines = record.split('\n');
    // The header must be exactly the first line, so an empty record fails here.
    if (lines.value(0) != "[Trash Info]")
        return {};
    QByteArray path;
    QByteArray date;
    for (const QByteArray& line : lines) {
        // Keys are matched on any line, and a key seen twice keeps its last value.
        if (line.startsWith("Path="))
            path = line.mid(5);
        else if (line.startsWith("DeletionDate="))
            date = line.mid(13);
    }
    if (path.isEmpty() || !encodedOnly(path)
        || !QDateTime::fromString(QString::fromLatin1(date), QStringLiteral("yyyy-MM-ddThh:mm:ss")).isValid())
        return {};
    const QString decoded = QFile::decodeName(QByteArray::fromPercentEncoding(path));
    // A relative "docs/a%20b.txt" with top "/media/disk" becomes "/media/disk/docs/a b.txt".
    return decoded.startsWith(QLatin1Char('/')) ? decoded : QDir(top).filePath(decoded);
}

} // namespace

QMap<QString, QString> trashedFrom(const QString& trash, const QString& top)
{
    QMap<QString, QString> found;
    const QDir files(trash + QStringLiteral("/files"));
    for (const QString& name : files.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        found.insert(name, recordedPath(readFile(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")), top));
    return found;
}

} // namespace TestSupport
