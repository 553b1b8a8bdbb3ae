/*
 * Turns one language's XML file into a lookup table and passes finished addresses to the desktop.
 * Both constructors parse into a local document and let Read copy the entries out, so the map does
 * not depend on the document afterwards. If loading fails, Read is skipped and the table stays
 * empty, so lookups give empty strings. The help helpers build on such lookups, while the two
 * opening functions take a finished address and know nothing of the map.
 */
#include "app/shell/dialogs/UrlMap.h"

#include "common/files/WidePath.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/windows/WindowStyles.h"
#include "platform/xml/XmlDocument.h"

using rux::common::PathFromWide;
using rux::common::WideFromPath;

namespace rux::shell {

namespace {

// A language name names a file in the program's folder, never a path out of it.
bool IsPlainName(std::wstring_view language)
{
    // Only a separator or a whole name of "." or ".." is refused; "en.US" would pass, since dots
    // inside a name do not change the folder.
    return !language.empty() && language.find_first_of(L"/\\") == std::wstring_view::npos && language != L"." &&
           language != L"..";
}

} // namespace

UrlMap::UrlMap(const std::filesystem::path& programFolder, std::wstring_view language)
{
    if (!IsPlainName(language))
        return;
    // A URL file names a handful of addresses.
    constexpr std::size_t kUrlFileCeiling = std::size_t(1) << 20;
    xml::XmlDocument document;
    if (document.LoadFile(FileName(programFolder, language), kUrlFileCeiling))
        Read(document);
}

UrlMap::UrlMap(std::span<const std::uint8_t> bytes)
{
    xml::XmlDocument document;
    if (document.LoadBytes(bytes))
        Read(document);
}

std::filesystem::path UrlMap::FileName(const std::filesystem::path& programFolder, std::wstring_view language)
{
    return programFolder / PathFromWide(L"urls_" + std::wstring(language) + L".xml");
}

void UrlMap::Read(const xml::XmlDocument& document)
{
    // The root element, also when a declaration or a comment comes before it.
    // Other nodes than elements, and elements without an attribute, hold no address.
    for (const xml::XmlNode& entry : document.DocumentElement().ChildElements()) {
        std::vector<xml::XmlNode::AttributeEntry> attributes = entry.Attributes();
        // The vector is local, so its first value can be moved out. For <LocalHelp
        // url='Help/index.html'/> the table gets "LocalHelp" with "Help/index.html".
        if (!attributes.empty())
            table_.insert_or_assign(entry.LocalName(), std::move(attributes.front().value));
    }
}

std::wstring UrlMap::GetUrl(std::wstring_view key) const
{
    // The map's std::less<> comparator lets find take the view without building a string first.
    const auto found = table_.find(key);
    return found != table_.end() ? found->second : std::wstring();
}

std::wstring LocalHelpPath(const UrlMap& urls, const std::filesystem::path& programFolder)
{
    std::wstring folder = WideFromPath(programFolder);
    if (folder.empty() || folder.back() != L'/')
        folder += L'/';
    return folder + urls.GetUrl(kLocalHelpKey);
}

std::wstring UserGuideAddress(const UrlMap& urls, const std::filesystem::path& programFolder)
{
    std::wstring address = urls.GetUrl(kHelpUrlKey);
    return address.empty() ? LocalHelpPath(urls, programFolder) : address;
}

bool OpenAddress(HWND owner, const std::wstring& address, const std::filesystem::path& programFolder)
{
    const std::wstring folder = WideFromPath(programFolder);
    const HINSTANCE result = ShellExecuteW(owner, L"open", address.c_str(), nullptr, folder.c_str(), SW_SHOW);
    // ShellExecuteW's result is not a real instance handle: values above 32 mean success, lower
    // ones are error codes.
    return HandleNumber(result) > 32;
}

bool OpenAddressQuietly(HWND owner, const std::wstring& address, const std::filesystem::path& programFolder)
{
    const std::wstring folder = WideFromPath(programFolder);
    SHELLEXECUTEINFOW info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = L"open";
    info.lpFile = address.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOW;
    return ShellExecuteExW(&info) != FALSE;
}

} // namespace rux::shell
