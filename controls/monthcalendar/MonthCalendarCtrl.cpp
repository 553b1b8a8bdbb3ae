// The month calendar's window: creation, fonts and measures, sizing, the
// mouse and the notifications. Painting is in MonthCalendarPaint.cpp.

#include "controls/monthcalendar/MonthCalendarCtrl.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"

#include <cmath>

namespace rux::monthcalendar {

namespace {

// Keeps the calendar's window, its model and the rectangles of the last painting in step. Mouse
// handlers hit-test against those rectangles, change the model and redraw at once, so the next
// message meets fresh cells. A press sets one of several states (picking days, arrow held, button
// pressed, drop list open), moves act on that state, and the release ends it and, for a pick or a
// button, notifies the parent. Fonts are created on first need and dropped together when one
// changes; sizes are measured with them.
constexpr UINT_PTR DropListTimer = 1001;
constexpr UINT DropListTicks = 30;

bool RegisterCalendarClass()
{
    // The static makes registration run once per process, and its result, failure included, is
    // kept.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and OnDoubleClick would not run.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &ObjectWindowProcedure<MonthCalendarCtrl>;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = MonthCalendarCtrl::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

DATE LocalToday()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // With the time fields cleared the result is a whole number of days, comparable with other
    // plain dates.
    now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
    DOUBLE today = 0;
    SystemTimeToVariantTime(&now, &today);
    return today;
}

// The right and bottom edges are outside, so adjoining cells do not share a point and an empty
// rectangle contains none.
bool Contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The negative sign asks CreateFontW for a character height rather than a cell height. At 96 dots
// per inch, 8 points give 8 * 96 / 72 = 10.67, rounded to -11.
int ScaledHeight(HDC dc, int points)
{
    return -int(std::lround(double(points) * GetDeviceCaps(dc, LOGPIXELSY) / 72.0));
}

SIZE TextSize(HDC dc, const std::wstring& text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    return size;
}

} // namespace

// The model's initialiser calls the clock before it is moved into today_. This holds because
// model_ is declared before today_ in the class; swapping the members would leave the model an
// emptied clock.
MonthCalendarCtrl::MonthCalendarCtrl(const LocaleProfile& locale, Clock today)
    : model_(locale, today ? today() : LocalToday()), today_(std::move(today)), background_(GetSysColor(COLOR_WINDOW))
{
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    for (CalendarFont* font : {&title_, &weekday_, &day_, &marked_, &markedTwin_})
        font->colour = text;
    title_.bold = marked_.bold = markedTwin_.bold = true;
    markedTwin_.underline = true;
    blocks_.resize(1);
}

// If the parent has already destroyed the window, WM_NCDESTROY has set window_ to null and just
// the fonts are left to free. Otherwise the user data is cleared before DestroyWindow, which sends
// its messages while this object is being torn down.
MonthCalendarCtrl::~MonthCalendarCtrl()
{
    dropList_.reset();
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    DropFonts();
}

HWND MonthCalendarCtrl::Create(HWND parent, const RECT& rect, DWORD style, int id)
{
    if (!RegisterCalendarClass())
        return nullptr;
    // The call's result is not used: the object travels as the creation parameter, and window_
    // must be set while the call runs, since the WM_CREATE handler already uses it.
    CreateWindowExW(0, WindowClassName, L"", style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, HandleFromNumber<HMENU>(std::uint32_t(id)), nullptr, this);
    return window_;
}

DATE MonthCalendarCtrl::Today() const
{
    // A clock passed in may return a time of day; floor cuts it off so that the result is a plain
    // day.
    return std::floor(today_ ? today_() : LocalToday());
}

// A size outside 1 to 72 points or an empty face leaves the old font in place. Changing one font
// drops the handles of all five, to be created again on the next need. The caller's own handle in
// font.created is not taken over.
void MonthCalendarCtrl::SetFont(CalendarFont& target, const CalendarFont& font)
{
    if (font.points < 1 || font.points > 72 || font.face.empty())
        return;
    DropFonts();
    const HFONT created = target.created;
    target = font;
    target.created = created;
    DropFonts();
}

// The twin differs from the marked font just in its underline, so both have to be set together.
void MonthCalendarCtrl::SetMarkedDayFont(const CalendarFont& font)
{
    SetFont(marked_, font);
    CalendarFont twin = font;
    twin.underline = true;
    SetFont(markedTwin_, twin);
}

void MonthCalendarCtrl::SetMinFontSize(int points)
{
    if (points >= 0 && points <= 72)
        minFontSize_ = points;
}

void MonthCalendarCtrl::DropFonts()
{
    for (CalendarFont* font : {&title_, &weekday_, &day_, &marked_, &markedTwin_})
        if (font->created) {
            DeleteObject(font->created);
            font->created = nullptr;
        }
    fontsCreated_ = false;
}

// Creates the five fonts together, so fontsCreated_ speaks for all of them. Code that uses a
// created handle must call this first, because any SetFont may have dropped it.
void MonthCalendarCtrl::CreateFonts()
{
    if (fontsCreated_)
        return;
    HDC dc = GetDC(window_);
    for (CalendarFont* font : {&title_, &weekday_, &day_, &marked_, &markedTwin_})
        font->created = CreateFontW(ScaledHeight(dc, font->points), 0, 0, 0, font->bold ? 700 : 100, font->italic,
                                    font->underline, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, font->face.c_str());
    ReleaseDC(window_, dc);
    fontsCreated_ = true;
}

// Finds the cell size from the day numbers in both day fonts, then the weekday row, then the
// title. With cells 12 by 13, a weekday row of 13 and a widest title of 100 by 13, a block is
// max(130, 144) = 144 wide and 13 + 90 + 19 + 12 = 134 high.
void MonthCalendarCtrl::MeasureMonth()
{
    CreateFonts();
    HDC dc = GetDC(window_);
    Measures m;
    for (HFONT font : {day_.created, marked_.created}) {
        SelectObject(dc, font);
        for (int day = 1; day <= 31; ++day) {
            const SIZE size = TextSize(dc, (day < 10 ? L"0" : L"") + std::to_wstring(day));
            m.cellWidth = std::max<int>(m.cellWidth, size.cx);
            m.cellHeight = std::max<int>(m.cellHeight, size.cy);
        }
    }
    SelectObject(dc, weekday_.created);
    int widestLetter = 0;
    for (const wchar_t* letter : {L"S", L"M", L"T", L"W", L"F"}) {
        const SIZE size = TextSize(dc, letter);
        m.weekdayHeight = std::max<int>(m.weekdayHeight, size.cy);
        widestLetter = std::max<int>(widestLetter, size.cx);
    }
    m.cellWidth = std::max(m.cellWidth, widestLetter);
    SelectObject(dc, title_.created);
    int widestTitle = 0;
    int tallestTitle = 0;
    // Measures 21 years of 12 months, 252 titles, so that the width suits the longest month name
    // and not just the month shown.
    for (int year = model_.ShownYear() - 10; year <= model_.ShownYear() + 10; ++year)
        for (int month = 1; month <= 12; ++month) {
            const SIZE size = TextSize(dc, model_.MonthName(month) + L" " + std::to_wstring(year));
            widestTitle = std::max<int>(widestTitle, size.cx);
            tallestTitle = std::max<int>(tallestTitle, size.cy);
        }
    m.titleHeight = tallestTitle + 6;
    m.blockWidth = std::max({widestTitle + 30, widestLetter * 7 + 60, m.cellWidth * 7 + 60});
    // Six rows of days are reserved, since a 31-day month that starts on the last weekday touches
    // six weeks.
    m.blockHeight = m.weekdayHeight + (m.cellHeight * 6 + 12) + m.titleHeight + 12;
    ReleaseDC(window_, dc);
    measures_ = m;
    measured_ = true;
}

// Zero when neither button is shown; one button takes as much height as two. The caller's DC gets
// its old font back.
int MonthCalendarCtrl::ButtonRowHeight(HDC dc)
{
    if (!todayButtonShown_ && !noneButtonShown_)
        return 0;
    CreateFonts();
    HGDIOBJ old = SelectObject(dc, weekday_.created);
    const SIZE size = TextSize(dc, L"Today");
    SelectObject(dc, old);
    return size.cy + 15;
}

// Measures anew on each call, which AutoSize depends on because it changes the fonts in between.
// Blocks of 144 by 134 in two columns and one row, with a button row of 28, need 288 by 162.
SIZE MonthCalendarCtrl::GetNeededSize()
{
    MeasureMonth();
    HDC dc = GetDC(window_);
    const int buttons = ButtonRowHeight(dc);
    ReleaseDC(window_, dc);
    return SIZE{measures_.blockWidth * model_.Columns(), measures_.blockHeight * model_.Rows() + buttons};
}

void MonthCalendarCtrl::SizeToContent()
{
    const SIZE size = GetNeededSize();
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

// Replaces fonts set earlier, with their colours and styles, by the auto-size face. The starting
// size follows the screen's width, for example 10 points at 1024 pixels and 12 from 1280.
void MonthCalendarCtrl::AutoSize()
{
    if (window_ == nullptr)
        return;
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    int points = screen < 800 ? 7 : screen < 1024 ? 8 : screen < 1280 ? 10 : 12;
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    auto setAll = [&](int size) {
        CalendarFont plain{autoSizeFace_, size, false, false, false, text, nullptr};
        CalendarFont bold = plain;
        bold.bold = true;
        SetTitleFont(bold);
        SetMarkedDayFont(bold);
        SetWeekdayFont(plain);
        SetDayFont(plain);
    };
    setAll(points);
    // A limit of -1, -1 means the room from the window's own top left corner to the parent's
    // bottom right; -2, -2 means no limit.
    SIZE limit = maxSize_;
    if (limit.cx == -1 && limit.cy == -1) {
        RECT parent{};
        RECT own{};
        GetWindowRect(GetParent(window_), &parent);
        GetWindowRect(window_, &own);
        limit = SIZE{parent.right - own.left, parent.bottom - own.top};
    }
    const bool limited = !(limit.cx == -2 && limit.cy == -2);
    SIZE needed = GetNeededSize();
    // Shrinks a point at a time and stops at the minimum even if the calendar still does not fit.
    // With a minimum of 0 the last step asks for 0 points, which SetFont ignores, so the fonts
    // stay at 1.
    while (limited && (needed.cx > limit.cx || needed.cy > limit.cy) && points > minFontSize_) {
        setAll(--points);
        needed = GetNeededSize();
    }
    SetWindowPos(window_, nullptr, 0, 0, needed.cx, needed.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void MonthCalendarCtrl::SetShownMonth(int month, int year)
{
    ClearCells();
    model_.SetShownMonth(month, year);
    Redraw();
}

void MonthCalendarCtrl::SetGrid(int rows, int columns)
{
    ClearCells();
    model_.SetGrid(rows, columns);
    if (autoSize_)
        AutoSize();
    Redraw();
}

void MonthCalendarCtrl::PageBack(int count)
{
    ClearCells();
    model_.PageBack(count);
    Redraw();
}

void MonthCalendarCtrl::PageForward(int count)
{
    ClearCells();
    model_.PageForward(count);
    Redraw();
}

// Takes effect at the next AutoSize; nothing is resized or redrawn here.
void MonthCalendarCtrl::SetFontFace(std::wstring face)
{
    if (!face.empty())
        autoSizeFace_ = std::move(face);
}

void MonthCalendarCtrl::SetDate(DATE date, bool isNull)
{
    model_.SetDate(date, isNull);
    Redraw();
}

int MonthCalendarCtrl::DayState(DATE day) const
{
    if (!dayState_)
        return DayPlain;
    // An exception from the callback ends here and the day is drawn plain, so it does not pass up
    // through the code asking for the state.
    try {
        return dayState_(CalendarDate{day, true});
    } catch (...) {
        return DayPlain;
    }
}

void MonthCalendarCtrl::ClearCells()
{
    for (Block& block : blocks_) {
        block.days = {};
        block.rects = {};
        block.title = RECT{};
    }
}

// Dates are compared exactly, so a day with a time part does not match a cell holding a whole
// date. If a date is drawn in two blocks, the first one counts.
RECT MonthCalendarCtrl::DayRect(DATE day) const
{
    for (const Block& block : blocks_)
        for (std::size_t cell = 0; cell < block.days.size(); ++cell)
            if (block.days[cell].drawn && block.days[cell].date == day)
                return block.rects[cell];
    return RECT{};
}

RECT MonthCalendarCtrl::TitleRect(int block) const
{
    return block >= 0 && block < int(blocks_.size()) ? blocks_[std::size_t(block)].title : RECT{};
}

std::optional<DATE> MonthCalendarCtrl::DayAt(POINT point) const
{
    for (const Block& block : blocks_)
        for (std::size_t cell = 0; cell < block.days.size(); ++cell)
            if (block.days[cell].drawn && Contains(block.rects[cell], point))
                return block.days[cell].date;
    return std::nullopt;
}

int MonthCalendarCtrl::TitleAt(POINT point) const
{
    for (std::size_t block = 0; block < blocks_.size(); ++block)
        if (Contains(blocks_[block].title, point))
            return int(block);
    return -1;
}

// SendMessageW returns after the parent has handled the notification. The callers here notify as
// their last step, so the parent can read the finished selection.
void MonthCalendarCtrl::Notify(UINT code)
{
    NMHDR header;
    header.hwndFrom = window_;
    header.idFrom = UINT_PTR(GetDlgCtrlID(window_));
    header.code = code;
    SendMessageW(GetParent(window_), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// UpdateWindow paints immediately instead of waiting for the queue, which refills the rectangles
// that ClearCells emptied. Before the window exists this does nothing.
void MonthCalendarCtrl::Redraw()
{
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
    }
}

LRESULT MonthCalendarCtrl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These macros keep the sign, which matters during capture, when a point left of or above the
    // window is negative.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_CREATE: {
        const DWORD style = DWORD(GetWindowLongPtrW(window_, GWL_STYLE));
        model_.rangeMode = style & MCS_RANGE;
        todayFrame_ = !(style & MCS_NOTODAYFRAME);
        todayButtonShown_ = style & MCS_TODAYBUTTON;
        noneButtonShown_ = style & MCS_NONEBUTTON;
        autoSize_ = style & MCS_AUTOSIZE;
        model_.showAdjacentDays = !(style & MCS_NOADJACENTDAYS);
        if (autoSize_)
            AutoSize();
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window_, &paint);
        Paint(dc, paint.rcPaint);
        EndPaint(window_, &paint);
        return 0;
    }
    // Nothing is erased here, so painting has to cover the background itself.
    case WM_ERASEBKGND: return 0;
    case WM_LBUTTONDOWN: OnButtonDown(point); return 0;
    case WM_MOUSEMOVE:
        if (dropList_) {
            TrackDropList();
            return 0;
        }
        OnMouseMove(point);
        return 0;
    case WM_TIMER:
        // A timer message already queued can still arrive after KillTimer, hence the check that
        // the list exists. The timer keeps the list tracking while the mouse rests.
        if (wParam == DropListTimer && dropList_)
            TrackDropList();
        return 0;
    case WM_LBUTTONUP: OnButtonUp(point); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(point); return 0;
    case WM_DEVMODECHANGE:
    case WM_FONTCHANGE:
    case WM_PALETTECHANGED:
    case WM_SETTINGCHANGE:
    case WM_TIMECHANGE:
    case WM_SYSCOLORCHANGE: {
        const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
        InvalidateRect(window_, nullptr, TRUE);
        UpdateWindow(window_);
        return result;
    }
    case WM_NCDESTROY: {
        dropList_.reset();
        // The handle is kept in a local because DefWindowProcW still needs it, while window_ must
        // be null so that the destructor leaves the window alone.
        HWND window = std::exchange(window_, nullptr);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MonthCalendarCtrl::OnButtonDown(POINT point)
{
    SetFocus(window_);
    const bool pagingBack = Contains(backArrow_, point);
    // Arrows are tested before titles, so a point inside both turns the page and does not open the
    // list.
    if (pagingBack || Contains(forwardArrow_, point)) {
        HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        if (pagingBack)
            PageBack(1);
        else
            PageForward(1);
        SetCursor(old);
        arrowHeld_ = true;
    } else if (todayButtonShown_ && Contains(todayButton_, point)) {
        todayPressed_ = todayUnder_ = true;
    } else if (noneButtonShown_ && Contains(noneButton_, point)) {
        nonePressed_ = noneUnder_ = true;
    } else if (const int block = TitleAt(point); block >= 0) {
        OpenDropList(block, point);
    } else if (const auto day = DayAt(point)) {
        model_.BeginPick(*day);
        // Capture keeps moves and the release coming here when a drag leaves the window.
        SetCapture(window_);
        selecting_ = true;
    }
    Redraw();
}

void MonthCalendarCtrl::OnMouseMove(POINT point)
{
    if (selecting_) {
        if (const auto day = DayAt(point)) {
            model_.ExtendPick(*day);
            Redraw();
        }
    } else if (arrowHeld_) {
        // While the button is held, each mouse move over an arrow turns another page.
        const bool back = Contains(backArrow_, point);
        if (back)
            PageBack(1);
        else if (Contains(forwardArrow_, point))
            PageForward(1);
    } else if (todayPressed_ || nonePressed_) {
        const bool under = Contains(todayPressed_ ? todayButton_ : noneButton_, point);
        bool& flag = todayPressed_ ? todayUnder_ : noneUnder_;
        // Redraws just when the pointer crosses the button's edge, not on each move.
        if (flag != under) {
            flag = under;
            Redraw();
        }
    }
}

void MonthCalendarCtrl::OnButtonUp(POINT point)
{
    if (selecting_) {
        ReleaseCapture();
        selecting_ = false;
        Redraw();
        Notify(NM_CLICK);
        return;
    }
    if (arrowHeld_) {
        arrowHeld_ = false;
    } else if (todayPressed_ || nonePressed_) {
        // Remembers which button was pressed, because the flags are cleared before the choice is
        // used.
        const bool today = todayPressed_;
        const bool under = Contains(today ? todayButton_ : noneButton_, point);
        todayPressed_ = todayUnder_ = nonePressed_ = noneUnder_ = false;
        if (under) {
            SYSTEMTIME now{};
            VariantTimeToSystemTime(Today(), &now);
            ClearCells();
            model_.SetShownMonth(now.wMonth, now.wYear);
            // "None" also shows the current month, but passes today's date marked as null.
            model_.SetDate(Today(), !today);
            Redraw();
            Notify(NM_CLICK);
            return;
        }
    } else if (dropList_) {
        int month = dropList_->Model().ChosenMonth();
        int year = dropList_->Model().ChosenYear();
        // Turns the choice into a running month number and steps back by the block's index, so
        // that the chosen month appears in the block whose title was pressed. February 2024 in
        // block 3 gives 24288 + 1 - 3 = 24286, which is November 2023 for the first block.
        const int index = year * 12 + (month - 1) - dropBlock_;
        dropList_.reset();
        KillTimer(window_, DropListTimer);
        ReleaseCapture();
        SetShownMonth(index % 12 + 1, index / 12);
    }
    Redraw();
}

void MonthCalendarCtrl::OnDoubleClick(POINT point)
{
    // The first click of the pair has already sent NM_CLICK, so the parent sees that before
    // NM_DBLCLK.
    if (const auto day = DayAt(point)) {
        model_.SetDate(*day, false);
        Redraw();
        Notify(NM_DBLCLK);
    }
}

void MonthCalendarCtrl::OpenDropList(int block, POINT point)
{
    int month = 0;
    int year = 0;
    model_.BlockMonth(block, &month, &year);
    dropList_.reset();
    std::array<std::wstring, 12> names;
    for (int index = 1; index <= 12; ++index)
        names[std::size_t(index - 1)] = model_.MonthName(index);
    CreateFonts();
    // The list is lent the day font's handle; day_ keeps it and DropFonts deletes it. CreateFonts
    // comes first so that the handle exists.
    dropList_ = std::make_unique<MonthYearDropList>(month, year, std::move(names), day_.created);
    dropBlock_ = block;
    POINT screen = point;
    ClientToScreen(window_, &screen);
    if (!dropList_->Create(window_, screen)) {
        dropList_.reset();
        return;
    }
    SetTimer(window_, DropListTimer, DropListTicks, nullptr);
    // With capture, the moves and the release that makes the choice reach this window though the
    // pointer is over the list.
    SetCapture(window_);
}

// Asks for the cursor's screen position because a timer message carries no point. Callers must
// check dropList_ first.
void MonthCalendarCtrl::TrackDropList()
{
    POINT screen{};
    GetCursorPos(&screen);
    dropList_->Track(screen);
    UpdateWindow(dropList_->Window());
}

} // namespace rux::monthcalendar
