#pragma once
// The month/year drop list's popup window over MonthYearDropModel: rows of
// "month year" in the calendar's day font, the row under the mouse drawn
// white on black. The calendar keeps the mouse and feeds it moves and ticks.

#include "app/options/monthcalendar/MonthYearDropModel.h"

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

private:
    friend LRESULT ObjectWindowProcedure<MonthYearDropList>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    std::wstring RowText(int row) const;

    MonthYearDropModel model_;
    std::array<std::wstring, 12> monthNames_;
    HFONT font_;
    int rowHeight_ = 16;
    LONG mouseY_ = 0;
    HWND window_ = nullptr;
};

} // namespace rux::monthcalendar
