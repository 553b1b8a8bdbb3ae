/*
 * Runs the window of a sheet control: it paints cells, headings and sheet tabs, and turns mouse,
 * keyboard and scroll messages into calls on the control's SpreadInteraction. That object and the
 * workbook hold the state of the sheet, while the view keeps only its window, the cell editor and
 * passing mouse state. Most handlers change the model and then call Sync, which opens, refreshes
 * or closes the editor to match it and asks for a repaint. Painting, hit testing and scrolling
 * share the same visible bands and pixel sizes, so they agree on where a cell lies.
 */
#include "platform/spread/view/SpreadView.h"

#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/view/CellEditor.h"
#include "platform/spread/view/OwnerDrawEvent.h"
#include "platform/spread/view/SheetGeometry.h"
#include "platform/spread/view/SheetPainter.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/MessageText.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"
#include "platform/win/windows/Window.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace rux::spread {

namespace {

constexpr DISPID kColHeadersShown = 377;
constexpr DISPID kRowHeadersShown = 379;
constexpr int kWheelRows = 3;
constexpr DISPID kTabStripPolicy = 277; // 0 as needed, 1 always, 2 never
constexpr int kTabHeight = 20;
constexpr UINT_PTR kTipTimer = 1;
constexpr UINT kTipDelay = 500; // milliseconds the mouse rests on a cell before its tip is asked for

QFont TabFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

// For settings that are on by default: a missing entry or one that is not an integer counts as
// shown, and only an integer 0 hides.
bool Shown(const Workbook& book, DISPID setting)
{
    auto found = book.Settings().find(setting);
    return found == book.Settings().end() || found->second.index() != 0 || std::get<std::int32_t>(found->second) != 0;
}

// The counterpart for settings that are off by default: only a stored integer other than 0 turns
// them on.
bool SettingOn(const Workbook& book, DISPID setting)
{
    auto found = book.Settings().find(setting);
    return found != book.Settings().end() && found->second.index() == 0 && std::get<std::int32_t>(found->second) != 0;
}

constexpr DISPID kAllowColMove = 397;

// The lines from first that fit in room, at least one.
template <class Size>
LineBand FittingLines(std::int32_t first, std::int32_t max, int room, Size size)
{
    LineBand band{first, first};
    int used = size(first);
    while (band.last < max && used < room)
        used += size(++band.last);
    // Matters when first already lies beyond max, where the loop does not run.
    band.last = std::min(band.last, max);
    return band;
}

} // namespace

SpreadView::SpreadView(SpreadControl& control) : control_(control) {}

SpreadView::~SpreadView()
{
    // The editor sits on the window's client widget, so it goes before the window does.
    editor_.reset();
    DestroyHandlerWindow(window_);
}

HWND SpreadView::ShowIn(HWND parent, const RECT& rect)
{
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    // A second call moves the existing window to the new parent and rectangle, so the handle that
    // callers hold stays the same.
    if (window_ != nullptr) {
        SetParent(window_, parent);
        MoveWindow(window_, rect.left, rect.top, width, height, TRUE);
        return window_;
    }
    window_ = CreateHandlerWindow(kSheetWindowClass,
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN,
                                  parent, rect, static_cast<WindowMessageHandler*>(this));
    // A size message handled during creation finds window_ still null and leaves the scroll bars
    // alone, so they are set once the handle is known.
    if (window_ != nullptr)
        UpdateScrollBars();
    return window_;
}

// Gives code that holds only a window handle the way back to the control, or null when no sheet
// window handler is found. The preview uses it both to check a handle and to reach the sheet.
SpreadControl* SpreadView::ControlOfWindow(HWND window)
{
    // Only sheet windows carry the class name, and their handlers are sheet window handlers.
    auto* handler = static_cast<SheetWindowHandler*>(HandlerOfWindow(window, kSheetWindowClass));
    return handler != nullptr ? &handler->Control() : nullptr;
}

void SpreadView::ModelChanged()
{
    // Sinks drawing owner-drawn cells read the sheet; that must not ask for another paint.
    if (window_ != nullptr && !painting_)
        Sync();
}

