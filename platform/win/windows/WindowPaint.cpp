// The paint cycle of ordinary windows: invalid areas, WM_ERASEBKGND and
// WM_PAINT drawing into the window's surface, and device contexts outside a paint.

#include "platform/gdi/devices/PaintDeviceContext.h"
#include "platform/gdi/objects/ZeroedImage.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/WindowInternals.h"

#include <QPainter>

#include <algorithm>

namespace rux::win {

namespace {

RECT ToRect(const QRect& rect)
{
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const RECT& rect)
{
    return QRect(QPoint(rect.left, rect.top), QSize(rect.right - rect.left, rect.bottom - rect.top));
}

QRect ClientRect(const Window& window)
{
    return QRect(QPoint(0, 0), window.clientSize);
}

// The surface follows the client size, keeping what it showed; not while a
// device context draws into it. Its memory is written only where drawing
// reaches: the rest stays blank.
void EnsureSurface(Window& window)
{
    WindowSurface& surface = window.surface;
    if (!surface.windowDcs.empty() || surface.image.size() == window.clientSize)
        return;
    QImage image = gdi::ZeroedImage(window.clientSize, QImage::Format_RGB32);
    // Only what was drawn and still fits is copied. Growing a fully drawn 100 by 100 surface to
    // 150 by 100 keeps the old square and leaves the 50 new columns blank.
    const QRegion kept = (QRegion(surface.image.rect()) - surface.blank).intersected(image.rect());
    if (!kept.isEmpty()) {
        QPainter copy(&image);
        for (const QRect& rect : kept)
            copy.drawImage(rect.topLeft(), surface.image, rect);
    }
    surface.image = std::move(image);
    surface.blank = QRegion(surface.image.rect()) - kept;
}

// Fills white what the area holds of the blank surface, which counts as drawn from then on.
void FillBlank(WindowSurface& surface, const QRegion& area, QPainter& painter)
{
    const QRegion blank = surface.blank.intersected(area);
    surface.blank -= area;
    for (const QRect& rect : blank)
        painter.fillRect(rect, Qt::white);
}

void FillAllBlank(WindowSurface& surface)
{
    if (surface.blank.isEmpty())
        return;
    QPainter painter(&surface.image);
    FillBlank(surface, surface.blank, painter);
}

// Runs one erase and paint pass. The pending state is copied and cleared before any message goes
// out, so an invalidation made by a handler during the pass is kept for a later one.
void PaintInvalidArea(Window& window, bool present)
{
    WindowSurface& surface = window.surface;
    const QRegion region = surface.invalid.intersected(ClientRect(window));
    const bool erase = surface.erasePending;
    surface.invalid = QRegion();
    surface.erasePending = false;
    if (region.isEmpty())
        return;
    EnsureSurface(window);
    QPainter painter(&surface.image);
    painter.setClipRegion(region);
    // The callback refers to locals of this function, so the device context has to be released
    // before they go out of scope.
    const HDC dc =
        CreatePaintDeviceContext(&painter, [&surface, &region, &painter] { FillBlank(surface, region, painter); });
    // While this is set, BeginPaint hands out the pass's device context, RunPaint starts no nested
    // pass and GetDC does not give out the surface.
    surface.painting = true;
    surface.paintDc = dc;
    surface.paintRect = ToRect(region.boundingRect());
    surface.eraseLeftToPaint = FALSE;
    // A zero result means the handler did not erase the background; BeginPaint passes that on as
    // fErase.
    if (erase)
        surface.eraseLeftToPaint = !SendMessageW(window.handle, WM_ERASEBKGND, WPARAM(HandleNumber(dc)), 0);
    SendMessageW(window.handle, WM_PAINT, 0, 0);
    ReleasePaintDeviceContext(dc);
    painter.end();
    surface.painting = false;
    surface.paintDc = nullptr;
    // UpdateWindow asks for this so that the new pixels get from the surface to the client widget.
    if (present && window.client)
        window.client->update(region.boundingRect());
}

void RunPaint(Window& window, bool present)
{
    // While a window device context is out, the invalid area is left as it is. ReleaseDC later
    // asks for a repaint of the client widget.
    if (!window.HasSurface() || window.surface.painting || !window.surface.windowDcs.empty())
        return;
    PaintInvalidArea(window, present);
}

} // namespace

void RunPaintCycle(Window& window)
{
    RunPaint(window, false);
}

void PresentSurface(Window& window, QPainter& painter, const QRect& area)
{
    const WindowSurface& surface = window.surface;
    // White goes down first and only the drawn parts of the surface go over it, so blank parts and
    // strips beyond the surface's size show white.
    painter.fillRect(area, Qt::white);
    for (const QRect& drawn : QRegion(area.intersected(surface.image.rect())) - surface.blank)
        painter.drawImage(drawn.topLeft(), surface.image, drawn);
}

// True when the area is already due to be painted and shown: the invalid area
// holds it (with the erase asked for) and the client widget has a whole
// repaint pending. Notifications invalidate a window many times between two
// paints; asking again would change nothing.
bool AlreadyDue(const Window& window, const QRect& rect, bool erase)
{
    const WindowSurface& surface = window.surface;
    // The invalid area has to be a single rectangle, because the bounding rectangle of a split
    // region also covers gaps that are not invalid.
    return window.HasSurface() && window.client && surface.clientRepaintDue == ClientRect(window) &&
           surface.clientRepaintDue.contains(rect) && (surface.erasePending || !erase) &&
           surface.invalid.rectCount() == 1 && surface.invalid.boundingRect().contains(rect);
}

void InvalidateArea(Window& window, const QRect* area, bool erase)
{
    const QRect client = ClientRect(window);
    const QRect rect = area ? area->intersected(client) : client;
    if (rect.isEmpty() || AlreadyDue(window, rect, erase))
        return;
    if (window.HasSurface()) {
        window.surface.invalid += rect;
        // Erase requests add up: once one call has asked for it, later calls without erase do not
        // withdraw it.
        window.surface.erasePending = window.surface.erasePending || erase;
        if (window.client && rect == client)
            window.surface.clientRepaintDue = client;
    }
    if (window.client)
        window.client->update(rect);
}

} // namespace rux::win

