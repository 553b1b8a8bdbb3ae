/*
 * Works out where an exported template goes and writes it through a document adapter. A folder
 * from the tree or the browser becomes a text with a leading slash, CheckExport turns that text
 * and a name into a target file or a reason for refusal, and ExportWithAdapter writes the file.
 * CheckExport only looks at the disk; changes begin in ExportWithAdapter.
 */
#include "app/taskui/templates/TemplateExport.h"

#include "app/taskui/templates/TemplateFolders.h"

#include "common/files/PlainFileName.h"
#include "common/files/WidePath.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <filesystem>
#include <system_error>

using rux::common::IsPlainFileName;
using rux::common::PathFromWide;
using rux::common::WideFromPath;

namespace rux::templates {

namespace fs = std::filesystem;

namespace {

std::wstring FolderText(const fs::path& relative)
{
    // PathBelow gives "." for the root itself, which becomes "/"; "A/B" becomes "/A/B".
    return relative == "." ? L"/" : L"/" + WideFromPath(relative);
}

std::wstring Text(const BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// A template the user chose to replace may be a link to a file elsewhere: a
// save writes where a link leads, so the link itself goes and the export makes
// a file of its own in the templates folder. False when the link stays.
bool ReplaceLinkedTemplate(const std::wstring& file)
{
    std::error_code error;
    const fs::path path = PathFromWide(file);
    // symlink_status looks at the link, not its target, so a dangling link is found too. A plain
    // or absent file needs no removal.
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return true;
    return fs::remove(path, error) && !error;
}

} // namespace

std::wstring PresetExportFolder(const std::wstring& root, const std::wstring& selectedPath)
{
    const fs::path relative = PathBelow(root, selectedPath);
    return relative.empty() ? L"/" : FolderText(relative);
}

std::wstring ExportFolderFromChoice(const std::wstring& root, const std::wstring& chosen)
{
    const fs::path relative = PathBelow(root, chosen);
    // Unlike the preset, a folder outside the root gives an empty text, which CheckExport answers
    // with NoFolder.
    return relative.empty() ? std::wstring() : FolderText(relative);
}

ExportTarget CheckExport(const std::wstring& root, const std::wstring& folder, const std::wstring& name)
{
    if (name.empty())
        return {ExportCheck::NoName, {}, {}};
    if (!IsPlainFileName(name))
        return {ExportCheck::BadName, {}, {}};
    if (folder.empty())
        return {ExportCheck::NoFolder, {}, {}};
    // The leading slash must go: joining an absolute path would replace the root instead of
    // extending it.
    const std::wstring inside = folder.front() == L'/' ? folder.substr(1) : folder;
    const fs::path target = FolderPath(root) / PathFromWide(inside);
    // Catches ".." in the typed text: with root "/p/R/", the folder "/../x" becomes "/p/x", which
    // is not below "/p/R", and is refused.
    const fs::path relative = PathBelow(root, WideFromPath(target));
    std::error_code error;
    if (relative.empty() || !fs::is_directory(target, error))
        return {ExportCheck::FolderMissing, {}, {}};
    // A link inside "Gantt Parts" that leads out of it counts as a folder outside.
    if (PathBelow(WideFromPath(fs::weakly_canonical(PathFromWide(root), error)),
                  WideFromPath(fs::weakly_canonical(target, error)))
            .empty())
        return {ExportCheck::FolderMissing, {}, {}};
    // The extension is appended, not replaced, so the name "a.b" gives "a.b.rux3".
    const fs::path file = target.lexically_normal() / (PathFromWide(name).native() + ".rux3");
    // A dangling link also counts as an existing file, so the question is asked before it is
    // replaced.
    const ExportCheck check = fs::exists(fs::symlink_status(file, error)) ? ExportCheck::FileExists
                                                                          : ExportCheck::Accepted;
    // The paths are filled in for FileExists as well, so the caller can go on once the user agrees
    // to replace the file.
    return {check, WideFromPath(file), WideFromPath(target)};
}

bool ExportWithAdapter(const ExportSite& site, const std::wstring& file, LONG selected)
{
    const std::size_t dot = file.find_last_of(L'.');
    // A dot in a folder name is no extension: in "/a.b/file" a slash follows the last dot.
    if (dot == std::wstring::npos || file.find(L'/', dot) != std::wstring::npos)
        return false;
    const std::wstring extension = file.substr(dot + 1);
    for (const CComPtr<IGanttAdapter>& adapter : site.adapters) {
        CComPtr<IAdapterDocTypes> types;
        if (!adapter || FAILED(adapter->GetDocTypes(&types)) || !types)
            continue;
        LONG count = 0;
        types->get_Count(&count);
        for (LONG index = 0; index < count; ++index) {
            CComBSTR typeExtension;
            if (FAILED(types->get_Extensions(index, &typeExtension)) || Text(typeExtension) != extension)
                continue;
            // Done only once an adapter offers the extension, so an export nobody can handle
            // leaves the link in place.
            if (!ReplaceLinkedTemplate(file))
                return false;
            if (site.notifyFileSave)
                site.notifyFileSave();
            adapter->Connect(site.document);
            // The first matching adapter decides: if it fails, no other is tried. Success codes
            // other than S_OK count as failure too.
            return adapter->FileExport(index, CComBSTR(file.c_str()), selected ? VARIANT_TRUE : VARIANT_FALSE) == S_OK;
        }
    }
    return false;
}

} // namespace rux::templates