LRESULT SpreadView::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the mouse button and move cases use this point. The signed macros matter there: during
    // a capture the pointer can lie left of or above the window, giving negative coordinates.
    QPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE:
        // The layout methods read the client size from this shared state rather than from the
        // window, so it must be stored before the scroll bars are worked out.
        control_.State().clientWidth = LOWORD(lParam);
        control_.State().clientHeight = HIWORD(lParam);
        UpdateScrollBars();
        return 0;
    // Asks a surrounding dialog to leave the arrows, Tab and other keys to the sheet instead of
    // using them to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    case WM_KEYDOWN: KeyPressed(wParam, ShiftState()); return 0;
    case WM_CHAR: CharacterTyped(static_cast<wchar_t>(wParam)); return 0;
    case WM_LBUTTONDOWN: ButtonDown(point, (wParam & MK_SHIFT) != 0); return 0;
    case WM_LBUTTONUP: ButtonUp(point); return 0;
    case WM_LBUTTONDBLCLK: DoubleClicked(point); return 0;
    case WM_RBUTTONDOWN: RightClicked(point); return 0;
    case WM_MOUSEMOVE:
        // The mouse events give the pointer in pixels of the sheet window.
        control_.Interaction().MouseEvent(SpreadEvent::MouseMove,
                                          static_cast<short>(wParam & (MK_LBUTTON | MK_RBUTTON)), ShiftState(),
                                          point.x(), point.y());
        if (selecting_)
            Dragged(point);
        else if ((wParam & (MK_LBUTTON | MK_RBUTTON)) == 0)
            Hovered(point);
        return 0;
    case WM_TIMER:
        if (wParam == kTipTimer)
            ShowTip();
        return 0;
    case WM_MOUSEWHEEL: {
        const SheetView& view = control_.Interaction().ShownSheet().View();
        // One notch is 120, so a turn of 120 away from the user moves the top row up by 3. The
        // division comes first, so a turn of less than 120 does not scroll.
        ScrollTo(view.leftCol, view.topRow - GET_WHEEL_DELTA_WPARAM(wParam) / 120 * kWheelRows);
        return 0;
    }
    case WM_VSCROLL: Scroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_DESTROY:
        editor_.reset();
        // Forgetting the handle lets a later ShowIn create a new window, and makes Sync and
        // Invalidate do nothing until then.
        window_ = nullptr;
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Zero when row headings are switched off, so callers can use it as the left edge of the cells
// without asking for the setting.
int SpreadView::HeadingWidth() const
{
    return Shown(control_.Book(), kRowHeadersShown) ? RowHeadingsPixels(control_.Interaction().ShownSheet()) : 0;
}

// Row 0 stands for the column headings; its height is the top edge of the cells, or zero when they
// are off.
int SpreadView::HeadingHeight() const
{
    return Shown(control_.Book(), kColHeadersShown) ? PixelsOfRow(control_.Interaction().ShownSheet(), 0) : 0;
}

int SpreadView::TabStripHeight() const
{
    const Workbook& book = control_.Book();
    auto found = book.Settings().find(kTabStripPolicy);
    std::int32_t policy =
        found != book.Settings().end() && found->second.index() == 0 ? std::get<std::int32_t>(found->second) : 0;
    // With policy 0 a book of one sheet has no strip and a book of two has one.
    bool shown = policy == 1 || (policy == 0 && book.SheetCount() > 1);
    return shown ? kTabHeight : 0;
}

// Gives a tab's place in client pixels, or an empty rectangle without a strip or for an unknown
// sheet. Both painting and clicking use it, so the drawn tab and the clickable one match.
QRect SpreadView::TabRect(int sheet) const
{
    const Workbook& book = control_.Book();
    if (TabStripHeight() == 0 || !book.IsSheet(sheet))
        return {};
    QFontMetrics metrics(TabFont());
    int x = 0;
    int width = 0;
    // Each pass first steps over the tab before it: with widths 40 and 50, tab 1 starts at 40 and
    // tab 2 at 90.
    for (int index = 0; index <= sheet; ++index) {
        x += width;
        width = metrics.horizontalAdvance(QString::fromStdWString(book.SheetAt(index).Name())) + 16;
    }
    return QRect(x, control_.State().clientHeight - kTabHeight, width, kTabHeight);
}

