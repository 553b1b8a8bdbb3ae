#pragma once
// The printed picture of an ink: the ink's bounding box in screen pixels,
// grown by 4 pixels on every side, drawn at half size on white. An ink
// without strokes still gives a blank picture of 4 × 4 pixels.

#include "platform/ink/isf/InkStroke.h"

#include <QImage>

#include <string>
#include <vector>

namespace rux::printnotes {

QImage RenderInkPicture(const std::vector<ink::InkStroke>& strokes);
// The same picture of an ink kept as text (base64 ISF, as tasks store it); a
// null picture when the text cannot be read.
QImage RenderInkTextPicture(const std::wstring& inkText);

} // namespace rux::printnotes
