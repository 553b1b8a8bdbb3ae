#pragma once
// Saving the project, or its selected tasks, as a template: the folder the
// export dialog starts with, what its OK accepts, where the file goes, and the
// write through the document adapter that handles "rux3". The folder text is
// relative to "Gantt Parts" and begins with a separator ("/" alone is "Gantt
// Parts" itself); the name is a plain file name, so the file never lands
// outside "Gantt Parts".

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/base/WinTypes.h"
#include "platform/com/activation/ComPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::templates {

// The dialog's folder for the item selected in the tree: the part of its path
// below "Gantt Parts", "/" for "Gantt Parts" itself and for anything else.
std::wstring PresetExportFolder(const std::wstring& root, const std::wstring& selectedPath);

// The folder text for a folder chosen in the browser; empty when the folder does not lie within root.
std::wstring ExportFolderFromChoice(const std::wstring& root, const std::wstring& chosen);

enum class ExportCheck { Accepted, NoName, BadName, NoFolder, FolderMissing, FileExists };

struct ExportTarget {
    ExportCheck check = ExportCheck::Accepted;
    std::wstring file;   // the template file, when the folder and name are acceptable
    std::wstring folder; // the folder it goes into
};

// What OK does with the dialog's texts: the name must be given and plain, the
// folder must lie inside root and exist; an existing file is reported for the question.
ExportTarget CheckExport(const std::wstring& root, const std::wstring& folder, const std::wstring& name);

// What the export needs of the program: its adapters in load order, the
// document they write, and the notice add-ins get before a save.
struct ExportSite {
    std::vector<CComPtr<IGanttAdapter>> adapters;
    IDocumentData* document = nullptr;
    std::function<void()> notifyFileSave;
};

// Writes the file through the first adapter that offers its extension (letter
// case counts); false when none does or the adapter's FileExport fails. An
// existing file that is a link is replaced, never written through.
bool ExportWithAdapter(const ExportSite& site, const std::wstring& file, LONG selected);

} // namespace rux::templates
