#pragma once
// A module file's version resource as a version reader queries it: its list of
// translations (language and code page) and, per translation, the string
// values by name. The running program's own file carries the build's version
// block, in US English and Unicode; other files carry none here.

#include "platform/base/WinTypes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rux::shell {

inline constexpr WORD kLanguageUsEnglish = 0x0409;
inline constexpr WORD kCodePageUnicode = 1200;

struct VersionTranslation {
    WORD language = 0;
    WORD codePage = 0;
    bool operator==(const VersionTranslation&) const = default;
};

class VersionResource {
public:
    // The translations in the order the resource lists them.
    const std::vector<VersionTranslation>& Translations() const { return translations_; }
    // Sets a string value of a translation, listing the translation when it is new.
    void SetString(VersionTranslation translation, const std::wstring& name, const std::wstring& value);
    // The value at "\StringFileInfo\<language><code page>\<name>", the numbers
    // as four hex digits each; null when the resource holds none there.
    const std::wstring* Query(const std::wstring& path) const;

    // The query path of a value.
    static std::wstring StringPath(VersionTranslation translation, const std::wstring& name);

private:
    std::vector<VersionTranslation> translations_;
    std::map<std::wstring, std::wstring> strings_; // by query path, hex digits in lower case
};

// The resource of the build's version block: "ProductVersion", "FileVersion"
// and, when the build names one, "SpecialBuild".
VersionResource ProgramVersionResource();

// The version resource of a module file; none when the file carries none.
std::optional<VersionResource> ReadVersionResource(const std::wstring& path);

} // namespace rux::shell
