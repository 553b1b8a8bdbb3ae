// Painting the month calendar: month blocks with their titles, arrows,
// weekday letters and days, then the buttons, through one off-screen bitmap.

#include "controls/monthcalendar/MonthCalendarCtrl.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/OleDate.h"

namespace rux::monthcalendar {

namespace {

// Shade fills shaded days that are not selected; SelectedShade replaces it where a shaded day is
// also selected.
constexpr COLORREF Shade = RGB(190, 190, 190);
constexpr COLORREF SelectedShade = RGB(150, 150, 150);
constexpr COLORREF TodayFrame = RGB(132, 0, 0);
constexpr COLORREF Black = RGB(0, 0, 0);

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// LineTo leaves out the end point, so callers pass an end one pixel beyond the last one they want.
// The old pen goes back before the new one is deleted, because a pen still selected in a device
// context must not be deleted.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The right and bottom of the rectangle are exclusive, hence the -1. The second pair of lines is
// drawn over the first, so the top right and bottom left corners take the bottomRight colour.
void Frame(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    Line(dc, rect.left, rect.bottom - 1, rect.left, rect.top, topLeft);
    Line(dc, rect.left, rect.top, rect.right - 1, rect.top, topLeft);
    Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1, bottomRight);
    Line(dc, rect.right - 1, rect.bottom - 1, rect.left - 1, rect.bottom - 1, bottomRight);
}

// DT_SINGLELINE is what makes the vertical alignment flags work, and DT_NOPREFIX keeps an
// ampersand in a month name as a plain character.
void Text(HDC dc, const std::wstring& text, RECT rect, UINT format, HFONT font, COLORREF colour)
{
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), int(text.size()), &rect, format | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

// A solid triangle of vertical lines from its tip, growing by one pixel each side per step.
RECT Arrow(HDC dc, int tipX, int middleY, int halfHeight, int direction)
{
    // Each column is 2 * step + 1 pixels high. Direction 1 widens to the right, so the arrow
    // points left; -1 mirrors it.
    for (int step = 0; step <= halfHeight; ++step)
        Line(dc, tipX + direction * step, middleY - step, tipX + direction * step, middleY + step + 1, Black);
    // The returned rectangle leaves one pixel around the triangle: tip 6, half height 4 and
    // direction 1 cover columns 6 to 10 and give 5 to 12, right edge exclusive.
    const int farX = tipX + direction * halfHeight;
    return RECT{std::min(tipX, farX) - 1, middleY - halfHeight - 1, std::max(tipX, farX) + 2, middleY + halfHeight + 2};
}

} // namespace

// Draws the whole client area off screen, then copies just the clip rectangle, so the target never
// shows a half-drawn state. Painting also renews the stored rectangles of titles, days, arrows and
// buttons, which therefore describe the last paint. Measuring comes first because the block
// positions depend on it.
void MonthCalendarCtrl::Paint(HDC target, const RECT& clip)
{
    if (!measured_)
        MeasureMonth();
    RECT client{};
    GetClientRect(window_, &client);
    HDC dc = CreateCompatibleDC(target);
    // Made from the target, since a new memory device context holds a monochrome bitmap and would
    // give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    Fill(dc, client, background_);
    const std::size_t count = std::size_t(model_.Rows() * model_.Columns());
    // PaintTitle and PaintDays index blocks_ by block number, so it must match the grid before the
    // loop starts.
    if (blocks_.size() != count)
        blocks_.assign(count, Block{});
    backArrow_ = forwardArrow_ = RECT{};
    for (int row = 0; row < model_.Rows(); ++row)
        for (int column = 0; column < model_.Columns(); ++column)
            PaintBlock(dc, row * model_.Columns() + column, column * measures_.blockWidth, row * measures_.blockHeight);
    PaintButtons(dc);
    BitBlt(target, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, dc, clip.left, clip.top,
           SRCCOPY);
    // The bitmap has to be out of the device context before it can be deleted.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void MonthCalendarCtrl::PaintBlock(HDC dc, int block, int x, int y)
{
    PaintTitle(dc, block, x, y);
    PaintDays(dc, block, x, y);
}

void MonthCalendarCtrl::PaintTitle(HDC dc, int block, int x, int y)
{
    const Measures& m = measures_;
    const RECT box{x, y, x + m.blockWidth - 1, y + m.titleHeight};
    Fill(dc, box, GetSysColor(COLOR_BTNFACE));
    Frame(dc, box, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNSHADOW));
    int month = 0;
    int year = 0;
    model_.BlockMonth(block, &month, &year);
    Text(dc, model_.MonthName(month) + L" " + std::to_wstring(year),
         RECT{x + 1, y + 1, x + m.blockWidth - 10, y + m.titleHeight - 2}, DT_CENTER | DT_VCENTER, title_.created,
         title_.colour);
    // The stored title area is narrower than the drawn box, leaving 10 pixels at the left and 20
    // at the right.
    blocks_[std::size_t(block)].title = RECT{x + 10, y + 1, x + m.blockWidth - 20, y + m.titleHeight - 2};
    // Only the top row of blocks carries arrows: back on its first block, forward on its last.
    // With a single column, block 0 gets both.
    if (block >= model_.Columns())
        return;
    const int middle = y + m.titleHeight / 2;
    const int half = m.titleHeight / 4;
    if (block == 0)
        backArrow_ = Arrow(dc, x + 6, middle, half, 1);
    if (block == model_.Columns() - 1)
        forwardArrow_ = Arrow(dc, x + m.blockWidth - 10, middle, half, -1);
}

