#pragma once
// The ink control as a COM object and its window of class "Gantt Ink control":
// tool bar 670 across the top (25 pixels), below it the writing surface of an
// ink overlay, painted through one off-screen picture: the fill colour, in note
// mode the ruled page or the tiled background picture, and in drawing mode the
// strokes. Everything the tool bar does is reachable without a screen through
// RunCommand and the IInkControl members.

#include "platform/ink/control/IInkControl.h"
#include "platform/ink/overlay/InkOverlay.h"

#include "platform/com/objects/ComObject.h"
#include "platform/host/IHostedControl.h"
#include "platform/win/windows/ObjectWindowProcedure.h"

#include <functional>
#include <memory>

class QObject;

namespace rux::frame {
class KitToolBar;
class ColorButton;
} // namespace rux::frame

namespace rux::ink {

class InkControl : public ComObject<IInkControl, IHostedControl> {
public:
    static constexpr int kToolBarHeight = 25;
    static constexpr int kPageHeight = 1550;

    InkControl();
    ~InkControl() override;

    // IHostedControl: makes the window as a child of parent (a floating tool window for a null parent).
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override;

    // IInkControl
    void SetNoteMode() override { noteMode_ = true; }
    bool IsNoteMode() override { return noteMode_; }
    HWND Window() override { return window_; }
    std::wstring GetInkText() override;
    HRESULT LoadInk(const std::wstring& inkText) override;
    bool IsInkEmpty() override;
    bool IsInkModified() override;
    std::vector<InkStroke> Strokes() override;
    int EditingMode() override { return mode_; }
    bool RunCommand(unsigned id) override;
    void ApplyInkPenWidth(int index) override;
    int PenWidthIndex() override { return penWidthIndex_; }
    void ApplyInkTextColor(COLORREF color) override;
    COLORREF InkColor() override { return inkColor_; }
    void SetFillColor(COLORREF color) override { fillColor_ = color; }
    COLORREF FillColor() override { return fillColor_; }
    void UpdateColorButtons() override;
    void SetBackgroundFile(const std::wstring& path) override;
    void SetOwner(IInkControlOwner* owner) override { owner_ = owner; }
    IInkControlOwner* Owner() override { return owner_; }
    std::wstring RecognizedText() override { return recognizedText_; }
    void SetRecognizedText(const std::wstring& text) override { recognizedText_ = text; }
    void SetRecognizeCommand(IInkRecognizeCommand* command) override { recognizeCommand_ = command; }
    void SetPressHandler(std::function<void()> onPress) override { onPress_ = std::move(onPress); }

    // A colour chosen on colour button 673 (page) or 674 (ink).
    void OnColorChanged(unsigned buttonId, COLORREF color);
    // Vertical scrolling of the note page: a scroll-bar request code and the thumb position.
    void OnVScroll(int request, int thumbPosition);
    int ScrollPosition() const { return scrollPosition_; }
    int ScrollMax() const;
    bool HasBackgroundPicture() const { return background_ != nullptr; }
    InkOverlay* Overlay() { return overlay_.p; }
    rux::frame::KitToolBar* ToolBar() { return toolBar_; }
    // Paints the window's picture (what WM_PAINT copies to the screen) into the device context.
    void Render(HDC dc);

private:
    friend LRESULT ObjectWindowProcedure<InkControl>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool OnCreate();
    void OnSize();
    void OnKillFocus(HWND gaining);
    void SetMode(int mode);
    void BuildToolBar();
    void UpdateToolBarStates();
    void UpdateScrollRange();
    void DrawPageBackground(HDC dc, const RECT& client);
    void DrawStrokes(HDC dc);
    void SetTransformDirty();
    // The user chose a page colour, ink colour or pen width: an edit of the ink note.
    void MarkAttributesEdited();
    SIZE ClientSize() const;
    void SetBackground(HBITMAP picture);
    void MakeOffscreen(HDC dc);
    void ReleaseOffscreen();

    HWND window_ = nullptr;
    int mode_ = 0;
    CComPtr<InkOverlay> overlay_;
    bool noteMode_ = false;
    bool transformDirty_ = true;
    bool attributesEdited_ = false; // since the ink was last loaded
    int scrollPosition_ = 0;
    std::wstring recognizedText_;
    IInkControlOwner* owner_ = nullptr;
    IInkRecognizeCommand* recognizeCommand_ = nullptr;
    std::function<void()> onPress_;
    // Watches presses for the press handler; installed after the overlay's watcher so it hears them first.
    std::unique_ptr<IPointerInput> pressInput_;
    std::unique_ptr<QObject> pressWatcher_;
    rux::frame::KitToolBar* toolBar_ = nullptr;
    rux::frame::ColorButton* fillButton_ = nullptr;
    rux::frame::ColorButton* inkButton_ = nullptr;
    int penWidthIndex_ = 2;
    COLORREF fillColor_ = 0xFFFFFF;
    COLORREF inkColor_ = 0;
    HBITMAP background_ = nullptr;
    SIZE backgroundSize_{};
    // The off-screen picture of the desktop's size, made once with the window.
    HDC offscreenDc_ = nullptr;
    HBITMAP offscreenBitmap_ = nullptr;
    HGDIOBJ offscreenOld_ = nullptr;
};

} // namespace rux::ink
