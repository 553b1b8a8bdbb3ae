// Making and freeing device contexts, their metrics, saved levels and object selection.

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/devices/ImageSurface.h"
#include "platform/gdi/devices/PaintDeviceContext.h"
#include "platform/gdi/devices/PainterSurface.h"
#include "platform/gdi/devices/PrinterSurface.h"
#include "platform/gdi/objects/Gdi.h"

using rux::gdi::DeviceContext;
using rux::gdi::DeviceContextType;
using rux::win::FindHandle;
using rux::win::HandleKind;

namespace {

// The shared pointer keeps the context alive while the calling function works with it, even if its
// handle is removed meanwhile.
std::shared_ptr<DeviceContext> FindDeviceContext(HDC dc)
{
    return FindHandle<DeviceContext>(dc);
}

// The new context owns the surface, so the end of the context also runs the surface's destructor,
// which ends or restores the painter.
HDC AddDeviceContext(DeviceContextType type, std::unique_ptr<rux::gdi::DeviceSurface> surface)
{
    return rux::win::AddHandle<HDC>(std::make_shared<DeviceContext>(type, std::move(surface)));
}

// Frees a device context of one of the given types; FALSE for any other.
BOOL FreeDeviceContext(HDC dc, DeviceContextType first, DeviceContextType second)
{
    const auto context = FindDeviceContext(dc);
    // The type check keeps each kind of context with its own release call: a paint context passed
    // to DeleteDC gives FALSE and stays in the handle table.
    if (!context || (context->Type() != first && context->Type() != second))
        return FALSE;
    // The local pointer still holds the context here, so the surface goes no earlier than the
    // return from this function, after the handle is gone.
    return rux::win::RemoveHandle(dc) ? TRUE : FALSE;
}

// Kind() picks the cast, so the static casts hold as long as each class reports its own kind. The
// result is the handle replaced, or null when the object cannot be selected, except for regions.
HGDIOBJ SelectInto(DeviceContext& context, HGDIOBJ object, const std::shared_ptr<rux::win::HandleObject>& found)
{
    using namespace rux::gdi;
    switch (found->Kind()) {
    case HandleKind::Pen: return context.SelectPen(static_cast<HPEN>(object), std::static_pointer_cast<GdiPen>(found));
    case HandleKind::Brush:
        return context.SelectBrush(static_cast<HBRUSH>(object), std::static_pointer_cast<GdiBrush>(found));
    case HandleKind::Font:
        return context.SelectFont(static_cast<HFONT>(object), std::static_pointer_cast<GdiFont>(found));
    case HandleKind::Bitmap:
        return context.SelectBitmap(static_cast<HBITMAP>(object), std::static_pointer_cast<GdiBitmap>(found));
    // SetClip takes the region by value, so the context does not depend on the region object
    // afterwards. What comes back is the region result carried as a handle number, not a former
    // region to select again later.
    case HandleKind::Region: {
        const int result = context.SetClip(std::static_pointer_cast<GdiRegion>(found)->Region());
        return HandleFromNumber<HGDIOBJ>(static_cast<std::uint32_t>(result));
    }
    // Other kinds of handle, such as another device context, cannot be selected.
    default: return nullptr;
    }
}

} // namespace

HDC CreateCompatibleDC(HDC dc)
{
    // A null dc is accepted, while a non-null one must name a live context. It is checked and
    // nothing more: no state is copied from it.
    if (dc != nullptr && !FindDeviceContext(dc))
        return nullptr;
    return AddDeviceContext(DeviceContextType::Memory, std::make_unique<rux::gdi::ImageSurface>(nullptr));
}

BOOL DeleteDC(HDC dc)
{
    // Window and paint contexts are refused here because the window layer ends them through their
    // own release functions.
    return FreeDeviceContext(dc, DeviceContextType::Memory, DeviceContextType::Printer);
}

HDC CreatePaintDeviceContext(QPainter* painter, std::function<void()> beforeFirstUse)
{
    // The painter must already be active, because PainterSurface saves its state as soon as it is
    // made.
    if (painter == nullptr || !painter->isActive())
        return nullptr;
    return AddDeviceContext(DeviceContextType::Paint,
                            std::make_unique<rux::gdi::PainterSurface>(painter, std::move(beforeFirstUse)));
}

BOOL ReleasePaintDeviceContext(HDC dc)
{
    // Giving the same type twice narrows the check to that one type.
    return FreeDeviceContext(dc, DeviceContextType::Paint, DeviceContextType::Paint);
}

HDC CreateWindowDeviceContext(QImage* surface, std::function<void()> beforeFirstUse)
{
    // A null image is let through, unlike a null painter above: the surface then returns no
    // painter and drawing goes nowhere.
    return AddDeviceContext(DeviceContextType::Window,
                            std::make_unique<rux::gdi::ImageSurface>(surface, std::move(beforeFirstUse)));
}

BOOL ReleaseWindowDeviceContext(HDC dc)
{
    return FreeDeviceContext(dc, DeviceContextType::Window, DeviceContextType::Window);
}

HDC CreatePrinterDeviceContext(QPagedPaintDevice* device)
{
    if (device == nullptr)
        return nullptr;
    auto surface = std::make_unique<rux::gdi::PrinterSurface>(device);
    // The painter was started in the constructor. If that failed, the surface is dropped here and
    // no handle is ever made.
    if (!surface->IsActive())
        return nullptr;
    return AddDeviceContext(DeviceContextType::Printer, std::move(surface));
}

int GetDeviceCaps(HDC dc, int index)
{
    const auto context = FindDeviceContext(dc);
    // 0 stands both for an unknown context and for an index the surface does not report.
    return context ? context->Surface().DeviceCaps(index) : 0;
}

int SaveDC(HDC dc)
{
    const auto context = FindDeviceContext(dc);
    return context ? context->Save() : 0;
}

BOOL RestoreDC(HDC dc, int savedDC)
{
    const auto context = FindDeviceContext(dc);
    return context && context->Restore(savedDC) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    const auto context = FindDeviceContext(dc);
    const auto found = rux::win::FindAnyHandle(object);
    // Both handles must be live before anything changes, so a failed call leaves the current
    // selection as it was.
    if (!context || !found)
        return nullptr;
    return SelectInto(*context, object, found);
}

int StartPage(HDC dc)
{
    const auto context = FindDeviceContext(dc);
    // Surfaces other than printers keep the base class's false, so this gives 0 for them as well
    // as for an unknown handle.
    return context && context->Surface().StartPage() ? 1 : 0;
}

int EndPage(HDC dc)
{
    const auto context = FindDeviceContext(dc);
    return context && context->Surface().EndPage() ? 1 : 0;
}

namespace rux::gdi {

QPainter* DeviceContextPainter(HDC dc)
{
    const auto context = FindDeviceContext(dc);
    // The pointer belongs to the context's surface and the local reference ends on return, so
    // callers may use it only while the handle stays alive.
    return context ? context->PreparedPainter() : nullptr;
}

const QImage* BitmapPixels(HBITMAP bitmap)
{
    const auto found = FindHandle<GdiBitmap>(bitmap);
    return found ? &found->Image() : nullptr;
}

} // namespace rux::gdi
