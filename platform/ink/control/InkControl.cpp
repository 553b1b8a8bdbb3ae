/*
 * Runs the ink window: makes it, builds its tool bar, paints the writing surface and turns
 * commands into changes of the overlay that holds the strokes. CreateControlWindow leads through
 * WM_CREATE to OnCreate, which attaches the overlay, the press watcher and the bar; later messages
 * arrive in HandleMessage. Note mode has a scrolling page, while chart mode hands its ink text to
 * the owner and hides when the focus leaves. Note mode has to be chosen before the window is made,
 * since the scroll bar style is decided there. Mode, pen, colours and scroll position are kept in
 * the control and passed on to the overlay and the bar.
 */
#include "platform/ink/control/InkControl.h"

#include "platform/ink/control/InkSettings.h"
#include "platform/ink/control/InkTexts.h"
#include "platform/ink/isf/InkText.h"

#include "platform/frame/ColorButton.h"
#include "platform/frame/CommandManager.h"
#include "platform/frame/KitToolBar.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowStyles.h"

#include <QWidget>

#include <algorithm>

namespace rux::ink {

namespace {

// Set by OnCreate and not cleared again, so InkAvailable answers false until the first ink window
// gets its WM_CREATE.
bool inkAvailable = false;

// A COLORREF has blue in the high byte and red in the low one, so the hex digits read in the
// reverse order of the RGB triple.
constexpr COLORREF kRuleColor = 0xFF6464;   // RGB(100, 100, 255)
constexpr COLORREF kMarginColor = 0x6464FF; // RGB(255, 100, 100)
// Pixels the page moves for one click on a scroll bar arrow.
constexpr int kLineStep = 5;

// Tool bar 670: modes, widths, colours, recognise, close (0 is a separator).
const std::vector<UINT> kToolBarButtons{kCmdTabletDraw,
                                        kCmdTabletErase,
                                        kCmdTabletLasso,
                                        0,
                                        1177,
                                        1178,
                                        1179,
                                        1180,
                                        0,
                                        kCmdFillTabletColor,
                                        kCmdTextTabletColor,
                                        0,
                                        kCmdTabletRecognize,
                                        0,
                                        kCmdTabletClose};

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialised.
InkTextTranslator& Translator()
{
    static InkTextTranslator translator;
    return translator;
}

// The tool bar's commands with their translated "status\ntooltip" texts.
rux::frame::CommandManager ToolBarCommands()
{
    rux::frame::CommandManager commands;
    const std::pair<UINT, const wchar_t*> keys[] = {{kCmdTabletDraw, L"sTabletDraw"},
                                                    {kCmdTabletErase, L"sTabletErase"},
                                                    {kCmdTabletLasso, L"sTabletLasso"},
                                                    {1177, L"sVeryFine"},
                                                    {1178, L"sFine"},
                                                    {1179, L"sMedium"},
                                                    {1180, L"sThick"},
                                                    {kCmdFillTabletColor, L"sFillTabletColor"},
                                                    {kCmdTextTabletColor, L"sTextTabletColor"},
                                                    {kCmdTabletRecognize, L"sTabletRecognize"},
                                                    {kCmdTabletClose, L"sTabletClose"}};
    for (const auto& [id, key] : keys)
        commands.SetPrompt(id, TranslateInkText(key));
    return commands;
}

// Tells the control's press handler of a press below the tool bar.
class PressInput : public IPointerInput {
public:
    // Keeps a reference to the control's handler, not a copy: a handler set after the window was
    // made is still the one called. The control must therefore outlive this object.
    PressInput(const std::function<void()>& onPress, HWND window) : onPress_(onPress), window_(window) {}
    void PointerDown(double, double y, int) override
    {
        // The bar covers rows 0 to 24, so a press at y = 24 is ignored and one at y = 25 counts as
        // writing.
        if (y < InkControl::kToolBarHeight)
            return;
        // Writing takes the focus, as typing into an editor does: leaving the
        // window afterwards is what commits a handwritten name.
        if (GetFocus() != window_)
            SetFocus(window_);
        if (onPress_)
            onPress_();
    }
    void PointerMove(double, double, int) override {}
    void PointerUp(double, double, int) override {}

private:
    const std::function<void()>& onPress_;
    HWND window_;
};

// The static initialiser registers the class once per process. Later calls return the same atom,
// and a failed registration (atom 0) is not tried again.
ATOM RegisterInkWindowClass()
{
    static const ATOM atom = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &ObjectWindowProcedure<InkControl>;
        windowClass.lpszClassName = kInkControlClassName;
        return RegisterClassW(&windowClass);
    }();
    return atom;
}

} // namespace

