// What a models folder move is doing, on record beside the service's machine
// settings (outside both folders, and kept across a reboot) from before its
// first file until it has ended, so that a move cut short by a kill, a crash or
// a power cut is finished or undone by the next window instead of leaving the
// files split between two folders.
#pragma once

#include <QString>

#include <optional>

struct MoveRecord
{
    // The models folder as the settings named it, the folder chosen, and the
    // path the settings get (with its trailing separator).
    QString from;
    QString to;
    QString new_root;
    // The settings name the new folder, or are being pointed at it: from here
    // on the move is finished, never undone.
    bool switched = false;
    // The file on its way, either way: a copy of it may stand on both sides.
    QString file_from;
    QString file_to;

    static QString path();
    // The record of a move that has not ended; nothing when there is none. One
    // that cannot be read is there all the same, with `error` set.
    static std::optional<MoveRecord> read(QString* error = nullptr);
    static bool exists();
    // Replaces the record in one step; false with the system's reason, and its
    // error number in Platform::lastError().
    bool write(QString* error = nullptr) const;
    // Names `origin` as the file on its way to `destination`, or none.
    bool write_file(const QString& origin, const QString& destination, QString* error = nullptr);
    static bool remove(QString* error = nullptr);
};
