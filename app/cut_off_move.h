// A models folder move that a kill, a crash or a power cut stopped half way,
// taken up from its record by the next window: undone, as a failed move is,
// unless the settings already name the new folder or every file is across,
// when undoing would only copy them all back; then it is finished.
#pragma once

#include "app/move_record.h"

#include <QString>

struct CutOffMoveEnd
{
    enum class Outcome { Finished, Undone, Failed };
    Outcome outcome = Outcome::Failed;
    // What the user is told: where the files are now.
    QString text;
    // Why a finished move left config.json as it was (see switch_models_folder).
    QString config_error;
};

// Ends the move on record; the caller holds the models folder alone. The record
// goes once the move is finished or undone; one that fails keeps it, and never
// deletes the only copy of a file.
CutOffMoveEnd end_cut_off_move(MoveRecord record);
