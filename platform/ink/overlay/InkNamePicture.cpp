/*
 * Turns stored ink text into a bitmap the caller owns: a fresh overlay is loaded, its box and
 * strokes are converted to pixels, and the strokes are drawn into a memory bitmap. Unreadable ink
 * leaves no strokes, so the empty box and its border still give a white picture, 8 by 8 pixels at
 * scale 1.
 */
#include "platform/ink/overlay/InkNamePicture.h"

#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/ink/overlay/InkRenderer.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/windows/PaintApi.h"

namespace rux::ink {

namespace {

HBITMAP DrawInkName(IInkNameOverlay& overlay, HDC windowDc, double scale)
{
    RECT box{};
    if (FAILED(overlay.GetBoundingBox(&box)))
        return nullptr;
    // A RECT is laid out as two POINTs, left-top then right-bottom, so one call converts both
    // corners.
    overlay.InkSpaceToPixel(windowDc, reinterpret_cast<POINT*>(&box), 2);
    box = RECT{box.left - 4, box.top - 4, box.right + 4, box.bottom + 4};
    const double width = double(box.right) - box.left;
    const double height = double(box.bottom) - box.top;
    // A box 4096 pixels wide asked for at scale 1 gets 0.5, which makes the bitmap 2048 wide.
    scale = FittingScale(width, height, scale);
    const RECT all{0, 0, static_cast<int>(width * scale), static_cast<int>(height * scale)};
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, all.right, all.bottom);
    if (bitmap == nullptr)
        return nullptr;
    HDC memory = CreateCompatibleDC(windowDc);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    std::vector<InkStroke> strokes;
    overlay.GetStrokes(&strokes);
    for (InkStroke& stroke : strokes)
        overlay.InkSpaceToPixel(windowDc, stroke.points.data(), static_cast<int>(stroke.points.size()));
    DrawPixelStrokes(memory, strokes, POINT{box.left, box.top}, scale);
    // The bitmap must leave the memory DC before that is deleted, so that the caller can select
    // and delete it.
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    return bitmap;
}

} // namespace

HRESULT LoadInkName(IInkNameOverlay& overlay, const std::wstring& inkText)
{
    // Load can refuse its argument before it touches the ink; emptying first keeps an earlier name
    // from staying.
    overlay.DeleteStrokes();
    CComVariant data((L"base64:" + inkText).c_str());
    return overlay.Load(data);
}

HBITMAP RenderInkName(HWND window, const std::wstring& inkText, double scale)
{
    CComPtr<IInkNameOverlay> overlay;
    if (FAILED(CoCreateInstance(CLSID_InkOverlay, nullptr, CLSCTX_INPROC_SERVER, IInkNameOverlay::iid,
                                reinterpret_cast<void**>(&overlay))) ||
        !overlay)
        return nullptr;
    LoadInkName(*overlay, inkText);
    HDC windowDc = GetDC(window);
    HBITMAP bitmap = DrawInkName(*overlay, windowDc, scale);
    ReleaseDC(window, windowDc);
    return bitmap;
}

} // namespace rux::ink
