#pragma once
// The control's command codes (members 172, 323, 324 and the module's
// commands): what each does to the caret's text, when it can run, and whether
// its check mark shows. Commands that ask the user (a file, a picture, a
// search text) go through the prompts, which tests replace.

#include "platform/base/WinTypes.h"

#include <QString>

#include <functional>

namespace rux::richedit {

class RichEditControl;

struct RichEditPrompts {
    // A file to open or save (the filter as the file dialog takes it); empty when cancelled.
    std::function<QString(bool save, const QString& filter)> file;
    // The text to find; empty when cancelled.
    std::function<QString()> findText;
};

// File dialogs and an input dialog: the prompts of a new control.
RichEditPrompts DialogPrompts();

bool CommandEnabled(RichEditControl& control, LONG code);
bool CommandChecked(RichEditControl& control, LONG code);
bool RunCommand(RichEditControl& control, LONG code);

// The document replaced by the file at path, or written to it; false when the file cannot be read or written.
bool OpenRtfFile(RichEditControl& control, const QString& path);
bool SaveRtfFile(RichEditControl& control, const QString& path);

} // namespace rux::richedit
