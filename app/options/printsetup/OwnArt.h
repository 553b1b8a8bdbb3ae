#pragma once
// The program's own pictures by number, for the picture controls of the dialogs.

class QPixmap;

namespace rux::options {

// An empty pixmap when the program has no picture of that number.
QPixmap OwnPicture(int id);

} // namespace rux::options
