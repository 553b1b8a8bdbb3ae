#pragma once
// The preview control's window: pages of the previewed sheet drawn as they
// print, on a grey ground, by the preview's zoom settings.

#include "platform/spread/view/HandlerWindowClass.h"

#include <QPointF>
#include <QSizeF>

namespace rux::spread {

class SpreadPreview;

inline constexpr const wchar_t* kPreviewWindowClass = L"RuxSpreadPreview";

class PreviewWindow : public WindowMessageHandler {
public:
    explicit PreviewWindow(SpreadPreview& preview);
    ~PreviewWindow() override;
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // Makes the window in parent over rect, or moves it there; null when it cannot be made.
    HWND ShowIn(HWND parent, const RECT& rect);
    HWND Handle() const { return window_; }
    void Repaint();
    // Where the page shown in slot (from 0) stands, and the scale from page pixels to window pixels.
    QPointF PageOrigin(int slot) const;
    double Scale() const;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    QSizeF PageSize() const;
    QSizeF ClientSize() const;

    SpreadPreview& preview_;
    HWND window_ = nullptr;
};

} // namespace rux::spread
