#pragma once
// What a folder tree item of the template bar stands for: its path, built from
// its own text and its ancestors' texts, and the rules of its context menu.

#include "app/taskui/templates/TemplateFolders.h"

#include <string>
#include <vector>

namespace rux::templates {

enum class TreeRoot { Backgrounds, Templates, Skins };

// The path of an item below root whose texts, from the root's child down to
// the item, are names: the templates root is the "Gantt Parts" folder itself
// and a folder below it that folder plus the names; the skins and backgrounds
// roots are the bare words "Skins" and "Backgrounds".
std::wstring ItemPath(const TemplateFolders& folders, TreeRoot root, const std::vector<std::wstring>& names);

// Whether right-clicking an item of this path opens the folder menu: template
// folders do; the skins and backgrounds roots and empty space (an empty path) do not.
bool HasFolderMenu(const std::wstring& path);
// Whether "delete folder" is offered for the folder: any template folder but "Gantt Parts" itself.
bool CanDeleteFolder(const TemplateFolders& folders, const std::wstring& menuFolder);

} // namespace rux::templates
