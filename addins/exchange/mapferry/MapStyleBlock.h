#pragma once
// The fixed block every exported map ends with: the map program's style
// defaults, one map view, the document group and the marker sets, then the
// map's end tag. Nothing in it depends on the project; the import ignores it.

#include <string_view>

namespace rux::mapferry {

std::string_view MapStyleBlock();

} // namespace rux::mapferry