bool InkAvailable()
{
    return inkAvailable;
}

void SetInkTextTranslator(InkTextTranslator translator)
{
    // Tool bars already built keep their texts, because BuildToolBar translates them once.
    Translator() = std::move(translator);
}

std::wstring TranslateInkText(const std::wstring& key)
{
    return Translator() ? Translator()(key) : key;
}

InkControl::InkControl() : overlay_(MakeComObject<InkOverlay>()) {}

// The user data is cleared first to cut the window's link to this object before DestroyWindow
// sends its last messages. The watcher and the overlay then let go while the handle is still
// valid, the same steps WM_DESTROY takes when the window is destroyed from elsewhere.
InkControl::~InkControl()
{
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        pressWatcher_.reset();
        overlay_->put_hWnd(nullptr);
        DestroyWindow(window_);
    }
    ReleaseOffscreen();
    SetBackground(nullptr);
}

// A second call only moves the existing window and returns it; the parent given then is ignored.
HRESULT InkControl::CreateControlWindow(HWND parent, const RECT& rect, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    if (window_ != nullptr) {
        MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        *window = window_;
        return S_OK;
    }
    RegisterInkWindowClass();
    // A floating window is made without WS_VISIBLE and stays hidden until someone shows it; a
    // child is visible at once.
    DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_CAPTION | WS_THICKFRAME;
    if (noteMode_)
        style |= WS_VSCROLL;
    // The result is read from window_, not from the return value: the window procedure receives
    // this object as the creation parameter and has set the handle by the time the call returns.
    CreateWindowExW(parent != nullptr ? 0 : WS_EX_TOOLWINDOW, kInkControlClassName, L"", style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, this);
    *window = window_;
    return window_ != nullptr ? S_OK : E_FAIL;
}

LRESULT InkControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Returning -1 from WM_CREATE makes CreateWindowExW fail and destroys the window.
    case WM_CREATE: return OnCreate() ? 0 : -1;
    case WM_SIZE: OnSize(); return 0;
    // Claims the background as erased, since Render covers the whole writing surface; letting
    // Windows erase it first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window_, &paint);
        Render(dc);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_KILLFOCUS: OnKillFocus(reinterpret_cast<HWND>(wParam)); return 0;
    // Swallowed, because the default handling would destroy the window.
    case WM_CLOSE: return 0;
    case WM_DESTROY:
        pressWatcher_.reset();
        overlay_->put_hWnd(nullptr);
        window_ = nullptr;
        return 0;
    default: return DefWindowProcW(window_, message, wParam, lParam);
    }
}

// The overlay must be attached before the width, the colour and the translation are sent to it.
// The bar comes after them, so its buttons start with the values in force.
bool InkControl::OnCreate()
{
    inkAvailable = true;
    overlay_->put_hWnd(window_);
    overlay_->put_Enabled(true);
    pressInput_ = std::make_unique<PressInput>(onPress_, window_);
    pressWatcher_ = WatchPointer(window_, *pressInput_);
    ApplyInkPenWidth(penWidthIndex_);
    ApplyInkTextColor(inkColor_);
    BuildToolBar();
    if (noteMode_) {
        UpdateScrollRange();
        // Moves the ink along with the page. At scroll position 0 the shift is 20 * 26.5 = 530 ink
        // units down; at 100 it is -80 * 26.5 = -2120, which is up.
        overlay_->SetObjectTranslation(0, (20 - scrollPosition_) * kInkUnitsPerPixel);
    }
    const std::wstring background = ReadInkSetting(kNotesBackgroundSetting);
    // This also writes the path back, so a value found only under the machine-wide key is copied
    // to the user's own key.
    if (!background.empty())
        SetBackgroundFile(background);
    UpdateToolBarStates();
    return true;
}

