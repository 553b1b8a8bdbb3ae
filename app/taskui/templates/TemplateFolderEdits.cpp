/*
 * Makes and deletes folders below the templates root and reports each failure as a result with a
 * translation key. Both operations pass the path through WithinRoot, which checks its text and
 * then the folders on the way for links, before they change the disk.
 */
#include "app/taskui/templates/TemplateFolderEdits.h"

#include "common/files/PlainFileName.h"
#include "common/files/WidePath.h"

#include <system_error>

using rux::common::IsPlainFileName;
using rux::common::PathFromWide;
using rux::common::WideFromPath;

namespace rux::templates {

namespace fs = std::filesystem;

namespace {

// The names leading from "Gantt Parts" down to path; false when path is not
// "Gantt Parts" or below it, or a folder on the way is a symbolic link.
bool WithinRoot(const TemplateFolders& folders, const std::wstring& text, fs::path* relative)
{
    *relative = PathBelow(folders.root, text);
    if (relative->empty())
        return false;
    if (*relative == ".")
        return true;
    fs::path walked = FolderPath(folders.root);
    // The last name is left out: for "A/B/C" only "A" and "A/B" are checked. Callers treat the
    // last one differently, since a linked parent is refused but a link to be deleted is removed.
    for (const fs::path& name : relative->parent_path()) {
        walked /= name;
        std::error_code error;
        if (fs::symlink_status(walked, error).type() == fs::file_type::symlink)
            return false;
    }
    return true;
}

FolderEditResult Failure(const fs::path& path, std::wstring causeKey)
{
    return {false, WideFromPath(path), std::move(causeKey)};
}

} // namespace

FolderEditResult CreateTemplateFolder(const TemplateFolders& folders, const std::wstring& parent,
                                      const std::wstring& name)
{
    fs::path relative;
    // Joined before the checks so that each failure can name the folder.
    const fs::path folder = FolderPath(parent) / PathFromWide(name);
    if (!IsPlainFileName(name) || PathFromWide(name).empty())
        return Failure(folder, L"sTemplateFolderNameRefused");
    if (!WithinRoot(folders, parent, &relative))
        return Failure(folder, L"sTemplateFolderOutside");
    std::error_code error;
    // WithinRoot did not check the parent itself, so it is checked here. The root may be a link.
    if (fs::symlink_status(FolderPath(parent), error).type() == fs::file_type::symlink && relative != ".")
        return Failure(folder, L"sTemplateFolderOutside");
    if (fs::exists(fs::symlink_status(folder, error)))
        return Failure(folder, L"sTemplateFolderExists");
    // Also makes a missing parent or root. The result is false when no folder was created, which
    // counts as a failure.
    if (!fs::create_directories(folder, error) || error)
        return Failure(folder, L"sTemplateFolderNotMade");
    return {true, WideFromPath(folder), {}};
}

FolderEditResult DeleteTemplateFolder(const TemplateFolders& folders, const std::wstring& text)
{
    fs::path relative;
    const fs::path folder = FolderPath(text);
    // "." is the root itself, which must not be deleted.
    if (!WithinRoot(folders, text, &relative) || relative == ".")
        return Failure(folder, L"sTemplateFolderOutside");
    std::error_code error;
    // Looks at the link itself, so a dangling link still exists here and can be deleted.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (!fs::exists(status))
        return Failure(folder, L"sTemplateFolderMissing");
    // remove_all deletes links themselves, never what they point to.
    if (fs::remove_all(folder, error) == static_cast<std::uintmax_t>(-1) || error)
        return Failure(folder, L"sTemplateFolderNotDeleted");
    return {true, WideFromPath(folder), {}};
}

} // namespace rux::templates
