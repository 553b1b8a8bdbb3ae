#pragma once
// The whole ink overlay: IInkNameOverlay and what the ink control, the
// recognition dialog and note printing use of it. An overlay may be unattached
// (no window): it then only loads, saves, measures and draws ink.

#include "platform/ink/overlay/IInkNameOverlay.h"

#include "platform/gdi/objects/GdiTypes.h"

#include <string>

namespace rux::ink {

enum InkOverlayEditingMode { IOEM_Ink = 0, IOEM_Delete = 1, IOEM_Select = 2 };

class IInkOverlay : public IInkNameOverlay {
public:
    static constexpr IID iid = MakeGuid("0E8A9B0C-6F2D-4B57-A1C3-5D7E4F9A2B61");

    // The ink as "base64:" and the stored text. Ink loaded and not edited since
    // comes back as it was loaded, byte for byte.
    virtual HRESULT Save(std::wstring* text) = 0;
    // Attaches to a window (null detaches): while enabled, the window's mouse,
    // pen and touch input edits the ink in the current mode.
    virtual HRESULT put_hWnd(HWND window) = 0;
    virtual HRESULT put_Enabled(bool enabled) = 0;
    virtual HRESULT put_EditingMode(InkOverlayEditingMode mode) = 0;
    // Colour and width in ink units of the strokes drawn from now on.
    virtual HRESULT SetDefaultDrawingAttributes(COLORREF color, double width) = 0;
    // Input is taken only inside this rectangle of the window (pixels); empty means all of it.
    virtual HRESULT SetWindowInputRectangle(const RECT& pixels) = 0;
    // Ink space is moved by this many ink units before it is converted to pixels.
    virtual HRESULT SetObjectTranslation(double dx, double dy) = 0;
    // Draws every stroke into the device context (ink space to pixels as InkSpaceToPixel).
    virtual HRESULT Draw(HDC dc) = 0;
    // True once the user or a colour change edited the ink since it was last loaded or emptied.
    virtual bool IsEdited() = 0;
};

} // namespace rux::ink
