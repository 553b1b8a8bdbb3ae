#pragma once
// The page layout sketch: how a printed chart is cut into pages, drawn as a
// grid of white pages with a shadow on a grey ground, each optionally with a
// margin frame, in portrait (21:27) or landscape (27:21) proportion. The
// largest of the two counts sets the page width; column 0 is drawn at the
// right and row 0 at the bottom, the grid centred on the window.

#include "platform/win/windows/ObjectWindowProcedure.h"

class QRect;
class QWidget;

namespace rux::options {

class RuxPrintPreviewControl {
public:
    static constexpr const wchar_t* WindowClassName = L"RuxPrintPreviewControl";

    RuxPrintPreviewControl() = default;
    ~RuxPrintPreviewControl();
    RuxPrintPreviewControl(const RuxPrintPreviewControl&) = delete;
    RuxPrintPreviewControl& operator=(const RuxPrintPreviewControl&) = delete;

    // Makes the window with a border and the window text "Preview" inside parent at rect; false when it cannot.
    bool Create(QWidget* parent, const QRect& rect, int id);
    HWND Handle() const { return window_; }

    // Each setter keeps its values and has the whole window drawn again.
    void SetPages(int across, int down);
    void SetShowMargins(bool show);
    void SetLandscape(bool landscape);
    int PagesAcross() const { return across_; }
    int PagesDown() const { return down_; }
    bool ShowsMargins() const { return showMargins_; }
    bool IsLandscape() const { return landscape_; }

    // Draws the sketch over a client area of that size.
    void Paint(HDC dc, int width, int height) const;

private:
    friend LRESULT ObjectWindowProcedure<RuxPrintPreviewControl>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Invalidate();

    HWND window_ = nullptr;
    int across_ = 0;
    int down_ = 0;
    bool showMargins_ = false;
    bool landscape_ = false;
};

} // namespace rux::options
