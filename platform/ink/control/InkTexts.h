#pragma once
// The texts of the ink control's tool bar are language keys; the program sets
// how a key is translated before it creates an ink control. Without a
// translator the keys themselves are shown.

#include <functional>
#include <string>

namespace rux::ink {

using InkTextTranslator = std::function<std::wstring(const std::wstring& key)>;

void SetInkTextTranslator(InkTextTranslator translator);
std::wstring TranslateInkText(const std::wstring& key);

} // namespace rux::ink
