#pragma once
// Edits the printed header and footer texts: the program runs its header and
// footer dialog with both texts and, on OK, gives them back changed. False
// when the user cancelled; the texts are then as given.

#include <functional>
#include <string>

namespace rux::options {

using HeaderFooterEditor = std::function<bool(std::wstring& header, std::wstring& footer)>;

} // namespace rux::options
