/*
 * Lists the entries of the template, skin and background folders and does the path arithmetic that
 * the export and the folder edits rely on. The listing functions filter one shared directory scan,
 * which returns what it could read and reports no error. FolderPath and PathBelow work on the text
 * alone and never touch the disk.
 */
#include "app/taskui/templates/TemplateFolders.h"

#include "common/files/WidePath.h"

#include <system_error>

using rux::common::PathFromWide;
using rux::common::WideFromPath;

namespace rux::templates {

namespace fs = std::filesystem;

namespace {

enum class Wanted { Folders, Files };

std::vector<std::wstring> Entries(const std::wstring& folder, Wanted wanted)
{
    std::vector<std::wstring> found;
    std::error_code error;
    fs::directory_iterator it(PathFromWide(folder), error);
    // A folder that cannot be opened gives an empty list; an error midway ends the scan but keeps
    // the entries found so far.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code statusError;
        const bool isFolder = it->symlink_status(statusError).type() == fs::file_type::directory;
        // is_regular_file follows links, symlink_status does not: a link to a file is listed as a
        // file, a link to a folder as neither.
        const bool isFile = !isFolder && it->is_regular_file(statusError);
        if ((wanted == Wanted::Folders && isFolder) || (wanted == Wanted::Files && isFile))
            found.push_back(WideFromPath(it->path()));
    }
    return found;
}

} // namespace

TemplateFolders TemplateFolders::Beside(const fs::path& programFolder)
{
    std::wstring program = WideFromPath(programFolder);
    // The empty test comes first because back() is undefined on an empty string.
    if (program.empty() || program.back() != L'/')
        program += L'/';
    return {program, program + kTemplatesFolderName + L"/"};
}

std::vector<std::wstring> SubFolders(const std::wstring& folder)
{
    return Entries(folder, Wanted::Folders);
}

bool HasSubfolder(const std::wstring& folder)
{
    return !SubFolders(folder).empty();
}

std::vector<std::wstring> TemplateFiles(const std::wstring& folder)
{
    std::vector<std::wstring> packages;
    for (std::wstring& file : Entries(folder, Wanted::Files)) {
        // Only the last extension counts, so "a.rux3.bak" is left out, and so is a file named just
        // ".rux3", which has no extension for std::filesystem.
        const std::wstring extension = WideFromPath(PathFromWide(file).extension());
        if (extension == L".rux2" || extension == L".rux3")
            packages.push_back(std::move(file));
    }
    return packages;
}

std::vector<std::wstring> PlainFiles(const std::wstring& folder)
{
    return Entries(folder, Wanted::Files);
}

fs::path FolderPath(const std::wstring& text)
{
    fs::path path = PathFromWide(text).lexically_normal();
    // A trailing slash leaves an empty file name after normalising, so "/p/A/" becomes "/p/A"
    // through its parent.
    return path.has_filename() ? path : path.parent_path();
}

fs::path PathBelow(const std::wstring& root, const std::wstring& path)
{
    const fs::path base = FolderPath(root);
    const fs::path target = FolderPath(path);
    if (base.empty() || target.empty())
        return {};
    fs::path relative = target.lexically_relative(base);
    // Whole names are compared, not characters: below "/p/R", "/p/R/A" gives "A", while "/p/R2"
    // gives "../R2" and is refused.
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return relative;
}

std::wstring LastName(const std::wstring& path)
{
    std::wstring text = path;
    while (text.size() > 1 && text.back() == L'/')
        text.pop_back();
    const std::size_t slash = text.find_last_of(L'/');
    return slash == std::wstring::npos ? text : text.substr(slash + 1);
}

std::wstring NameWithoutExtension(const std::wstring& path)
{
    // Drops the last extension only: "a.b.rux3" gives "a.b".
    return WideFromPath(PathFromWide(LastName(path)).stem());
}

} // namespace rux::templates
