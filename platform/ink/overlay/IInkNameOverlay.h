#pragma once
// The ink overlay as the task tree uses it to draw a task name written by pen:
// one ink object that is emptied and loaded from a "base64:" text, its bounding
// box in ink space, conversion to pixels and the strokes. Created by
// CLSID_InkOverlay.

#include "platform/ink/isf/InkStroke.h"

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/com/interfaces/Guid.h"
#include "platform/com/interfaces/Unknown.h"
#include "platform/oleaut/variant/Variant.h"

#include <vector>

namespace rux::ink {

inline constexpr CLSID CLSID_InkOverlay = MakeGuid("65D00646-CDE3-4A88-9163-6769F0F1A97D");

class IInkNameOverlay : public IUnknown {
public:
    static constexpr IID iid = MakeGuid("5C3B4F2E-8A71-4D0B-9E46-2F7A1C93D8B5");

    // Deletes all strokes of the overlay's ink.
    virtual HRESULT DeleteStrokes() = 0;
    // Loads the ink from a string VARIANT holding "base64:" and the serialised ink.
    // Ink that cannot be read gives E_FAIL and leaves the overlay without strokes.
    virtual HRESULT Load(const VARIANT& data) = 0;
    // The ink's bounding box in ink space; an empty box at 0 for no strokes.
    virtual HRESULT GetBoundingBox(RECT* inkSpace) = 0;
    // Converts points from ink space to pixels of the device context, in place.
    virtual HRESULT InkSpaceToPixel(HDC dc, POINT* points, int count) = 0;
    // The strokes with all their packets, in ink space.
    virtual HRESULT GetStrokes(std::vector<InkStroke>* strokes) = 0;
};

} // namespace rux::ink
