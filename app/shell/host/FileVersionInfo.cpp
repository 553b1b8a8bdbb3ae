/*
 * Reads two version strings from a module's version resource. Every constructor that has a
 * resource ends in Read, which picks one translation through ChooseTranslation and takes both
 * strings from it alone, so texts of two languages are not mixed. A missing block, translation or
 * value leaves the strings empty and raises no error.
 */
#include "app/shell/host/FileVersionInfo.h"

#include "platform/com/activation/ClassRegistration.h"
#include "platform/shell/UserLanguage.h"

namespace rux::shell {

FileVersionInfo::FileVersionInfo() : FileVersionInfo(ProgramPath()) {}

FileVersionInfo::FileVersionInfo(std::wstring modulePath) : path(std::move(modulePath))
{
    // An unknown module file reads nothing.
    if (path.empty())
        return;
    if (const std::optional<VersionResource> resource = ReadVersionResource(path))
        Read(*resource, UserDefaultLanguageId());
}

FileVersionInfo::FileVersionInfo(const VersionResource& resource, WORD userLanguage)
{
    // No file is involved here, so path stays empty.
    Read(resource, userLanguage);
}

std::optional<VersionTranslation>
FileVersionInfo::ChooseTranslation(const std::vector<VersionTranslation>& translations, WORD userLanguage)
{
    std::optional<VersionTranslation> english;
    for (const VersionTranslation& translation : translations) {
        if (translation.language == userLanguage)
            return translation;
        // The search goes on after a US English match, because the user's own language may still
        // follow, as for a German user with the list English, German.
        if (translation.language == kLanguageUsEnglish)
            english = translation;
    }
    if (english)
        return english;
    if (!translations.empty())
        return translations.front();
    return std::nullopt;
}

void FileVersionInfo::Read(const VersionResource& resource, WORD userLanguage)
{
    const std::optional<VersionTranslation> chosen = ChooseTranslation(resource.Translations(), userLanguage);
    if (!chosen)
        return;
    const auto value = [&](const wchar_t* name) {
        const std::wstring* found = resource.Query(VersionResource::StringPath(*chosen, name));
        return found ? *found : std::wstring();
    };
    ProductVersion = value(L"ProductVersion");
    SpecialBuild = value(L"SpecialBuild");
}

} // namespace rux::shell
