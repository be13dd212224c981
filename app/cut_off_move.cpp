/*
 * Ends a move of the models folder that was interrupted, using the MoveRecord saved from it.
 * end_cut_off_move picks a direction: forward when the record says the settings were already
 * switched, or when every file is across; otherwise back. It first settles the single file that
 * was in mid-move. Then finish() moves the rest to the target and switches the settings, or undo()
 * brings the files back to the source. The record is removed only when that succeeds; any failure
 * returns a text saying no file was deleted.
 */
#include "app/cut_off_move.h"

#include "app/folder_operations.h"
#include "app/models_folder_switch.h"
#include "app/service_control.h"
#include "platform/file_move.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The comparison uses the folder's canonical path, so a folder that does not exist contains
// nothing.
bool liesIn(const QString& path, const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !canonical.isEmpty() && path_inside(QFileInfo(path).absoluteFilePath(), canonical);
}

// The file on its way stands whole on both sides: the move stopped between its
// copy taking its name and the source going.
bool copiedTwice(const MoveRecord& record)
{
    const QFileInfo from(record.file_from);
    const QFileInfo to(record.file_to);
    // Equal sizes on both sides count as two whole copies; an empty file_from means no file was on
    // its way.
    return !record.file_from.isEmpty() && from.isFile() && to.isFile() && from.size() == to.size();
}

// Files below `folder`, the second copy of the file on its way not counted.
int filesIn(const QString& folder, const MoveRecord& record)
{
    if (!QFileInfo(folder).isDir())
        return 0;
    // The duplicate is subtracted once when either copy lies in the folder: a folder with 3 files,
    // one of them the spare copy, counts 2.
    const bool spare = copiedTwice(record) && (liesIn(record.file_from, folder) || liesIn(record.file_to, folder));
    return folder_statistics(folder).count - (spare ? 1 : 0);
}

bool holdsFiles(const QString& folder, const MoveRecord& record)
{
    return filesIn(folder, record) > 0;
}

// The file on its way when the move stopped: its hidden copy goes, and of two
// whole copies the one on the side that is left.
void settleFileOnItsWay(const MoveRecord& record, const QString& leaving)
{
    if (record.file_from.isEmpty())
        return;
    const bool twice = copiedTwice(record);
    // The hidden copy names on both sides are removed in every case, before the check for two
    // whole copies.
    for (const QString& path : {record.file_from, record.file_to})
        QFile::remove(Platform::moveCopyName(path));
    if (!twice)
        return;
    // Of two whole copies, the one in the folder being left is deleted; when neither copy lies
    // there, nothing is deleted.
    const QString spare = liesIn(record.file_from, leaving) ? record.file_from : record.file_to;
    if (liesIn(spare, leaving))
        QFile::remove(spare);
}

// The folders a move made below `folder` that hold nothing, children first.
void removeEmptyFolders(const QString& folder)
{
    QStringList folders;
    QDirIterator found(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (found.hasNext())
        folders << found.next();
    // Sorting the longest paths first puts each child before its parent, so a parent emptied in
    // the same pass can also go; rmdir leaves any folder that still holds something.
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& path : folders)
        QDir().rmdir(path);
}

CutOffMoveEnd failed(const QString& why, const MoveRecord& record)
{
    CutOffMoveEnd end;
    end.text = QCoreApplication::translate("UIWorkload",
                                           "The last move of the models folder (from %1 to %2) was cut off and "
                                           "cannot be ended now: %3. No file was deleted; the service stays "
                                           "stopped, and the next Harbell window tries again.")
                   .arg(record.from, record.to, why);
    return end;
}

QString missingText(const QString& folder)
{
    return QCoreApplication::translate("UIWorkload", "%1 is missing, its disk may not be connected").arg(folder);
}

// The system's sentence, to stand inside another.
QString errorText(int code)
{
    // The system's sentence is trimmed and loses its full stop, so it fits the %3 slot of
    // failed().
    QString text = system_error_text(quint32(code)).trimmed();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

CutOffMoveEnd finish(MoveRecord& record)
{
    if (!QFileInfo(record.to).isDir())
        return failed(missingText(record.to), record);
    // switched is written to the record before any file moves, so a second interruption resumes in
    // the forward direction.
    if (!record.switched) {
        record.switched = true;
        QString why;
        if (!record.write(&why))
            return failed(why, record);
    }
    if (QFileInfo(record.from).isDir()) {
        // A nonzero return is taken as a system error code and reported through errorText.
        if (const int code = move_remaining(record.from, record.to, &record))
            return failed(errorText(code), record);
    }
    CutOffMoveEnd end;
    // The settings name new_root only after all the files are across.
    if (!switch_models_folder(record.from, record.new_root, &end.config_error))
        return failed(QCoreApplication::translate("UIWorkload", "the machine settings cannot be written"),
                      record);
    end.outcome = CutOffMoveEnd::Outcome::Finished;
    end.text = QCoreApplication::translate("UIWorkload", "The last move of the models folder was cut off; it was finished in %1")
                   .arg(record.new_root);
    return end;
}

CutOffMoveEnd undo(MoveRecord& record)
{
    // Files in the target go back; a target holding only folders just has its empty subfolders
    // removed, and the target itself stays.
    if (holdsFiles(record.to, record)) {
        if (!QFileInfo(record.from).isDir())
            return failed(missingText(record.from), record);
        if (const int code = move_remaining(record.to, record.from, &record))
            return failed(errorText(code), record);
    } else if (QFileInfo(record.to).isDir()) {
        removeEmptyFolders(record.to);
    }
    CutOffMoveEnd end;
    end.outcome = CutOffMoveEnd::Outcome::Undone;
    end.text = QCoreApplication::translate("UIWorkload",
                                           "The last move of the models folder was cut off; its files are back in %1")
                   .arg(record.from);
    return end;
}

} // namespace

CutOffMoveEnd end_cut_off_move(MoveRecord record)
{
    qWarning().noquote() << "Ending the cut-off move of the models folder from" << record.from << "to"
                         << record.to;
    // Undone unless the settings name the new folder already, or all is across.
    const bool forward = record.switched
                         || (holdsFiles(record.to, record) && QFileInfo(record.from).isDir()
                             && !holdsFiles(record.from, record));
    // The file on its way is settled first, so the counts in finish() and undo() see no duplicate:
    // going forward the source copy goes, going back the target copy goes.
    settleFileOnItsWay(record, forward ? record.from : record.to);
    CutOffMoveEnd end = forward ? finish(record) : undo(record);
    if (end.outcome == CutOffMoveEnd::Outcome::Failed)
        return end;
    QString why;
    // The record is removed only after success, so a failed end leaves it in place for the next
    // try.
    if (!MoveRecord::remove(&why))
        return failed(why, record);
    return end;
}