// Centres seven columns with six gaps of 5 pixels, the 30 in the sums. With cells 16 wide in a
// block of 160, the row is 142 wide and starts at x + 80 - 71 = x + 9. Letters and days use the
// same column step, so they line up.
void MonthCalendarCtrl::PaintDays(HDC dc, int block, int x, int y)
{
    const Measures& m = measures_;
    const int centre = x + m.blockWidth / 2;
    const int x0 = centre - (m.cellWidth * 7 + 30) / 2;
    int top = y + m.titleHeight + 4;
    for (int letter = 0; letter < 7; ++letter) {
        const int left = x0 + letter * (m.cellWidth + 5);
        Text(dc, model_.WeekdayLetter(letter + 1), RECT{left, top, left + m.cellWidth, top + m.weekdayHeight},
             DT_RIGHT | DT_BOTTOM, weekday_.created, weekday_.colour);
    }
    Line(dc, x0, top + m.weekdayHeight + 1, centre + (m.cellWidth * 7 + 30) / 2, top + m.weekdayHeight + 1,
         GetSysColor(COLOR_BTNSHADOW));
    top += m.weekdayHeight + 4;

    Block& cells = blocks_[std::size_t(block)];
    // The days are kept beside their rectangles under the same index, so a cell's position leads
    // back to its date.
    cells.days = model_.BlockDays(block);
    const DATE today = Today();
    for (int index = 0; index < MonthCalendarModel::CellsPerBlock; ++index) {
        const DayCell& cell = cells.days[std::size_t(index)];
        const int left = x0 + (index % 7) * (m.cellWidth + 5);
        const int rowTop = top + (index / 7) * (m.cellHeight + 2);
        // Set before the drawn test, so undrawn cells have a rectangle too. Neighbours touch
        // without gap or overlap: this right edge, left + cellWidth + 2, is the next cell's left
        // edge.
        cells.rects[std::size_t(index)] = RECT{left - 3, rowTop, left + m.cellWidth + 2, rowTop + m.cellHeight + 2};
        if (!cell.drawn)
            continue;
        const int state = DayState(cell.date);
        const bool shaded = state == DayShaded || state == DayShadedMarked;
        const RECT face{left - 3, rowTop, left + m.cellWidth + 2, rowTop + m.cellHeight + 3};
        if (shaded)
            Fill(dc, face, Shade);
        // Drawn over the shade and before the number; a later fill would cover the text.
        if (model_.IsSelected(cell.date))
            Fill(dc, face, shaded ? SelectedShade : GetSysColor(COLOR_BTNFACE));
        // Every state but DayPlain and DayShaded uses the markedTwin_ font, so a day can be shaded
        // and marked at once.
        const bool marked = state != DayPlain && state != DayShaded;
        SYSTEMTIME time{};
        VariantTimeToSystemTime(cell.date, &time);
        Text(dc, std::to_wstring(time.wDay), RECT{left, rowTop, left + m.cellWidth, rowTop + m.cellHeight},
             DT_RIGHT | DT_BOTTOM, marked ? markedTwin_.created : day_.created, Black);
        // An exact comparison: cell dates are whole, so Today() must give a date without a time to
        // match. The frame comes last, on top of the fills.
        if (todayFrame_ && cell.date == today) {
            HBRUSH frame = CreateSolidBrush(TodayFrame);
            const RECT around{left - 3, rowTop, left + m.cellWidth + 2, rowTop + m.cellHeight + 1};
            FrameRect(dc, &around, frame);
            DeleteObject(frame);
        }
    }
}

// Two nested frames make a border two pixels wide. Pressing swaps the light and dark edges and
// moves the text 2 pixels right and down, so the button looks sunken.
void MonthCalendarCtrl::PaintButton(HDC dc, const RECT& rect, const wchar_t* text, bool pressed)
{
    Fill(dc, rect, GetSysColor(COLOR_BTNFACE));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    Frame(dc, rect, pressed ? dark : light, pressed ? light : dark);
    const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    Frame(dc, inner, pressed ? dark : light, pressed ? light : dark);
    const int shift = pressed ? 2 : 0;
    Text(dc, text, RECT{rect.left + shift, rect.top + shift, rect.right + shift, rect.bottom + shift},
         DT_CENTER | DT_VCENTER, weekday_.created, weekday_.colour);
}

// Clears both rectangles first, so a hidden button keeps no area from an earlier paint. Both
// buttons take their size from the word "Today" and sit below the last row of blocks.
void MonthCalendarCtrl::PaintButtons(HDC dc)
{
    todayButton_ = noneButton_ = RECT{};
    if (!todayButtonShown_ && !noneButtonShown_)
        return;
    HGDIOBJ old = SelectObject(dc, weekday_.created);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"Today", 5, &size);
    SelectObject(dc, old);
    const int width = size.cx + 12;
    const int height = size.cy + 6;
    const int total = measures_.blockWidth * model_.Columns();
    const int top = measures_.blockHeight * model_.Rows() + 5;
    const bool both = todayButtonShown_ && noneButtonShown_;
    // With a total of 200 and buttons 50 wide, two buttons start at (200 - 100 - 10) / 2 = 45 and
    // 105; a single one starts at 75.
    int left = both ? (total - 2 * width - 10) / 2 : (total - width) / 2;
    if (todayButtonShown_) {
        todayButton_ = RECT{left, top, left + width, top + height};
        PaintButton(dc, todayButton_, L"Today", todayPressed_ && todayUnder_);
        left += width + 10;
    }
    if (noneButtonShown_) {
        noneButton_ = RECT{left, top, left + width, top + height};
        PaintButton(dc, noneButton_, L"None", nonePressed_ && noneUnder_);
    }
}

} // namespace rux::monthcalendar
