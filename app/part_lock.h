// A download writes its part under an exclusive lock on the open file: a
// second download of the same file, in this program or another, fails at once
// instead of appending to it, and Delete leaves the part alone.
#pragma once

#include <QString>

class QFile;

// Takes the lock on `part`, which is open, for as long as it stays open.
// False when another holds it, or when the one that held it before renamed or
// removed the part meanwhile, so that it is no part any more. A file system
// without locks takes every part.
bool lock_part(QFile& part);

// What the user is told of a part that another holds.
QString part_in_use_text();
