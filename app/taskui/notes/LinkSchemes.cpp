/*
 * Swaps a link's leading scheme for a chosen one, leaving the rest of the link as it is.
 */
#include "app/taskui/notes/LinkSchemes.h"

#include <array>

namespace rux::notes {

namespace {

constexpr std::array<const wchar_t*, 8> kKnownSchemes = {L"http://", L"https://", L"ftp://",    L"mailto://",
                                                         L"news://", L"snews://", L"gopher://", L"telnet://"};

} // namespace

std::wstring ApplyScheme(const std::wstring& link, const std::wstring& scheme)
{
    std::wstring rest = link;
    for (const wchar_t* known : kKnownSchemes) {
        const std::wstring prefix(known);
        if (rest.starts_with(prefix))
            rest.erase(0, prefix.size());
    }
    return scheme + rest;
}

} // namespace rux::notes