using namespace rux::win;

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    auto window = FindWindowObject(handle);
    if (!window || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    // Inside a paint pass the values recorded by PaintInvalidArea are returned, so repeated calls
    // during one WM_PAINT get the same device context and area.
    if (window->surface.painting) {
        paint->hdc = window->surface.paintDc;
        paint->fErase = window->surface.eraseLeftToPaint;
        paint->rcPaint = window->surface.paintRect;
        return paint->hdc;
    }
    // Outside the paint cycle the invalid area is taken over and drawn through a window device context.
    const QRect bounds = window->surface.invalid.boundingRect().intersected(ClientRect(*window));
    window->surface.invalid = QRegion();
    window->surface.erasePending = false;
    paint->rcPaint = ToRect(bounds);
    paint->hdc = GetDC(handle);
    return paint->hdc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    auto window = FindWindowObject(handle);
    if (!window || !paint)
        return FALSE;
    // Releases only what BeginPaint got from GetDC. The device context of a paint pass belongs to
    // PaintInvalidArea, which releases it itself.
    if (paint->hdc && paint->hdc != window->surface.paintDc)
        ReleaseDC(handle, paint->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    if (rect) {
        const QRect area = ToQRect(*rect);
        InvalidateArea(*window, &area, erase);
    } else {
        InvalidateArea(*window, nullptr, erase);
    }
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    if (rect)
        window->surface.invalid -= ToQRect(*rect);
    else
        window->surface.invalid = QRegion();
    // With nothing left to paint, a pending erase would otherwise carry over to the next
    // invalidation, even one that did not ask for it.
    if (window->surface.invalid.isEmpty())
        window->surface.erasePending = false;
    return TRUE;
}

BOOL UpdateWindow(HWND handle)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    RunPaint(*window, true);
    return TRUE;
}

HDC GetDC(HWND handle)
{
    if (!handle)
        return CreateWindowDeviceContext(nullptr);
    auto window = FindWindowObject(handle);
    if (!window)
        return nullptr;
    // One window device context at a time draws into the surface. During a paint pass, while
    // another one is out, or with an empty client area, the caller gets one created without the
    // surface's image.
    const bool drawable = window->HasSurface() && !window->surface.painting && window->surface.windowDcs.empty() &&
                          !window->clientSize.isEmpty();
    if (!drawable)
        return CreateWindowDeviceContext(nullptr);
    // Has to come before the device context is made, which gets a pointer to the image.
    // EnsureSurface then leaves the image alone until windowDcs is empty again.
    EnsureSurface(*window);
    WindowSurface* surface = &window->surface;
    const HDC dc = CreateWindowDeviceContext(&surface->image, [surface] { FillAllBlank(*surface); });
    if (dc)
        window->surface.windowDcs.push_back(dc);
    return dc;
}

int ReleaseDC(HWND handle, HDC dc)
{
    if (!dc)
        return 0;
    auto window = FindWindowObject(handle);
    if (window) {
        auto& dcs = window->surface.windowDcs;
        // Device contexts made without the surface are not in this list, so releasing them causes
        // no repaint.
        auto found = std::find(dcs.begin(), dcs.end(), dc);
        if (found != dcs.end()) {
            dcs.erase(found);
            if (window->client)
                window->client->update();
        }
    }
    return ReleaseWindowDeviceContext(dc) ? 1 : 0;
}
