#pragma once
// Reads the version block of a module file: the "ProductVersion" and
// "SpecialBuild" values of the translation that fits the user's language.
// Users make it on the stack, read the two texts and drop it.

#include "platform/shell/VersionResource.h"

#include <string>

namespace rux::shell {

class FileVersionInfo {
public:
    // Reads the block of the program's own module file.
    FileVersionInfo();
    // Reads the block of a module file under the user's language.
    explicit FileVersionInfo(std::wstring modulePath);
    // Reads a given block as though the user's language were userLanguage.
    FileVersionInfo(const VersionResource& resource, WORD userLanguage);
    virtual ~FileVersionInfo() = default;

    // The translation whose strings are read: the first in the user's
    // language, else the last in US English, else the first listed; none for
    // an empty list.
    static std::optional<VersionTranslation> ChooseTranslation(const std::vector<VersionTranslation>& translations,
                                                               WORD userLanguage);

    std::wstring path;
    // Each empty when the block holds no such value.
    std::wstring ProductVersion;
    std::wstring SpecialBuild;

private:
    void Read(const VersionResource& resource, WORD userLanguage);
};

} // namespace rux::shell