// Without a client widget to hold it there is no bar and the pointers stay null, which is why the
// methods using them test for null. RunCommand works either way.
void InkControl::BuildToolBar()
{
    const auto object = rux::win::FindWindowObject(window_);
    if (!object || !object->client)
        return;
    toolBar_ = new rux::frame::KitToolBar(kInkToolBarId, QString::fromStdWString(TranslateInkText(L"sInkToolbar")),
                                          object->client);
    toolBar_->Load(kToolBarButtons, ToolBarCommands());
    // Clicks on the bar and its colour buttons must not take the keyboard focus, whose loss makes
    // a chart window commit and hide.
    toolBar_->setFocusPolicy(Qt::NoFocus);
    fillButton_ = new rux::frame::ColorButton(kCmdFillTabletColor, QIcon(), toolBar_);
    inkButton_ = new rux::frame::ColorButton(kCmdTextTabletColor, QIcon(), toolBar_);
    for (rux::frame::ColorButton* button : {fillButton_, inkButton_}) {
        button->setFocusPolicy(Qt::NoFocus);
        toolBar_->ReplaceButton(button->Id(), button);
        // The button is the connection's context object, so the connection ends with it. A
        // negative colour is taken as black.
        QObject::connect(button, &rux::frame::ColorButton::ColorChangedFinally, button, [this](long color, UINT id) {
            OnColorChanged(id, static_cast<COLORREF>(color < 0 ? 0 : color));
        });
    }
    QObject::connect(toolBar_, &rux::frame::KitToolBar::CommandChosen, toolBar_, [this](UINT id) { RunCommand(id); });
    UpdateColorButtons();
    toolBar_->show();
}

// The page colour can be chosen only in note mode and the close button works only in chart mode.
// The mode buttons and the width buttons each form a group in which the current value alone is
// checked.
void InkControl::UpdateToolBarStates()
{
    if (toolBar_ == nullptr)
        return;
    for (const UINT id : kToolBarButtons) {
        if (id == 0)
            continue;
        rux::frame::CommandUpdate state;
        state.enabled = !(id == kCmdFillTabletColor && !noteMode_) && !(id == kCmdTabletClose && noteMode_);
        if (id >= kCmdTabletDraw && id <= kCmdTabletLasso)
            state.check = mode_ == static_cast<int>(id - kCmdTabletDraw) ? rux::frame::kChecked
                                                                         : rux::frame::kUnchecked;
        if (id >= kCmdVeryFine && id < kCmdVeryFine + 4)
            state.check = penWidthIndex_ == static_cast<int>(id - kCmdVeryFine + 1) ? rux::frame::kChecked
                                                                                    : rux::frame::kUnchecked;
        toolBar_->ApplyState(id, state);
    }
}

void InkControl::OnSize()
{
    const SIZE size = ClientSize();
    if (toolBar_ != nullptr)
        toolBar_->setGeometry(0, 0, size.cx, kToolBarHeight);
    // Keeps pen input off the strip under the tool bar.
    overlay_->SetWindowInputRectangle(RECT{0, kToolBarHeight, size.cx, size.cy});
    if (noteMode_)
        UpdateScrollRange();
}