void SpreadView::PaintTabs(QPainter& painter)
{
    const Workbook& book = control_.Book();
    if (TabStripHeight() == 0)
        return;
    painter.fillRect(QRect(0, control_.State().clientHeight - kTabHeight, control_.State().clientWidth, kTabHeight),
                     QColor(212, 208, 200));
    painter.setFont(TabFont());
    for (int sheet = 0; sheet < book.SheetCount(); ++sheet) {
        QRect tab = TabRect(sheet);
        painter.fillRect(tab, sheet == book.ActiveSheet() ? QColor(Qt::white) : QColor(230, 230, 230));
        painter.setPen(Qt::gray);
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is
        // shrunk by one to stay within the tab.
        painter.drawRect(tab.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(tab, Qt::AlignCenter, QString::fromStdWString(book.SheetAt(sheet).Name()));
    }
}

// Starts at the first scrolled column and may end in one that is cut off. Code that needs whole
// columns must leave out the last.
LineBand SpreadView::VisibleColumns() const
{
    const Sheet& sheet = control_.Interaction().ShownSheet();
    return FittingLines(sheet.View().leftCol, sheet.MaxCols(), control_.State().clientWidth - HeadingWidth(),
                        [&](std::int32_t col) { return PixelsOfColumn(sheet, col); });
}

LineBand SpreadView::VisibleRows() const
{
    const Sheet& sheet = control_.Interaction().ShownSheet();
    return FittingLines(sheet.View().topRow, sheet.MaxRows(),
                        control_.State().clientHeight - HeadingHeight() - TabStripHeight(),
                        [&](std::int32_t row) { return PixelsOfRow(sheet, row); });
}

// Finds the cell under a client point. Row or column 0 means a heading, a column below -1 a
// further row-header column, and -1 no line at all; the result is false when either direction
// finds nothing.
bool SpreadView::CellAt(QPoint point, std::int32_t* col, std::int32_t* row) const
{
    const Sheet& sheet = control_.Interaction().ShownSheet();
    auto find = [](int position, int heading, const LineBand& band, auto size) -> std::int32_t {
        if (position < 0)
            return -1;
        if (position < heading)
            return 0;
        // Walks the right or bottom edges of the shown lines. With a heading of 30 and columns of
        // 60, x = 95 passes the edge at 90 and falls in the second shown column, which ends at
        // 150.
        int edge = heading;
        for (std::int32_t line = band.first; line <= band.last; ++line) {
            edge += size(line);
            if (position < edge)
                return line;
        }
        return -1;
    };
    *col = find(point.x(), HeadingWidth(), VisibleColumns(), [&](std::int32_t c) { return PixelsOfColumn(sheet, c); });
    *row = find(point.y(), HeadingHeight(), VisibleRows(), [&](std::int32_t r) { return PixelsOfRow(sheet, r); });
    // The heading area can hold several header columns, so column 0 is refined into the one
    // actually hit.
    if (*col == 0 && point.x() >= 0)
        *col = RowHeaderColumnAt(sheet, point.x());
    return *col != -1 && *row >= 0;
}

// Gives a cell's place in client pixels, and an empty rectangle for one scrolled off to the left
// or top. A cell beyond the right or bottom edge still gets a rectangle, which then lies outside
// the window.
QRect SpreadView::CellRect(std::int32_t col, std::int32_t row) const
{
    const Sheet& sheet = control_.Interaction().ShownSheet();
    const SheetView& view = sheet.View();
    if (col < view.leftCol || row < view.topRow)
        return {};
    int x = HeadingWidth();
    for (std::int32_t c = view.leftCol; c < col; ++c)
        x += PixelsOfColumn(sheet, c);
    int y = HeadingHeight();
    for (std::int32_t r = view.topRow; r < row; ++r)
        y += PixelsOfRow(sheet, r);
    return QRect(x, y, PixelsOfColumn(sheet, col), PixelsOfRow(sheet, row));
}

void SpreadView::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    QPainter* painter = gdi::DeviceContextPainter(dc);
    if (painter != nullptr) {
        // Invalidate asks for no background erase, so the whole client area is cleared here.
        painter->fillRect(QRect(0, 0, control_.State().clientWidth, control_.State().clientHeight), Qt::white);
        SheetPaintOptions options;
        options.colHeaders = HeadingHeight() > 0;
        options.rowHeaders = HeadingWidth() > 0;
        options.selection = true;
        options.ownerDraw = [this, dc](std::int32_t col, std::int32_t row, const QRectF& rect) {
            DrawItem(dc, col, row, rect);
        };
        // Keeps ModelChanged quiet while sinks draw cells; without it a sink that touches the
        // sheet would bring on one paint after another.
        painting_ = true;
        SheetPainter(control_.Book(), control_.Book().ActiveSheet())
            .Paint(*painter, QPointF(HeadingWidth(), HeadingHeight()), VisibleColumns(), VisibleRows(), options);
        painting_ = false;
        // The tabs come after the cells, so they cover the part of a cut-off last row that reaches
        // into the strip.
        PaintTabs(*painter);
    }
    // Called even when there is no painter, since each BeginPaint needs its EndPaint.
    EndPaint(window_, &paint);
}

