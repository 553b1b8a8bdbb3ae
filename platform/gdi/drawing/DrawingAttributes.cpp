// Colours, modes and alignment kept in a device context's drawing state.

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/objects/Gdi.h"

using rux::gdi::DeviceContext;
using rux::gdi::DrawingState;

namespace {

// Replaces one field of the drawing state and returns the old value, or failed for a stale handle.
template <class Value>
Value Exchange(HDC dc, Value DrawingState::*field, Value value, Value failed)
{
    const auto context = rux::win::FindHandle<DeviceContext>(dc);
    if (!context)
        return failed;
    // The old value is copied before the write, since it is what the setter returns.
    Value previous = context->State().*field;
    context->State().*field = value;
    return previous;
}

// Like Exchange, the caller chooses the failure value, because what counts as invalid differs from
// field to field.
template <class Value>
Value Read(HDC dc, Value DrawingState::*field, Value failed)
{
    const auto context = rux::win::FindHandle<DeviceContext>(dc);
    return context ? context->State().*field : failed;
}

} // namespace

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    // The mask clears the top byte, so a stored colour can never equal CLR_INVALID and be mistaken
    // for a failure.
    return Exchange(dc, &DrawingState::textColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc)
{
    return Read(dc, &DrawingState::textColor, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return Exchange(dc, &DrawingState::backgroundColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc)
{
    return Read(dc, &DrawingState::backgroundColor, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode)
{
    // Unknown modes are refused before the state is touched. Neither valid mode is 0, so 0 clearly
    // means failure, here and for a stale handle.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange(dc, &DrawingState::backgroundMode, mode, 0);
}

int GetBkMode(HDC dc)
{
    return Read(dc, &DrawingState::backgroundMode, 0);
}

UINT SetTextAlign(HDC dc, UINT align)
{
    // The flags are stored unchecked. Failure cannot be 0 here, because 0 is the valid default
    // TA_LEFT | TA_TOP.
    return Exchange(dc, &DrawingState::textAlign, align, static_cast<UINT>(GDI_ERROR));
}

UINT GetTextAlign(HDC dc)
{
    return Read(dc, &DrawingState::textAlign, static_cast<UINT>(GDI_ERROR));
}

int SetStretchBltMode(HDC dc, int mode)
{
    // The accepted modes form one unbroken range from BLACKONWHITE to HALFTONE, 1 to 4, which
    // again leaves 0 free for failure.
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return Exchange(dc, &DrawingState::stretchMode, mode, 0);
}

int GetStretchBltMode(HDC dc)
{
    return Read(dc, &DrawingState::stretchMode, 0);
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous)
{
    const auto context = rux::win::FindHandle<DeviceContext>(dc);
    if (!context)
        return FALSE;
    // Saved before the overwrite below; for a stale handle the caller's point is left unchanged.
    if (previous != nullptr)
        *previous = context->State().brushOrigin;
    context->State().brushOrigin = POINT{x, y};
    return TRUE;
}
