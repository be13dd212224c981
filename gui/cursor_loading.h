// Cursors drawn as pictures in the framework's cursor folder ":/cursors/".
#pragma once

#include <QCursor>
#include <QSize>

namespace Bramo::Style {

// The picture `name` at `size` (invalid: its own size times the UI scale) with
// its hot spot; the arrow cursor when the picture does not load.
QCursor loadCursor(const char* name, int hotX, int hotY, QSize size);

} // namespace Bramo::Style
