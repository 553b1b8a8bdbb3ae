/*
 * Converts through UTF-8 in both directions; a failed conversion and an empty input give the same
 * empty result, so callers test for empty.
 */
#include "common/files/WidePath.h"

#include "platform/base/TextEncoding.h"

namespace rux::common {

std::filesystem::path PathFromWide(std::wstring_view text)
{
    return std::filesystem::path(rux::Utf8FromWide(text).value_or(std::string()));
}

std::wstring WideFromPath(const std::filesystem::path& path)
{
    return rux::WideFromUtf8(path.native()).value_or(std::wstring());
}

} // namespace rux::common
