/*
 * Builds the program's version strings from its version block and answers queries for them by
 * path. SetString and Query meet in one map whose keys StringPath forms, so both sides have to
 * agree on the lower-case hex digits. ReadVersionResource hands this resource out only for the
 * file of the running program.
 */
#include "platform/shell/VersionResource.h"

#include "platform/com/activation/ClassRegistration.h"
#include "platform/shell/VersionBlock.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <filesystem>

namespace rux::shell {

namespace {

std::wstring LowerCase(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return text;
}

} // namespace

std::wstring VersionResource::StringPath(VersionTranslation translation, const std::wstring& name)
{
    // Eight hex digits and the terminator: language 0x0409 with code page 1200 gives "040904b0".
    wchar_t block[9];
    std::swprintf(block, 9, L"%04x%04x", unsigned(translation.language), unsigned(translation.codePage));
    return L"\\StringFileInfo\\" + std::wstring(block) + L"\\" + name;
}

void VersionResource::SetString(VersionTranslation translation, const std::wstring& name, const std::wstring& value)
{
    // Listed on first use only, so a translation with several strings appears once and the order
    // of first use is kept.
    if (std::find(translations_.begin(), translations_.end(), translation) == translations_.end())
        translations_.push_back(translation);
    // A second value under the same name replaces the first.
    strings_[StringPath(translation, L"") + name] = value;
}

const std::wstring* VersionResource::Query(const std::wstring& path) const
{
    // The block's hex digits may come in either case; the names as stored.
    const std::wstring prefix = L"\\StringFileInfo\\";
    std::wstring key = path;
    // Only the eight characters after the prefix are lowered; a path too short to hold them is
    // looked up as it stands and finds nothing.
    if (key.compare(0, prefix.size(), prefix) == 0 && key.size() >= prefix.size() + 8)
        key.replace(prefix.size(), 8, LowerCase(key.substr(prefix.size(), 8)));
    const auto found = strings_.find(key);
    return found == strings_.end() ? nullptr : &found->second;
}

VersionResource ProgramVersionResource()
{
    const VersionBlock& block = ProgramVersionBlock();
    const VersionTranslation translation{kLanguageUsEnglish, kCodePageUnicode};
    VersionResource resource;
    resource.SetString(translation, L"ProductVersion", block.productVersion);
    resource.SetString(translation, L"FileVersion", block.fileVersion);
    if (!block.specialBuild.empty())
        resource.SetString(translation, L"SpecialBuild", block.specialBuild);
    return resource;
}

std::optional<VersionResource> ReadVersionResource(const std::wstring& path)
{
    const std::wstring program = ProgramPath();
    std::error_code error;
    // The comparison is by file, not by text, so a link to the program matches too. With the error
    // argument a missing file does not throw but counts as no match.
    if (path.empty() || program.empty() || !std::filesystem::equivalent(path, program, error))
        return std::nullopt;
    return ProgramVersionResource();
}

} // namespace rux::shell
