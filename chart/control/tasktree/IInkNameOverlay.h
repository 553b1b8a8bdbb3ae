#pragma once
// The ink layer's overlay as the task tree uses it to draw a task name written
// by pen: one ink object that is emptied and loaded from a "base64:" text, its
// bounding box in ink space, conversion to pixels and the strokes. The class is
// created by CLSID_InkOverlay; until an ink layer is installed that fails and
// ink rows keep their look.

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/com/interfaces/Guid.h"
#include "platform/com/interfaces/Unknown.h"
#include "platform/gdi/objects/GdiTypes.h"
#include "platform/oleaut/variant/Variant.h"

#include <vector>

namespace rux::control {

inline constexpr CLSID CLSID_InkOverlay = MakeGuid("65D00646-CDE3-4A88-9163-6769F0F1A97D");

// One stroke: its points in ink space, its colour and its width in ink units.
struct InkStroke {
    std::vector<POINT> points;
    COLORREF color = 0;
    double width = 0;
};

class IInkNameOverlay : public IUnknown {
public:
    static constexpr IID iid = MakeGuid("5C3B4F2E-8A71-4D0B-9E46-2F7A1C93D8B5");

    // Deletes all strokes of the overlay's ink.
    virtual HRESULT DeleteStrokes() = 0;
    // Loads the ink from a string VARIANT holding "base64:" and the serialised ink.
    virtual HRESULT Load(const VARIANT& data) = 0;
    // The ink's bounding box in ink space.
    virtual HRESULT GetBoundingBox(RECT* inkSpace) = 0;
    // Converts points from ink space to pixels of the device context, in place.
    virtual HRESULT InkSpaceToPixel(HDC dc, POINT* points, int count) = 0;
    // The strokes with all their packets.
    virtual HRESULT GetStrokes(std::vector<InkStroke>* strokes) = 0;
};

} // namespace rux::control
