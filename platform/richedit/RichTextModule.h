#pragma once
// The rich-text module's functions beside the control's members: module
// commands (save and open a .rtf file, numbering) and the colours at a text
// position. Each takes the hosted control (rux::host::HostedControlOfWidget or
// ControlHost::HostedControl gives it) and answers false when it is not a
// rich-text control or the call fails.

#include "platform/base/WinHandles.h"
#include "platform/com/interfaces/Unknown.h"

#include <string>

namespace rux::richedit {

// Whether a module command (RichEditCommand::SaveFile, OpenFile, Numbering) can run now.
bool ModuleCommandEnabled(IUnknown* control, LONG code);
// Whether its check mark shows (numbering at the caret).
bool ModuleCommandChecked(IUnknown* control, LONG code);
// Runs it: save and open ask for a file with the file dialog; numbering switches the
// caret's paragraphs between numbered and plain.
bool RunModuleCommand(IUnknown* control, LONG code);

// The text and background colours (0x00BBGGRR) of the character at position.
bool ColorsAt(IUnknown* control, LONG position, COLORREF* text, COLORREF* background);

// Save and open without a dialog: the control's document written to, or replaced
// by, the .rtf file at path. Opening a file that is not RTF shows it as plain text.
bool SaveRtfFile(IUnknown* control, const std::wstring& path);
bool OpenRtfFile(IUnknown* control, const std::wstring& path);

} // namespace rux::richedit