// Owner-drawn cells are drawn by the control's sinks on the window's device
// context, the cell's rectangle given in twips of the client area.
void SpreadView::DrawItem(HDC dc, std::int32_t col, std::int32_t row, const QRectF& rect)
{
    FireDrawItem(control_, control_.Book().ActiveSheet(), dc, col, row, rect);
}

// Packs the modifier keys into bits: 1 for Shift, 2 for Ctrl, 4 for Alt, so Shift with Ctrl gives
// 3. The high bit of GetKeyState tells that a key is down.
short SpreadView::ShiftState() const
{
    short state = 0;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        state |= 1;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        state |= 2;
    if (GetKeyState(VK_MENU) & 0x8000)
        state |= 4;
    return state;
}

// Handles a key for the sheet, also one passed on by the editor. Clipboard keys return early and
// so keep the selected block; other keys end with the selection reduced to the active cell, which
// is then scrolled into view.
void SpreadView::KeyPressed(WPARAM key, short shift)
{
    SpreadInteraction& interaction = control_.Interaction();
    if ((shift & 2) != 0 && !interaction.Editing() && (key == 'C' || key == 'X' || key == 'V')) {
        // The host hears a clipboard key first and may take it for its own command by answering key 0.
        if (interaction.KeyDown(static_cast<short>(key), shift) == 0)
            return Sync();
        if (key == 'V')
            return FromClipboard();
        return ToClipboard(key == 'X');
    }
    const SheetView& view = interaction.ShownSheet().View();
    if (key == SpreadKey::Tab && !interaction.Editing()) {
        // Shift turns the step around: from column 3, Tab asks for column 4 and Shift+Tab for
        // column 2.
        interaction.MoveTo(view.activeCol + ((shift & 1) != 0 ? -1 : 1), view.activeRow);
    } else if (key == SpreadKey::Delete && !interaction.Editing()) {
        // The host hears Delete first and may take it as its own by answering key 0; else the block is cleared.
        if (interaction.KeyDown(static_cast<short>(key), shift) == SpreadKey::Delete && !interaction.Editing() &&
            interaction.CanEdit()) {
            control_.Book().ClearBlock(control_.Book().ActiveSheet(), view.selection, true);
            control_.Book().Touch();
        }
    } else {
        // The code that comes back is used from here on, not the key pressed, so a host that
        // answers 0 to Page Down stops the paging.
        const short code = interaction.KeyDown(static_cast<short>(key), shift);
        if ((code == SpreadKey::PageUp || code == SpreadKey::PageDown) && !interaction.Editing())
            MoveByPage(code == SpreadKey::PageDown);
    }
    // The view is a reference to the live one, so these are the coordinates after the key has
    // moved the active cell.
    interaction.SelectBlock(CellBlock{view.activeCol, view.activeRow, view.activeCol, view.activeRow});
    EnsureVisible(view.activeCol, view.activeRow);
    Sync();
}

// Starts an edit from a typed character. Control characters and Delete's 0x7F are left out;
// Ctrl+C, for example, arrives here as character 3 and must not open an editor.
void SpreadView::CharacterTyped(wchar_t character)
{
    SpreadInteraction& interaction = control_.Interaction();
    if (interaction.Editing() || character < L' ' || character == 0x7F)
        return;
    const SheetView& view = interaction.ShownSheet().View();
    const CellStyle& style = control_.Book().StyleAt(control_.Book().ActiveSheet(), view.activeCol, view.activeRow);
    if (style.Type() == CellType::CheckBox) {
        if (character == L' ')
            interaction.ToggleCheckBox(view.activeCol, view.activeRow);
        return Invalidate();
    }
    if (CellEditor::ChoosesFromList(style)) {
        if (!interaction.BeginEdit(0))
            return;
        // Sync creates the editor for the edit just begun. Only then is there something to receive
        // the character, and it may still be missing if the cell has no visible rectangle.
        Sync();
        if (editor_ != nullptr)
            editor_->TypeCharacter(character);
        return;
    }
    if (interaction.BeginEditWith(character))
        Sync();
}

