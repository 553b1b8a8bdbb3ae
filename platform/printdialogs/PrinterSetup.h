#pragma once
// Print settings put on a printer and read back from it.

#include "platform/printdialogs/PrintDialogServices.h"

class QPrinter;

namespace rux::printing {

// Printing to a file makes the printer a PDF writer into that file.
void ApplySettings(QPrinter& printer, const PrintSettings& settings);
PrintSettings SettingsOf(const QPrinter& printer);

} // namespace rux::printing
