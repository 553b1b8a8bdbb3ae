#pragma once
// Rewriting the line breaks of texts handed to and from the object model.
// Each result is a new text; a null text gives a null result and an empty one
// an empty (not null) result.

#include "platform/oleaut/text/ComBstr.h"

#include <string_view>

namespace rux::common {

// Every line feed becomes carriage return and line feed (a carriage return
// already before it stays, so "\r\n" becomes "\r\r\n").
CComBSTR TextToBstrCrLf(LPCWSTR text);

// Every carriage return is removed.
CComBSTR StripCarriageReturns(LPCWSTR text);

// Every carriage return removed and every line feed made carriage return and
// line feed: the two above in turn, in one pass.
CComBSTR CrLfFromLineFeeds(std::wstring_view text);

// "\r\n", then every remaining "\n", becomes one blank; a lone "\r" stays.
CComBSTR FlattenLineBreaks(LPCWSTR text);

} // namespace rux::common