// Tries the targets from the outside in: sheet tabs, row-header columns, a column ready to be
// moved, headings, and last the cells. Each branch that acts ends in Sync, and the tests depend on
// this order.
void SpreadView::ButtonDown(QPoint point, bool extend)
{
    SetFocus(window_);
    SpreadInteraction& interaction = control_.Interaction();
    interaction.MouseEvent(SpreadEvent::MouseDown, 1, ShiftState(), point.x(), point.y());
    for (int sheet = 0; sheet < control_.Book().SheetCount() && TabStripHeight() > 0; ++sheet) {
        if (TabRect(sheet).contains(point)) {
            interaction.ShowSheet(sheet);
            UpdateScrollBars();
            return Sync();
        }
    }
    std::int32_t col = 0;
    std::int32_t row = 0;
    // The last visible row can reach beneath the tab strip, so a click beside the tabs must not
    // select it.
    if (!CellAt(point, &col, &row) || point.y() >= control_.State().clientHeight - TabStripHeight())
        return;
    // An open edit has to be accepted before the click can go elsewhere. If it is refused, the
    // selection stays and Sync shows the reason.
    if (interaction.Editing() && !interaction.CommitEdit(nullptr))
        return Sync();
    Sheet& sheet = interaction.ShownSheet();
    if (col < 0) {
        if (row > 0)
            HeaderColumnClicked(col, row, false);
        return Sync();
    }
    // The heading of a column selected whole is dragged onto another heading to move the column, when allowed.
    if (row == 0 && col > 0 && SettingOn(control_.Book(), kAllowColMove) &&
        sheet.View().selection == CellBlock{col, 1, col, sheet.MaxRows()}) {
        // Only remembers the column, with 0 meaning that none is being moved; ButtonUp does the
        // move. The capture brings the release here even when it happens outside the window.
        movingCol_ = col;
        SetCapture(window_);
        return Sync();
    }
    if (col == 0 || row == 0) {
        // A heading selects its whole column or row.
        if (col == 0 && row == 0)
            interaction.SelectBlock(CellBlock{1, 1, sheet.MaxCols(), sheet.MaxRows()});
        else if (row == 0 && interaction.MoveTo(col, sheet.View().topRow))
            interaction.SelectBlock(CellBlock{col, 1, col, sheet.MaxRows()});
        else if (col == 0 && interaction.MoveTo(sheet.View().leftCol, row))
            interaction.SelectBlock(CellBlock{1, row, sheet.MaxCols(), row});
        return Sync();
    }
    if (extend) {
        const SheetView& view = sheet.View();
        // The block spans from the active cell to the clicked one in either direction: active
        // column 3, row 5 and a click on column 1, row 8 select columns 1 to 3, rows 5 to 8.
        interaction.SelectBlock(CellBlock{std::min(view.activeCol, col), std::min(view.activeRow, row),
                                          std::max(view.activeCol, col), std::max(view.activeRow, row)});
        return Sync();
    }
    interaction.Click(col, row);
    // The interaction may not have moved to the clicked cell; then nothing there may be selected,
    // pressed or toggled.
    if (sheet.View().activeCol != col || sheet.View().activeRow != row)
        return Sync();
    interaction.SelectBlock(CellBlock{col, row, col, row});
    CellType type = control_.Book().StyleAt(control_.Book().ActiveSheet(), col, row).Type();
    if (type == CellType::Button) {
        // Remembered so that ButtonUp releases this same button, wherever the pointer is by then.
        pressedButtonCol_ = col;
        pressedButtonRow_ = row;
        interaction.PressButton(col, row, true);
        SetCapture(window_);
    } else if (type == CellType::CheckBox) {
        interaction.ToggleCheckBox(col, row);
    } else {
        // From now on mouse moves extend the selection through Dragged, until the button is
        // released.
        selecting_ = true;
        SetCapture(window_);
    }
    Sync();
}

