#pragma once
// The month/year drop list's popup window over MonthYearDropModel: rows of
// "month year" in the calendar's day font, the row under the mouse drawn
// white on black. The calendar keeps the mouse and feeds it moves and ticks.

#include "controls/monthcalendar/MonthYearDropModel.h"

#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/WindowApi.h"

#include <array>
#include <string>
#include <utility>

namespace rux::monthcalendar {

class MonthYearDropList {
public:
    MonthYearDropList(int month, int year, std::array<std::wstring, 12> monthNames, HFONT font);
    ~MonthYearDropList();
    MonthYearDropList(const MonthYearDropList&) = delete;
    MonthYearDropList& operator=(const MonthYearDropList&) = delete;

    static constexpr const wchar_t* WindowClassName = L"RuxMonthYearDropList";
    // Creates the popup, sizes it to its rows and centres it on the screen point.
    bool Create(HWND owner, POINT centre);
    HWND Window() const { return window_; }
    MonthYearDropModel& Model() { return model_; }
    // One mouse move or timer tick at a screen point: scrolls and chooses.
    void Track(POINT screenPoint);

    // The list's own font: taken only with 1 to 72 points and a face name;
    // the rows are drawn in the calendar's day font all the same.
    struct FontDescription {
        std::wstring face;
        int points = 0;
        bool bold = false, italic = false, underline = false;
        COLORREF color = 0;
    };
    bool SetFont(const FontDescription& font);
    const FontDescription& Font() const { return ownFont_; }
    void SetBackColor(COLORREF color);
    void SetTextColor(COLORREF color);
    COLORREF BackColor() const { return backColor_; }
    COLORREF TextColor() const { return textColor_; }
    // Taken when null or an existing window.
    bool SetOwnerCalendar(HWND owner);
    HWND OwnerCalendar() const { return owner_; }

private:
    friend LRESULT ObjectWindowProcedure<MonthYearDropList>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    std::wstring RowText(int row) const;

    MonthYearDropModel model_;
    COLORREF backColor_ = 0xFFFFFF;
    COLORREF textColor_ = 0x000000;
    FontDescription ownFont_;
    HWND owner_ = nullptr;
    std::array<std::wstring, 12> monthNames_;
    HFONT font_;
    int rowHeight_ = 16;
    LONG mouseY_ = 0;
    HWND window_ = nullptr;
};

} // namespace rux::monthcalendar
