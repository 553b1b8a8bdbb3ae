/*
 * Joins the names under a tree root into one slash-separated path, and answers the menu questions
 * by comparing whole paths.
 */
#include "app/taskui/templates/TemplateTreePaths.h"

namespace rux::templates {

std::wstring ItemPath(const TemplateFolders& folders, TreeRoot root, const std::vector<std::wstring>& names)
{
    std::wstring path;
    switch (root) {
    case TreeRoot::Templates: path = folders.root; break;
    case TreeRoot::Skins: path = kSkinsFolderName; break;
    case TreeRoot::Backgrounds: path = kBackgroundsFolderName; break;
    }
    for (const std::wstring& name : names) {
        // A root that already ends in a slash gets no second one: "Gantt Parts/" and "A" give
        // "Gantt Parts/A", "Skins" and "Blue" give "Skins/Blue".
        if (!path.empty() && path.back() != L'/')
            path += L'/';
        path += name;
    }
    return path;
}

bool HasFolderMenu(const std::wstring& path)
{
    return !path.empty() && path != kSkinsFolderName && path != kBackgroundsFolderName;
}

bool CanDeleteFolder(const TemplateFolders& folders, const std::wstring& menuFolder)
{
    return menuFolder != folders.root;
}

} // namespace rux::templates
