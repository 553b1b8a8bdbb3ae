#pragma once
// Making and deleting template folders below "Gantt Parts". Names are plain
// names (no separators, not "." or ".."), nothing is made or deleted outside
// "Gantt Parts", and a symbolic link is deleted as a link, never what it
// points to. A failure names its cause (a translation key); the disk is as it
// was before the call, or as far as a deletion got.

#include "app/taskui/templates/TemplateFolders.h"

#include <string>

namespace rux::templates {

struct FolderEditResult {
    bool done = false;
    std::wstring path;     // the folder made or deleted
    std::wstring causeKey; // why it failed: the key of the message's text
};

// Makes the folder name in parent, a template folder (or "Gantt Parts" itself,
// which is made when missing).
FolderEditResult CreateTemplateFolder(const TemplateFolders& folders, const std::wstring& parent,
                                      const std::wstring& name);
// Deletes the folder below "Gantt Parts" and everything in it.
FolderEditResult DeleteTemplateFolder(const TemplateFolders& folders, const std::wstring& folder);

} // namespace rux::templates
