#pragma once
// The ink overlay: an ink object (strokes), how it is drawn (ink space to
// pixels, 26.5 ink units a pixel, moved by the object translation) and, when
// attached to a window and enabled, the editing of it by mouse, pen and touch
// in the current mode: drawing adds strokes, erasing deletes the strokes the
// pointer touches, lasso selects the strokes whose points lie mostly inside
// the drawn loop. The text last loaded is kept and saved back unchanged until
// the ink is edited.

#include "platform/ink/PointerWatcher.h"
#include "platform/ink/overlay/IInkOverlay.h"

#include "platform/com/objects/ComObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace rux::ink {

class InkOverlay : public ComObject<IInkOverlay> {
public:
    InkOverlay();
    ~InkOverlay() override;

    // IInkNameOverlay
    HRESULT DeleteStrokes() override;
    HRESULT Load(const VARIANT& data) override;
    HRESULT GetBoundingBox(RECT* inkSpace) override;
    HRESULT InkSpaceToPixel(HDC dc, POINT* points, int count) override;
    HRESULT GetStrokes(std::vector<InkStroke>* strokes) override;

    // IInkOverlay
    HRESULT Save(std::wstring* text) override;
    HRESULT put_hWnd(HWND window) override;
    HRESULT put_Enabled(bool enabled) override;
    HRESULT put_EditingMode(InkOverlayEditingMode mode) override;
    HRESULT SetDefaultDrawingAttributes(COLORREF color, double width) override;
    HRESULT SetWindowInputRectangle(const RECT& pixels) override;
    HRESULT SetObjectTranslation(double dx, double dy) override;
    HRESULT Draw(HDC dc) override;
    bool IsEdited() override { return edited_; }

    // Loads stored ink text (no prefix); false for ink that cannot be read, which
    // leaves no strokes but is still what Save returns until the ink is edited.
    bool LoadText(const std::wstring& storedText);
    // The stored ink text (no prefix).
    std::wstring SaveText() const;

    InkOverlayEditingMode EditingMode() const { return mode_; }
    bool Enabled() const { return enabled_; }
    HWND Window() const { return window_; }
    COLORREF DefaultColor() const { return color_; }
    double DefaultWidth() const { return width_; }
    const std::vector<InkStroke>& Strokes() const { return strokes_; }
    // Indices of the selected strokes (lasso mode), in stroke order.
    std::vector<std::size_t> Selection() const;
    // Gives every selected stroke the colour; the ink counts as edited when one changed.
    void SetSelectionColor(COLORREF color);

    // Pointer input in window pixels; pressure 0 when the device gives none.
    // Input outside the input rectangle, or while disabled, is ignored.
    void PointerDown(double x, double y, int pressure = 0);
    void PointerMove(double x, double y, int pressure = 0);
    void PointerUp(double x, double y, int pressure = 0);

    POINT PixelToInk(double x, double y) const;
    POINT InkToPixel(POINT ink) const;

protected:
    // The base interface the task tree asks for.
    void* FindOtherInterface(REFIID riid) noexcept override;

private:
    void Edited();
    void Repaint();
    void EraseAt(POINT ink);
    void SelectInLoop();
    bool InInput(double x, double y) const;

    std::vector<InkStroke> strokes_;
    std::vector<bool> selected_;
    std::optional<std::wstring> loadedText_;
    bool edited_ = false;
    InkOverlayEditingMode mode_ = IOEM_Ink;
    bool enabled_ = false;
    HWND window_ = nullptr;
    RECT inputRect_{};
    COLORREF color_ = 0;
    double width_ = kDefaultStrokeWidth;
    double dx_ = 0;
    double dy_ = 0;
    bool pressed_ = false;
    InkStroke current_;
    std::vector<POINT> loop_;
    std::unique_ptr<IPointerInput> input_;
    std::unique_ptr<QObject> watcher_;
};

} // namespace rux::ink