// Ends whatever ButtonDown began: a pressed button, a selection drag or a column move. The host's
// MouseUp event comes after these, so it sees their outcome.
void SpreadView::ButtonUp(QPoint point)
{
    SpreadInteraction& interaction = control_.Interaction();
    if (pressedButtonCol_ != 0) {
        interaction.PressButton(pressedButtonCol_, pressedButtonRow_, false);
        pressedButtonCol_ = pressedButtonRow_ = 0;
    }
    selecting_ = false;
    if (GetCapture() == window_)
        ReleaseCapture();
    // Taking the column and clearing it in one step means that a drop which misses or is refused
    // leaves no move pending. Any row of the target column counts as a drop on it.
    if (const std::int32_t moving = std::exchange(movingCol_, 0); moving != 0) {
        std::int32_t col = 0;
        std::int32_t row = 0;
        Sheet& sheet = interaction.ShownSheet();
        if (CellAt(point, &col, &row) && col > 0 && interaction.MoveColumn(moving, col) &&
            interaction.MoveTo(col, sheet.View().topRow))
            interaction.SelectBlock(CellBlock{col, 1, col, sheet.MaxRows()});
    }
    interaction.MouseEvent(SpreadEvent::MouseUp, 1, ShiftState(), point.x(), point.y());
    Sync();
}

void SpreadView::Dragged(QPoint point)
{
    std::int32_t col = 0;
    std::int32_t row = 0;
    // Over a heading or outside the shown cells the selection stays as it last was.
    if (!CellAt(point, &col, &row) || col <= 0 || row == 0)
        return;
    const SheetView& view = control_.Interaction().ShownSheet().View();
    control_.Interaction().SelectBlock(CellBlock{std::min(view.activeCol, col), std::min(view.activeRow, row),
                                                 std::max(view.activeCol, col), std::max(view.activeRow, row)});
    // A drag changes only the selection, so a repaint is enough and the editor needs no matching.
    Invalidate();
}

// Tracks the cell under the resting pointer, with -1 for none. Entering another cell hides the old
// tip and starts the delay again; moves within the same cell return early and let the timer run
// on.
void SpreadView::Hovered(QPoint point)
{
    std::int32_t col = -1;
    std::int32_t row = -1;
    if (!CellAt(point, &col, &row) || col <= 0 || row == 0)
        col = row = -1;
    if (col == hoverCol_ && row == hoverRow_)
        return;
    hoverCol_ = col;
    hoverRow_ = row;
    QToolTip::hideText();
    KillTimer(window_, kTipTimer);
    if (col > 0)
        SetTimer(window_, kTipTimer, kTipDelay, nullptr);
}

void SpreadView::ShowTip()
{
    // Windows timers repeat, so this one is stopped at its first tick to show the tip once.
    KillTimer(window_, kTipTimer);
    std::wstring text;
    if (hoverCol_ <= 0 || !control_.Interaction().TipFor(hoverCol_, hoverRow_, &text))
        return;
    std::shared_ptr<win::Window> window = win::FindWindowObject(window_);
    QRect cell = CellRect(hoverCol_, hoverRow_);
    // The tip is placed at the cell's lower left corner, turned into screen coordinates as
    // QToolTip expects.
    if (window != nullptr && window->client != nullptr)
        QToolTip::showText(window->client->mapToGlobal(cell.bottomLeft()), QString::fromStdWString(text),
                           window->client.data());
}

void SpreadView::DoubleClicked(QPoint point)
{
    std::int32_t col = 0;
    std::int32_t row = 0;
    // Row 0 is left out, so a double click on a column heading starts nothing; one on a row
    // number, column 0, matches neither branch below.
    bool found = CellAt(point, &col, &row) && row > 0;
    if (found && col > 0)
        control_.Interaction().DoubleClick(col, row);
    else if (found && col < 0)
        HeaderColumnClicked(col, row, true);
    Sync();
}

// A click on a cell of a row-header column beyond the row numbers reports its
// column (from -999); the active cell stays where it is.
void SpreadView::HeaderColumnClicked(std::int32_t col, std::int32_t row, bool twice)
{
    control_.Fire(twice ? SpreadEvent::DblClick : SpreadEvent::Click,
                  {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row))});
}

void SpreadView::RightClicked(QPoint point)
{
    std::int32_t col = 0;
    std::int32_t row = 0;
    // A click that hits no cell is still reported, with -1 for both column and row.
    if (!CellAt(point, &col, &row))
        col = row = -1;
    control_.Interaction().RightClick(1, col, row, static_cast<std::int32_t>(point.x() * kTwipsPerPixel),
                                      static_cast<std::int32_t>(point.y() * kTwipsPerPixel));
    Sync();
}

