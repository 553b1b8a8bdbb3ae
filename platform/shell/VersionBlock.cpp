/*
 * Splits a version text into four 16-bit numbers and builds the wide strings shown for it. The
 * program's own block is parsed from the build's macros on first use and shared from then on.
 */
#include "platform/shell/VersionBlock.h"

#include <charconv>

#ifndef RUX_PROGRAM_VERSION
#error "the build sets RUX_PROGRAM_VERSION from the project's version"
#endif
#ifndef RUX_SPECIAL_BUILD
#define RUX_SPECIAL_BUILD ""
#endif

namespace rux::shell {

namespace {

// Widens char by char without decoding, so only ASCII text comes through unchanged.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace

VersionBlock ParseVersionBlock(const std::string& version, const std::string& specialBuild)
{
    VersionBlock block;
    WORD* parts[] = {&block.major, &block.minor, &block.patch, &block.build};
    std::size_t start = 0;
    for (WORD* part : parts) {
        // After the last part start is size + 1 and the loop ends; a trailing dot leaves start
        // equal to size, and that empty part reads as 0.
        if (start > version.size())
            break;
        std::size_t end = version.find('.', start);
        if (end == std::string::npos)
            end = version.size();
        unsigned value = 0;
        const auto [stop, error] = std::from_chars(version.data() + start, version.data() + end, value);
        *part = error == std::errc() && stop == version.data() + end && value <= 0xFFFF ? WORD(value) : 0;
        start = end + 1;
    }
    const auto number = [](WORD value) { return std::to_wstring(value); };
    block.productVersion = Wide(version);
    block.fileVersion =
        number(block.major) + L"." + number(block.minor) + L"." + number(block.patch) + L"." + number(block.build);
    block.specialBuild = Wide(specialBuild);
    return block;
}

const VersionBlock& ProgramVersionBlock()
{
    static const VersionBlock block = ParseVersionBlock(RUX_PROGRAM_VERSION, RUX_SPECIAL_BUILD);
    return block;
}

} // namespace rux::shell
