// The file operations behind "Delete Checked" and "Move Models Folder".
#pragma once

#include <QString>

class QProgressDialog;
struct MoveRecord;

struct FolderStats
{
    int count = 0;
    qint64 total = 0;
};

// Files moved so far by the running move_folder: the progress dialog's value.
extern int moved_file_count;

// Moves one file to the trash, from where the user can restore it. A file no
// trash can take stays where it is; `failure` then tells why, in the words the
// message line puts after the file's path.
bool recycle_file(const QString& path, QString* failure = nullptr);

// Files below `folder` and their bytes; hidden and system entries do not count.
FolderStats folder_statistics(const QString& folder);

// Moves every file below `source` into `target`, keeping the folder structure;
// 0 on success, else the error number of the file that could not be moved or
// the folder that could not be made. The emptied source folders go only at the
// end; a failed move puts back the files it moved and removes the folders it
// made, so a retry starts clean, and `put_back` tells whether all went back.
// Before each file `record`, when given, names it as the one on its way. Links
// are moved as they are, never followed.
int move_folder(const QString& source, const QString& target, QProgressDialog* dialog,
                MoveRecord* record = nullptr, bool* put_back = nullptr);

// Moves every file still below `source` into `target` and removes the emptied
// folders, without undoing anything on failure: for a move that was cut short,
// finished or undone. 0, or the error number of what could not be moved.
int move_remaining(const QString& source, const QString& target, MoveRecord* record = nullptr);