// Turns a scroll bar message into a new first row or column. The position may leave the sheet
// here, as with a line up from row 1, because ScrollTo brings it back.
void SpreadView::Scroll(int bar, WORD code)
{
    const Sheet& sheet = control_.Interaction().ShownSheet();
    const SheetView& view = sheet.View();
    bool vertical = bar == SB_VERT;
    std::int32_t position = vertical ? view.topRow : view.leftCol;
    LineBand shown = vertical ? VisibleRows() : VisibleColumns();
    // A page leaves out the last line, which may be cut off: rows 1 to 11 shown give a page of 10,
    // and row 11 comes to the top. At least one line is moved, even when only one fits.
    std::int32_t page = std::max(1, shown.last - shown.first);
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS;
    switch (code) {
    case SB_LINEUP: --position; break;
    case SB_LINEDOWN: ++position; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_TOP: position = 1; break;
    case SB_BOTTOM: position = vertical ? sheet.MaxRows() : sheet.MaxCols(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position is asked for because the message itself carries only 16 bits, too few
        // for a row beyond 65535.
        if (GetScrollInfo(window_, bar, &info))
            position = info.nTrackPos;
        break;
    default: return;
    }
    vertical ? ScrollTo(view.leftCol, position) : ScrollTo(position, view.topRow);
}

// The one place where scrolling by bar or wheel is kept within the sheet, so callers may pass any
// position: a notch up from row 2 asks for -1 and gets 1.
void SpreadView::ScrollTo(std::int32_t leftCol, std::int32_t topRow)
{
    Sheet& sheet = control_.Interaction().ShownSheet();
    sheet.View().leftCol = std::clamp(leftCol, 1, std::max(1, sheet.MaxCols()));
    sheet.View().topRow = std::clamp(topRow, 1, std::max(1, sheet.MaxRows()));
    UpdateScrollBars();
    Sync();
}

// Page Up and Page Down move the active cell by the rows the window shows, within the sheet.
void SpreadView::MoveByPage(bool down)
{
    SpreadInteraction& interaction = control_.Interaction();
    const Sheet& sheet = interaction.ShownSheet();
    const LineBand rows = VisibleRows();
    const std::int32_t page = std::max(1, rows.last - rows.first);
    // With rows 1 to 11 shown a page is 10, so Page Up from row 5 asks for -5, which the clamp
    // below turns into row 1.
    const std::int32_t row = sheet.View().activeRow + (down ? page : -page);
    interaction.MoveTo(sheet.View().activeCol, std::clamp(row, 1, std::max(1, sheet.MaxRows())));
}

// Scrolls just far enough to show a cell. If columns 1 to 5 are shown and 7 is wanted, the first
// becomes 1 + 7 - 5 + 1 = 4; with equal widths that shows 4 to 8, with 7 in full. A window that
// holds a single line is not scrolled forward, as there is no earlier line to keep the cell in.
void SpreadView::EnsureVisible(std::int32_t col, std::int32_t row)
{
    SheetView& view = control_.Interaction().ShownSheet().View();
    LineBand cols = VisibleColumns();
    LineBand rows = VisibleRows();
    // The last line that fits may be cut off at the edge: keep the active cell before it.
    if (col < view.leftCol)
        view.leftCol = col;
    else if (col >= cols.last && cols.last > cols.first)
        view.leftCol += col - cols.last + 1;
    if (row < view.topRow)
        view.topRow = row;
    else if (row >= rows.last && rows.last > rows.first)
        view.topRow += row - rows.last + 1;
    UpdateScrollBars();
}

// Sets range, page and position of both bars from the current view. It has to follow each change
// of size, sheet or scroll position.
void SpreadView::UpdateScrollBars()
{
    if (window_ == nullptr)
        return;
    const Sheet& sheet = control_.Interaction().ShownSheet();
    LineBand rows = VisibleRows();
    LineBand cols = VisibleColumns();
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 1;
    info.nMax = sheet.MaxRows();
    // Windows lets the thumb go no further than maximum - page + 1: with 100 rows and a page of 10
    // that is row 91, from which rows 91 to 100 fit.
    info.nPage = static_cast<UINT>(std::max(1, rows.last - rows.first));
    info.nPos = sheet.View().topRow;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    info.nMax = sheet.MaxCols();
    info.nPage = static_cast<UINT>(std::max(1, cols.last - cols.first));
    info.nPos = sheet.View().leftCol;
    SetScrollInfo(window_, SB_HORZ, &info, TRUE);
}

void SpreadView::ToClipboard(bool cut)
{
    SpreadInteraction& interaction = control_.Interaction();
    std::wstring text = cut ? interaction.CutSelection() : interaction.CopySelection();
    QGuiApplication::clipboard()->setText(QString::fromStdWString(text));
    Sync();
}

void SpreadView::FromClipboard()
{
    std::wstring error;
    control_.Interaction().Paste(QGuiApplication::clipboard()->text().toStdWString(), &error);
    Sync();
}

// Receives the keys that the cell editor passes on. Keys other than Tab, Up and Down go to the
// sheet with the edit still open.
void SpreadView::EditorKey(short key, short shift)
{
    SpreadInteraction& interaction = control_.Interaction();
    if (key == SpreadKey::Tab || key == SpreadKey::Up || key == SpreadKey::Down) {
        // These keys end the edit and move on, as they do outside the editor.
        if (!interaction.CommitEdit(nullptr))
            return;
        // Closes the editor before the key is handled, so that KeyPressed works on a sheet that is
        // no longer being edited.
        Sync();
    }
    KeyPressed(static_cast<WPARAM>(key), shift);
}

// Brings the window in line with the interaction's state: first the refusal message, then the
// editor, then a repaint. It looks only at the present state, so it can be called after any
// change, even when nothing differs.
void SpreadView::Sync()
{
    if (window_ == nullptr)
        return;
    SpreadInteraction& interaction = control_.Interaction();
    // A refused edit is named where the user looks for it, until the next edit begins.
    if (const std::wstring refusal = interaction.TakeRefusal(); !refusal.empty()) {
        win::ShowMessageText(window_, refusal);
        refusalShown_ = true;
    } else if (refusalShown_ && interaction.Editing() && editor_ == nullptr) {
        win::ShowMessageText(window_, L"");
        refusalShown_ = false;
    }
    if (!interaction.Editing() && editor_ != nullptr) {
        editor_.reset();
        // The focus was with the editor; the sheet window takes it back so that the next keys
        // reach it.
        SetFocus(window_);
        return Invalidate();
    }
    // An editor opened while the host was still preparing the cell (its edit-mode event writes to the control,
    // which paints) was made for the type the cell had then: the cell's editor now is of the type it has now.
    if (interaction.Editing() && editor_ != nullptr && editor_->MadeFor() != ActiveCellType())
        editor_.reset();
    if (interaction.Editing() && editor_ == nullptr) {
        std::shared_ptr<win::Window> window = win::FindWindowObject(window_);
        const SheetView& view = interaction.ShownSheet().View();
        // The scroll must come before the rectangle is worked out, since CellRect measures from
        // the first shown row and column.
        EnsureVisible(view.activeCol, view.activeRow);
        QRect rect = CellRect(view.activeCol, view.activeRow);
        // Without a client widget or a visible rectangle no editor is made; the edit stays open
        // and a later Sync tries again.
        if (window != nullptr && window->client != nullptr && !rect.isEmpty()) {
            const CellStyle& style =
                control_.Book().StyleAt(control_.Book().ActiveSheet(), view.activeCol, view.activeRow);
            editor_ = std::make_unique<CellEditor>(
                window->client.data(), rect, style, interaction.EditText(), interaction.EditTextSelected(),
                [this](const std::wstring& text) { control_.Interaction().TypeText(text); },
                [this](short key, short shift) { EditorKey(key, shift); });
        }
    } else if (editor_ != nullptr && editor_->Text() != interaction.EditText()) {
        editor_->SetText(interaction.EditText());
    }
    Invalidate();
}

// Reads the type from the book each time, because the host can change a cell's style while its
// edit is being opened.
CellType SpreadView::ActiveCellType()
{
    const SheetView& view = control_.Interaction().ShownSheet().View();
    return control_.Book().StyleAt(control_.Book().ActiveSheet(), view.activeCol, view.activeRow).Type();
}

void SpreadView::Invalidate()
{
    // While redraw is switched off no repaint is asked for, so a run of changes does not paint
    // step by step.
    if (window_ != nullptr && control_.State().redraw)
        InvalidateRect(window_, nullptr, FALSE);
}

} // namespace rux::spread
