#pragma once
// The map attribute "gridsinfo": the attributes of the document's sheets as
// XML. A root "grids" holds one "grid" per sheet (XML attribute "name" = the
// sheet's name), in sheet order, and each "grid" one "attributes" element per
// sheet attribute with the XML attributes "name" and "value". The text comes
// from the map: it is parsed with the DOM, which drops blank text nodes, so an
// indented text numbers its sheets as a compact one does.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rux::mm6adapter {

using SheetAttributeList = std::vector<std::pair<std::wstring, std::wstring>>;

struct GridsInfoSheet {
    std::wstring name;
    SheetAttributeList attributes;
};

// The XML text, without a declaration.
std::wstring WriteGridsInfo(const std::vector<GridsInfoSheet>& sheets);

// The attributes for the sheets 1, 2, ...: entry n - 1 belongs to the root's
// n-th child node, whatever its name; pairs with an empty name are left out.
// Nothing when the text does not parse.
std::optional<std::vector<SheetAttributeList>> ReadGridsInfo(std::wstring_view text);

} // namespace rux::mm6adapter
