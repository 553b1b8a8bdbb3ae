#pragma once
// A device context behind its handle: the drawing state of the Windows calls
// (selected objects, colours, modes, position, clipping, saved levels) over a
// surface that Qt paints on.

#include "platform/base/HandleTable.h"
#include "platform/gdi/devices/DeviceSurface.h"
#include "platform/gdi/objects/GdiBitmap.h"
#include "platform/gdi/objects/GdiObjects.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <memory>
#include <optional>
#include <vector>

namespace rux::gdi {

template <class Handle, class Object>
struct Selection {
    Handle handle = nullptr;
    std::shared_ptr<Object> object;
};

struct DrawingState {
    Selection<HPEN, GdiPen> pen;
    Selection<HBRUSH, GdiBrush> brush;
    Selection<HFONT, GdiFont> font;
    Selection<HBITMAP, GdiBitmap> bitmap; // memory device contexts only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    POINT position;
    POINT brushOrigin;
    std::optional<QRegion> clip; // device coordinates; none: the whole surface
};

enum class DeviceContextType { Memory, Paint, Window, Printer };

class DeviceContext : public win::HandleObject {
public:
    // Starts with the stock black pen, white brush and system font, and for a
    // memory device context the placeholder bitmap.
    DeviceContext(DeviceContextType type, std::unique_ptr<DeviceSurface> surface);
    ~DeviceContext() override;
    win::HandleKind Kind() const override { return win::HandleKind::DeviceContext; }

    DeviceContextType Type() const { return type_; }
    DrawingState& State() { return state_; }
    const DrawingState& State() const { return state_; }
    DeviceSurface& Surface() { return *surface_; }
    const DeviceSurface& Surface() const { return *surface_; }

    // The painter clipped as the device context is, with aliased shapes and plain
    // composition; null when drawing goes nowhere.
    QPainter* PreparedPainter();

    // Each returns the handle of the object replaced, or null when the object cannot be selected here.
    HPEN SelectPen(HPEN handle, std::shared_ptr<GdiPen> pen);
    HBRUSH SelectBrush(HBRUSH handle, std::shared_ptr<GdiBrush> brush);
    HFONT SelectFont(HFONT handle, std::shared_ptr<GdiFont> font);
    HBITMAP SelectBitmap(HBITMAP handle, std::shared_ptr<GdiBitmap> bitmap);

    // Clipping in device coordinates; each returns the region result of the new clipping.
    int SetClip(std::optional<QRegion> clip);
    int IntersectClip(const QRect& rect);

    int Save();
    bool Restore(int level);

private:
    void TakeBitmap(const Selection<HBITMAP, GdiBitmap>& bitmap);
    void ReleaseBitmap();
    void ApplyClip(QPainter& painter) const;
    int ClipResult() const;

    DeviceContextType type_;
    std::unique_ptr<DeviceSurface> surface_;
    DrawingState state_;
    std::vector<DrawingState> saved_;
    std::optional<unsigned> clipAppliedFor_; // painter generation the clipping was set on
};

} // namespace rux::gdi