SIZE InkControl::ClientSize() const
{
    RECT client{};
    if (window_ != nullptr)
        GetClientRect(window_, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

// The furthest scroll position, 0 when the page fits. A client area 600 pixels high gives 1550 -
// 600 = 950.
int InkControl::ScrollMax() const
{
    return std::max(0, kPageHeight - static_cast<int>(ClientSize().cy));
}

// Clamps the position first, because a taller window lowers the maximum and may leave the old
// position beyond it.
void InkControl::UpdateScrollRange()
{
    const int max = ScrollMax();
    scrollPosition_ = std::clamp(scrollPosition_, 0, max);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = max;
    // With a page size of 0 the thumb can travel all the way to nMax, so bar positions equal
    // scroll positions.
    info.nPage = 0;
    info.nPos = scrollPosition_;
    if (window_ != nullptr)
        SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

// Works out the new position from the request and clamps it. With a height of 600 and a maximum of
// 950, a page down from 900 asks for 1500 and ends at 950.
void InkControl::OnVScroll(int request, int thumbPosition)
{
    if (!noteMode_)
        return;
    const int height = static_cast<int>(ClientSize().cy);
    int position = scrollPosition_;
    switch (request) {
    case SB_LINEUP: position -= kLineStep; break;
    case SB_LINEDOWN: position += kLineStep; break;
    case SB_PAGEUP: position -= height; break;
    case SB_PAGEDOWN: position += height; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumbPosition; break;
    default: break;
    }
    scrollPosition_ = std::clamp(position, 0, ScrollMax());
    UpdateScrollRange();
    SetTransformDirty();
}

// Only marks the ink translation as stale; the next Render in note mode sends the new one to the
// overlay.
void InkControl::SetTransformDirty()
{
    transformDirty_ = true;
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

// The off-screen bitmap, as large as the screen, is made by the first paint: a control that stays hidden
// (the ink window until a name is written by hand) never fills one.
void InkControl::MakeOffscreen(HDC dc)
{
    // Screen size lets the window grow without a new bitmap. The object selected before is kept
    // because ReleaseOffscreen has to put it back.
    offscreenDc_ = CreateCompatibleDC(dc);
    offscreenBitmap_ = CreateCompatibleBitmap(dc, std::max(GetSystemMetrics(SM_CXSCREEN), 1),
                                              std::max(GetSystemMetrics(SM_CYSCREEN), 1));
    offscreenOld_ = SelectObject(offscreenDc_, offscreenBitmap_);
}

// Paints in layers: fill colour, page background, then strokes, so each covers the one before.
void InkControl::Render(HDC dc)
{
    const SIZE size = ClientSize();
    if (offscreenDc_ == nullptr)
        MakeOffscreen(dc);
    // If no memory device context could be made, everything is drawn straight to the given one and
    // the copy at the end is skipped.
    HDC target = offscreenDc_ != nullptr ? offscreenDc_ : dc;
    const RECT area{0, kToolBarHeight, size.cx, size.cy};
    HBRUSH fill = CreateSolidBrush(fillColor_);
    FillRect(target, &area, fill);
    DeleteObject(fill);
    if (noteMode_) {
        DrawPageBackground(target, area);
        // The translation has to reach the overlay before the strokes are drawn, or they would
        // appear at the old scroll position.
        if (transformDirty_) {
            transformDirty_ = false;
            overlay_->SetObjectTranslation(0, (20 - scrollPosition_) * kInkUnitsPerPixel);
        }
    }
    if (mode_ == 0)
        DrawStrokes(target);
    // Copies only what lies below the tool bar, so page lines that reach into the strip above do
    // not show.
    if (target != dc)
        BitBlt(dc, 0, kToolBarHeight, size.cx, size.cy - kToolBarHeight, target, 0, kToolBarHeight, SRCCOPY);
}

// Draws the ruled page when there is no picture, otherwise tiles the picture; both move with the
// scroll position.
void InkControl::DrawPageBackground(HDC dc, const RECT& area)
{
    if (background_ == nullptr) {
        HPEN rule = CreatePen(PS_SOLID, 1, kRuleColor);
        HGDIOBJ old = SelectObject(dc, rule);
        // Rules lie 30 pixels apart from page row 80 to row 2270, beyond the page height of 1550,
        // so a tall window is still ruled further down.
        for (int y0 = 0; y0 <= 2190; y0 += 30) {
            MoveToEx(dc, 30, y0 + 80 - scrollPosition_, nullptr);
            LineTo(dc, area.right - 60, y0 + 80 - scrollPosition_);
        }
        HPEN margin = CreatePen(PS_SOLID, 1, kMarginColor);
        SelectObject(dc, margin);
        MoveToEx(dc, 80, 0, nullptr);
        LineTo(dc, 80, area.bottom + 50);
        SelectObject(dc, old);
        DeleteObject(rule);
        DeleteObject(margin);
        return;
    }
    HDC picture = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(picture, background_);
    // Starts at or above the top of the area so that the pattern scrolls smoothly. With tiles 100
    // high and a position of 250, the first one starts at 25 - 50 = -25. SetBackground keeps only
    // pictures with positive sizes, so the divisor is not zero.
    const int top = area.top - scrollPosition_ % backgroundSize_.cy;
    // One extra row makes up for the rounded-down division and one for the tile pushed up by
    // scrolling. An area ending at 600 with tiles of 100 gets 8 rows, from -25 to 775.
    const int rows = area.bottom / backgroundSize_.cy + 2;
    for (int x = 0; x < area.right; x += backgroundSize_.cx)
        for (int row = 0; row < rows; ++row)
            BitBlt(dc, x, top + row * backgroundSize_.cy, backgroundSize_.cx, backgroundSize_.cy, picture, 0, 0,
                   SRCCOPY);
    SelectObject(picture, old);
    DeleteDC(picture);
}

void InkControl::DrawStrokes(HDC dc)
{
    overlay_->Draw(dc);
}

// Commits and hides the window in chart mode only. Focus moving to the window itself or to one of
// its children is not leaving; a null gaining window is.
void InkControl::OnKillFocus(HWND gaining)
{
    if (noteMode_ || window_ == nullptr || gaining == window_ || (gaining != nullptr && IsChild(window_, gaining)))
        return;
    if (owner_ != nullptr)
        owner_->OnInkCommitted(GetInkText());
    ShowWindow(window_, SW_HIDE);
}

std::wstring InkControl::GetInkText()
{
    return overlay_ != nullptr ? overlay_->SaveText() : L"";
}

// Replaces the ink and starts a new unedited state at the top of the page. The old strokes are
// deleted before the text is read, so E_FAIL does not bring them back. Pen width and colours stay
// as they are.
HRESULT InkControl::LoadInk(const std::wstring& inkText)
{
    if (overlay_ == nullptr)
        return E_FAIL;
    SetMode(0);
    overlay_->DeleteStrokes();
    attributesEdited_ = false;
    transformDirty_ = true;
    scrollPosition_ = 0;
    SetMode(0);
    const bool read = overlay_->LoadText(inkText);
    SetMode(0);
    return read ? S_OK : E_FAIL;
}

// Encodes all strokes to text just to compare the result, so it costs as much as saving.
bool InkControl::IsInkEmpty()
{
    return IsEmptyInkText(GetInkText());
}

bool InkControl::IsInkModified()
{
    return overlay_ != nullptr && (overlay_->IsEdited() || attributesEdited_);
}

// Calls the press handler too, so its listener hears of a changed colour or width just as it hears
// of a pen press.
void InkControl::MarkAttributesEdited()
{
    attributesEdited_ = true;
    if (onPress_)
        onPress_();
}

std::vector<InkStroke> InkControl::Strokes()
{
    return overlay_ != nullptr ? overlay_->Strokes() : std::vector<InkStroke>{};
}

// The number is both the overlay's editing mode and the offset of the command from kCmdTabletDraw,
// so the two orders must stay in step.
void InkControl::SetMode(int mode)
{
    overlay_->put_EditingMode(static_cast<InkOverlayEditingMode>(mode));
    overlay_->put_Enabled(true);
    mode_ = mode;
    UpdateToolBarStates();
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

// Returns whether the command is known, not whether it did something: closing in note mode or
// choosing a page colour in chart mode does nothing and still returns true.
bool InkControl::RunCommand(unsigned id)
{
    if (id >= kCmdTabletDraw && id <= kCmdTabletLasso) {
        SetMode(static_cast<int>(id - kCmdTabletDraw));
    } else if (id >= kCmdVeryFine && id < kCmdVeryFine + 4) {
        // The four width commands follow one another, so the offsets 0 to 3 become the indexes 1
        // to 4.
        ApplyInkPenWidth(static_cast<int>(id - kCmdVeryFine + 1));
        MarkAttributesEdited();
        if (window_ != nullptr)
            InvalidateRect(window_, nullptr, FALSE);
    } else if (id == kCmdTabletRecognize) {
        if (recognizeCommand_ != nullptr)
            recognizeCommand_->OnTabletRecognize(*this);
    } else if (id == kCmdTabletClose) {
        if (!noteMode_ && window_ != nullptr)
            ShowWindow(window_, SW_HIDE);
    } else if (id == kCmdFillTabletColor || id == kCmdTextTabletColor) {
        rux::frame::ColorButton* button = id == kCmdFillTabletColor ? fillButton_ : inkButton_;
        if (button != nullptr && (id == kCmdTextTabletColor || noteMode_))
            button->ChooseCustomColor();
    } else {
        return id == 128;
    }
    return true;
}

// Index 3 gives a pen of 3 * 26.5 = 79.5 ink units; values outside 1 to 4 are clamped. Calling
// this directly does not count as an edit, as only RunCommand marks it.
void InkControl::ApplyInkPenWidth(int index)
{
    if (overlay_ == nullptr)
        return;
    penWidthIndex_ = std::clamp(index, 1, 4);
    overlay_->SetDefaultDrawingAttributes(inkColor_, penWidthIndex_ * kInkUnitsPerPixel);
    UpdateToolBarStates();
}

void InkControl::ApplyInkTextColor(COLORREF color)
{
    if (overlay_ == nullptr)
        return;
    inkColor_ = color;
    // The overlay takes colour and width together, so the current width is sent again with the new
    // colour.
    overlay_->SetDefaultDrawingAttributes(color, penWidthIndex_ * kInkUnitsPerPixel);
    UpdateColorButtons();
}

// Handles a colour picked by the user, which counts as an edit, unlike a direct call of
// ApplyInkTextColor.
void InkControl::OnColorChanged(unsigned buttonId, COLORREF color)
{
    if (buttonId == kCmdTextTabletColor) {
        ApplyInkTextColor(color);
        // Mode 2 works on a selection, so the selected strokes take the new ink colour as well as
        // those drawn later.
        if (mode_ == 2)
            overlay_->SetSelectionColor(color);
    } else if (buttonId == kCmdFillTabletColor) {
        fillColor_ = color;
    }
    MarkAttributesEdited();
    UpdateColorButtons();
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

void InkControl::UpdateColorButtons()
{
    if (fillButton_ != nullptr) {
        fillButton_->SetColor(static_cast<long>(fillColor_));
        fillButton_->update();
    }
    if (inkButton_ != nullptr) {
        inkButton_->SetColor(static_cast<long>(inkColor_));
        inkButton_->update();
    }
}

// The path is stored before the picture is loaded, so it stays in the settings even if loading
// fails. The word None stands for the ruled page.
void InkControl::SetBackgroundFile(const std::wstring& path)
{
    WriteInkSetting(kNotesBackgroundSetting, path);
    SetBackground(path != L"None" ? LoadBitmapFile(path.c_str()) : nullptr);
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

// Takes ownership of the bitmap and deletes the previous one. A bitmap whose size cannot be read
// or is not positive is deleted at once, which leaves the ruled page.
void InkControl::SetBackground(HBITMAP picture)
{
    if (background_ != nullptr)
        DeleteObject(background_);
    background_ = picture;
    backgroundSize_ = SIZE{};
    BITMAP info{};
    if (picture != nullptr && GetObjectW(picture, sizeof info, &info) != 0 && info.bmWidth > 0 && info.bmHeight > 0) {
        backgroundSize_ = SIZE{info.bmWidth, info.bmHeight};
    } else if (picture != nullptr) {
        DeleteObject(picture);
        background_ = nullptr;
    }
}

void InkControl::ReleaseOffscreen()
{
    if (offscreenDc_ == nullptr)
        return;
    // A bitmap cannot be deleted properly while it is selected, so the old object goes back in
    // first.
    SelectObject(offscreenDc_, offscreenOld_);
    DeleteObject(offscreenBitmap_);
    DeleteDC(offscreenDc_);
    offscreenDc_ = nullptr;
}

} // namespace rux::ink
