#pragma once
// The three folders beside the program that the template bar offers: "Gantt
// Parts" (templates, at any depth below it), "Skins" (one sub-folder per skin)
// and "Backgrounds" (one file per picture), and what the bar reads of them.
// Folder texts end with a separator; directory listings keep the file system's
// order. Symbolic links are never followed into: a link is not listed as a
// folder, and deleting one deletes the link.

#include <filesystem>
#include <string>
#include <vector>

namespace rux::templates {

inline constexpr wchar_t kTemplatesFolderName[] = L"Gantt Parts";
inline constexpr wchar_t kSkinsFolderName[] = L"Skins";
inline constexpr wchar_t kBackgroundsFolderName[] = L"Backgrounds";

struct TemplateFolders {
    std::wstring program; // the folder of the program, with a trailing separator
    std::wstring root;    // "Gantt Parts" in it, with a trailing separator

    static TemplateFolders Beside(const std::filesystem::path& programFolder);
    std::wstring Skins() const { return program + kSkinsFolderName + L"/"; }
    std::wstring Backgrounds() const { return program + kBackgroundsFolderName + L"/"; }
};

// The folders directly in the folder (links to folders left out).
std::vector<std::wstring> SubFolders(const std::wstring& folder);
bool HasSubfolder(const std::wstring& folder);
// The template packages directly in the folder: files whose extension is
// exactly ".rux2" or ".rux3" (letter case counts).
std::vector<std::wstring> TemplateFiles(const std::wstring& folder);
// Every file directly in the folder, whatever its type.
std::vector<std::wstring> PlainFiles(const std::wstring& folder);

// The folder a text names, without a trailing separator, "." and ".." resolved
// by the text alone (links are not looked at).
std::filesystem::path FolderPath(const std::wstring& text);
// Where path lies below root, by the texts alone: "." for root itself, the
// names leading down from it otherwise; empty when path is not root or below it.
std::filesystem::path PathBelow(const std::wstring& root, const std::wstring& path);

// The last name of a path ("A" for ".../A/" and ".../A").
std::wstring LastName(const std::wstring& path);
// The file name without folder and extension.
std::wstring NameWithoutExtension(const std::wstring& path);

} // namespace rux::templates
