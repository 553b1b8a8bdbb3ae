#pragma once
// Whether opening a file could run something: a program or script with the
// execute permission, or a file the desktop would hand to an interpreter or
// run itself (a desktop entry, a script, a program of another system, a Java
// archive, an application image), recognised by type, name or first bytes.
// Such a file opens only after the user agreed.

class QFileInfo;

namespace rux::shell {

bool CanRun(const QFileInfo& file);

} // namespace rux::shell
