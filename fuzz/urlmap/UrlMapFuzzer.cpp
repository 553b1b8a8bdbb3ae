// The per-language URL file, read into the URL map, and the addresses made from it.

#include "app/shell/dialogs/UrlMap.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const rux::shell::UrlMap urls(std::span<const std::uint8_t>(data, size));
    for (std::wstring_view key : {rux::shell::kVideoUrlKey, rux::shell::kWhatsNewKey})
        (void)urls.GetUrl(key);
    (void)rux::shell::UserGuideAddress(urls, std::filesystem::path("/opt/rux"));
    return 0;
}
