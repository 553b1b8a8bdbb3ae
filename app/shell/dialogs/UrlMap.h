#pragma once
// The addresses of the program's help and web pages, kept out of the code in
// one small XML file per language beside the program: "urls_<language>.xml".
// Each child element of the root is one entry: its name (without a namespace
// prefix) is the key, its first attribute, whatever it is called, the address.
// A later entry with the same key replaces an earlier one; keys are
// case-sensitive. The map is made where an address is needed, so the file is
// read afresh at every use; a missing or damaged file gives an empty map.

#include "platform/base/WinHandles.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace rux::xml {
class XmlDocument;
}

namespace rux::shell {

class UrlMap {
public:
    // Reads the URL file of the language from the program's folder.
    UrlMap(const std::filesystem::path& programFolder, std::wstring_view language);
    // Reads the entries from a file's bytes.
    explicit UrlMap(std::span<const std::uint8_t> bytes);

    // The address of the key; empty when the map has none.
    std::wstring GetUrl(std::wstring_view key) const;
    bool Empty() const { return table_.empty(); }

    static std::filesystem::path FileName(const std::filesystem::path& programFolder, std::wstring_view language);

private:
    void Read(const xml::XmlDocument& document);

    std::map<std::wstring, std::wstring, std::less<>> table_;
};

// The keys the program looks up.
inline constexpr std::wstring_view kHelpUrlKey = L"HelpURL";
inline constexpr std::wstring_view kLocalHelpKey = L"LocalHelp";
inline constexpr std::wstring_view kVideoUrlKey = L"VideoURL";
inline constexpr std::wstring_view kWhatsNewKey = L"WhatsNew";

// The local help page: the program's folder followed by the map's "LocalHelp"
// (the folder itself when that is empty).
std::wstring LocalHelpPath(const UrlMap& urls, const std::filesystem::path& programFolder);
// What Help > User's Guide opens: "HelpURL", else the local help page.
std::wstring UserGuideAddress(const UrlMap& urls, const std::filesystem::path& programFolder);
// Opens an address with the desktop's handler, owned by the window; a relative
// path is taken from the program's folder, where the help pages live. False
// when the shell could not open it.
bool OpenAddress(HWND owner, const std::wstring& address, const std::filesystem::path& programFolder);
// OpenAddress that says nothing to the user when no program opens the address.
bool OpenAddressQuietly(HWND owner, const std::wstring& address, const std::filesystem::path& programFolder);

} // namespace rux::shell
