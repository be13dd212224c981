// Replaces a whole file in one step: the bytes go to a new file beside it, which
// takes the old one's place only once every byte has reached the disk. QSaveFile
// alone does not promise that: its write() only fills Qt's buffer, and commit()
// renames the new file over the old one even when the flush inside it failed.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace Platform {

class WholeFileWriter
{
public:
    explicit WholeFileWriter(const QString& path);

    // False, with the system's reason in failure(), when the file cannot be
    // written; the old file is then kept as it was.
    bool open();
    // Every byte reaches the file before it returns true.
    bool write(const QByteArray& bytes);
    // Flushed to the disk, then renamed over the old file; after a failure of any
    // step the new file is removed and the old one stays.
    bool commit();

    QString fileName() const { return file.fileName(); }
    // The system's text, such as "No space left on device", and its errno.
    QString failure() const { return reason; }
    int failureErrno() const { return reasonErrno; }

private:
    bool fail(int error, const QString& why);

    QSaveFile file;
    QString reason;
    int reasonErrno = 0;
    bool failed = false;
};

// The whole of `bytes` as the file at `path`; false with the reason in `failure`
// and its errno in `failureErrno`.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* failure = nullptr,
                    int* failureErrno = nullptr);

// The folder that holds `path` reaches the disk with its entries, so that a
// file renamed into it keeps its new name after a power cut; false when it
// could not be synced.
bool syncFolderOf(const QString& path);

} // namespace Platform
