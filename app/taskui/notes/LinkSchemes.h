#pragma once
// The schemes the hyperlink dialog offers and the rule that puts a chosen one
// in front of a link: known schemes at the start are stripped first.

#include <string>

namespace rux::notes {

// The link with the scheme in front. Known schemes ("file://" is offered but
// not known) are removed from the start first, compared case-sensitively,
// each once, in their list order, so a run of them in that order all go.
std::wstring ApplyScheme(const std::wstring& link, const std::wstring& scheme);

} // namespace rux::notes
