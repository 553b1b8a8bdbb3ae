#pragma once
// Ink as text: the ISF stream in base64, as tasks store it ("TabletData",
// "TabletNoteData"), and the "base64:" form the ink objects load and save.

#include "platform/ink/isf/InkStroke.h"

#include <string>
#include <string_view>
#include <vector>

namespace rux::ink {

// The stored text of an ink without strokes.
inline constexpr std::wstring_view kEmptyInkText = L"AAUcA4CABA==";
// What the ink objects put in front of the base64 text.
inline constexpr std::wstring_view kInkTextPrefix = L"base64:";

// True for the empty text and for the stored text of an ink without strokes.
bool IsEmptyInkText(std::wstring_view text);

// Reads stored ink text (no prefix) into strokes; the empty text gives no strokes.
// False with *error naming the cause for bad base64 or a stream that cannot be read.
bool DecodeInkText(std::wstring_view text, std::vector<InkStroke>* strokes, std::string* error);

// The stored ink text (no prefix) of the strokes; "AAUcA4CABA==" for none.
std::wstring EncodeInkText(const std::vector<InkStroke>& strokes);

} // namespace rux::ink
