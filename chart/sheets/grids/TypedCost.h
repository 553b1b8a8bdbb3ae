#pragma once
// A cost as a user types it into a currency cell: a number written as the
// user's locale writes numbers, with or without a currency symbol before or
// after it (the symbol the sheet shows or the locale's own, "$12.50",
// "12,50 €"), and a cost the document keeps exactly as it is.

#include <optional>
#include <string_view>

namespace rux::sheets {

// The amount the text holds, read whole; none for any other text.
std::optional<double> ReadTypedCost(std::wstring_view text, std::wstring_view shownSymbol);

// The cost as the user would type it: the user's decimal mark and as few digits as read back as the cost.
std::wstring TypedCostText(double cost);

// Whether the cost is one a document stores: at least 0, and read back from
// its written form as the same number (so not past the largest number the
// written form can hold, nor with more digits than it keeps).
bool IsStorableCost(double cost);

} // namespace rux::sheets
