#pragma once
// Pictures of a document saved and opened again through the program's own
// commands: File > Save As with the plain XML type chosen in the file dialog,
// the new-document chooser and the workbook export's file dialog, and the
// resources sheet of the document opened again from what it wrote.

#include <QDir>

namespace rux::shell {
class GanttApplication;
}

// Adds three resources with costs, saves the document with File > Save As as
// "XML document" into folder/saved (saveas-xml-dialog.png: the dialog as the
// user filled it in, over the main window), checks that the file written is
// plain XML, saves new-document.png (File > New's chooser, cancelled) and
// export-excel-dialog.png (the sheet export's file dialog with the workbook
// type, cancelled), closes the document, opens the file again and saves
// reopened-resources.png with its resources sheet shown. False when a step failed.
bool SaveFileShots(rux::shell::GanttApplication& application, const QDir& folder);
