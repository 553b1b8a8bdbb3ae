/*
 * Keeps the drawing state of a device context: the selected objects, the clip and a stack of saved
 * states. Drawing goes through PreparedPainter, which brings the surface's painter in line with
 * that state. Clip changes are only noted when made and reach the painter at its next use.
 */
#include "platform/gdi/devices/DeviceContext.h"

#include "platform/gdi/devices/StockObjects.h"
#include "platform/gdi/objects/Gdi.h"

namespace rux::gdi {

DeviceContext::DeviceContext(DeviceContextType type, std::unique_ptr<DeviceSurface> surface)
    : type_(type), surface_(std::move(surface))
{
    state_.pen = {static_cast<HPEN>(GetStockObject(BLACK_PEN)), StockPen(BLACK_PEN)};
    state_.brush = {static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), StockBrush(WHITE_BRUSH)};
    state_.font = {static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), StockFont(SYSTEM_FONT)};
    if (type_ == DeviceContextType::Memory)
        TakeBitmap(PlaceholderBitmap());
}

DeviceContext::~DeviceContext()
{
    ReleaseBitmap();
}

QPainter* DeviceContext::PreparedPainter()
{
    QPainter* painter = surface_->Painter();
    if (painter == nullptr)
        return nullptr;
    // A new painter generation lacks the clip, and a changed clip resets clipAppliedFor_; either
    // way it is applied here once.
    if (clipAppliedFor_ != surface_->PainterGeneration()) {
        ApplyClip(*painter);
        clipAppliedFor_ = surface_->PainterGeneration();
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return painter;
}

namespace {

template <class Handle, class Object>
Handle Replace(Selection<Handle, Object>& selection, Handle handle, std::shared_ptr<Object> object)
{
    const Handle previous = selection.handle;
    selection = {handle, std::move(object)};
    return previous;
}

} // namespace

HPEN DeviceContext::SelectPen(HPEN handle, std::shared_ptr<GdiPen> pen)
{
    return Replace(state_.pen, handle, std::move(pen));
}

HBRUSH DeviceContext::SelectBrush(HBRUSH handle, std::shared_ptr<GdiBrush> brush)
{
    return Replace(state_.brush, handle, std::move(brush));
}

HFONT DeviceContext::SelectFont(HFONT handle, std::shared_ptr<GdiFont> font)
{
    return Replace(state_.font, handle, std::move(font));
}

// Gives the previous handle, or null when refused: outside a memory context, without a bitmap, or
// when the bitmap is selected elsewhere.
HBITMAP DeviceContext::SelectBitmap(HBITMAP handle, std::shared_ptr<GdiBitmap> bitmap)
{
    if (type_ != DeviceContextType::Memory || !bitmap)
        return nullptr;
    // Checked first, because the current bitmap is marked as selected and would be refused below.
    if (bitmap == state_.bitmap.object)
        return state_.bitmap.handle;
    if (!bitmap->IsPlaceholder() && bitmap->SelectedInto() != nullptr)
        return nullptr;
    const HBITMAP previous = state_.bitmap.handle;
    ReleaseBitmap();
    TakeBitmap({handle, std::move(bitmap)});
    return previous;
}

void DeviceContext::TakeBitmap(const Selection<HBITMAP, GdiBitmap>& bitmap)
{
    state_.bitmap = bitmap;
    // The placeholder goes unmarked, so several contexts can hold it at once.
    if (!bitmap.object->IsPlaceholder())
        bitmap.object->SetSelectedInto(this);
    surface_->SelectImage(bitmap.object->IsPlaceholder() ? nullptr : &bitmap.object->Image());
}

void DeviceContext::ReleaseBitmap()
{
    // The surface lets go of the image first, since clearing the state may free the bitmap that
    // owns it.
    surface_->SelectImage(nullptr);
    if (state_.bitmap.object && state_.bitmap.object->SelectedInto() == this)
        state_.bitmap.object->SetSelectedInto(nullptr);
    state_.bitmap = {};
}

int DeviceContext::SetClip(std::optional<QRegion> clip)
{
    state_.clip = std::move(clip);
    clipAppliedFor_.reset();
    return ClipResult();
}

int DeviceContext::IntersectClip(const QRect& rect)
{
    state_.clip = state_.clip ? state_.clip->intersected(rect) : QRegion(rect);
    clipAppliedFor_.reset();
    return ClipResult();
}

int DeviceContext::Save()
{
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

// Positive levels count from the first save, negative ones back from the latest. With three saved,
// 2 gives index 1 and -1 gives index 2, while -4 fails. The restored state and those above it
// leave the stack.
bool DeviceContext::Restore(int level)
{
    const int count = static_cast<int>(saved_.size());
    const int index = level > 0 ? level - 1 : count + level;
    if (level == 0 || index < 0 || index >= count)
        return false;
    DrawingState restored = std::move(saved_[static_cast<std::size_t>(index)]);
    saved_.resize(static_cast<std::size_t>(index));
    const Selection<HBITMAP, GdiBitmap> bitmap = restored.bitmap;
    if (type_ == DeviceContextType::Memory && bitmap.object != state_.bitmap.object) {
        // Must run before state_ is replaced, or the old bitmap would stay marked as selected
        // here.
        ReleaseBitmap();
        TakeBitmap(bitmap);
    }
    state_ = std::move(restored);
    clipAppliedFor_.reset();
    return true;
}

// The context's clip can narrow the surface's base clip but not widen it; with neither, clipping
// is turned off so that no earlier clip lingers.
void DeviceContext::ApplyClip(QPainter& painter) const
{
    const std::optional<QRegion> base = surface_->BaseClip();
    if (state_.clip) {
        if (base) {
            painter.setClipRegion(*base);
            painter.setClipRegion(*state_.clip, Qt::IntersectClip);
        } else {
            painter.setClipRegion(*state_.clip);
        }
    } else if (base) {
        painter.setClipRegion(*base);
    } else {
        painter.setClipping(false);
    }
}

// Judges the context's own clip, not the base clip; two separate rectangles give COMPLEXREGION.
int DeviceContext::ClipResult() const
{
    if (!state_.clip)
        return SIMPLEREGION;
    if (state_.clip->isEmpty())
        return NULLREGION;
    return state_.clip->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace rux::gdi
