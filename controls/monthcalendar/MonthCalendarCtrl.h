#pragma once
// The month calendar: an owner-drawn child window showing a grid of month
// blocks over MonthCalendarModel. The user picks a day (or drags over days in
// range mode), turns pages with the title arrows, jumps to a month through the
// month/year drop list, and may press "Today" or "None"; picks reach the
// parent as WM_NOTIFY with NM_CLICK or NM_DBLCLK.

#include "controls/monthcalendar/MonthCalendarModel.h"
#include "controls/monthcalendar/MonthYearDropList.h"

#include "platform/gdi/objects/GdiTypes.h"
#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/WindowApi.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace rux::monthcalendar {

// Window styles read at creation.
inline constexpr DWORD MCS_RANGE = 0x0040;
inline constexpr DWORD MCS_NOTODAYFRAME = 0x0080;
inline constexpr DWORD MCS_TODAYBUTTON = 0x0100;
inline constexpr DWORD MCS_NONEBUTTON = 0x0200;
inline constexpr DWORD MCS_AUTOSIZE = 0x0400;
inline constexpr DWORD MCS_NOADJACENTDAYS = 0x1000;

// How a day is drawn, as the day-state callback answers.
inline constexpr int DayPlain = 0;
inline constexpr int DayShaded = 1;
inline constexpr int DayShadedMarked = 2;

struct CalendarFont {
    std::wstring face = L"Tahoma";
    int points = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    COLORREF colour = 0;
    HFONT created = nullptr;
};

class MonthCalendarCtrl {
public:
    using DayStateCallback = std::function<int(const CalendarDate&)>;
    using Clock = std::function<DATE()>;

    // Names and the first day come from the locale; today from the clock (the local date when empty).
    explicit MonthCalendarCtrl(const LocaleProfile& locale, Clock today = {});
    ~MonthCalendarCtrl();
    MonthCalendarCtrl(const MonthCalendarCtrl&) = delete;
    MonthCalendarCtrl& operator=(const MonthCalendarCtrl&) = delete;

    static constexpr const wchar_t* WindowClassName = L"RuxMonthCalendar";
    HWND Create(HWND parent, const RECT& rect, DWORD style, int id);
    HWND Window() const { return window_; }
    MonthCalendarModel& Model() { return model_; }

    void SetTitleFont(const CalendarFont& font) { SetFont(title_, font); }
    void SetWeekdayFont(const CalendarFont& font) { SetFont(weekday_, font); }
    void SetDayFont(const CalendarFont& font) { SetFont(day_, font); }
    // Also sets its underlined twin, which marks days.
    void SetMarkedDayFont(const CalendarFont& font);
    void SetDayStateCallback(DayStateCallback callback) { dayState_ = std::move(callback); }

    // The month shown, the grid and paging, as the model takes them; shown cells
    // are forgotten so that a month no longer shown cannot be hit, and the
    // window is redrawn. SetGrid auto-sizes when the style asks for it.
    void SetShownMonth(int month, int year);
    void SetGrid(int rows, int columns);
    void PageBack(int count);
    void PageForward(int count);
    // The face AutoSize gives every font.
    void SetFontFace(std::wstring face);

    void SetDate(DATE date, bool isNull);
    CalendarSelection GetSelection() const { return model_.GetSelection(); }

    // The size the grid of blocks and the button row need.
    SIZE GetNeededSize();
    void SizeToContent();
    // Fonts sized by the screen's width, shrunk while the calendar does not fit its limit.
    void AutoSize();
    void SetMaxSize(SIZE limit) { maxSize_ = limit; }
    void SetMinFontSize(int points);
    int DayFontPoints() const { return day_.points; }

    struct Measures {
        int cellWidth = 0;
        int cellHeight = 0;
        int weekdayHeight = 0;
        int titleHeight = 0;
        int blockWidth = 0;
        int blockHeight = 0;
    };
    const Measures& Measured()
    {
        if (!measured_)
            MeasureMonth();
        return measures_;
    }
    // Where a day was last drawn (empty when it is not shown).
    RECT DayRect(DATE day) const;
    RECT TitleRect(int block) const;
    RECT BackArrowRect() const { return backArrow_; }
    RECT ForwardArrowRect() const { return forwardArrow_; }
    RECT TodayButtonRect() const { return todayButton_; }
    RECT NoneButtonRect() const { return noneButton_; }
    MonthYearDropList* DropList() const { return dropList_.get(); }

private:
    friend LRESULT ObjectWindowProcedure<MonthCalendarCtrl>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    struct Block {
        RECT title{};
        std::array<DayCell, MonthCalendarModel::CellsPerBlock> days{};
        std::array<RECT, MonthCalendarModel::CellsPerBlock> rects{};
    };

    void SetFont(CalendarFont& target, const CalendarFont& font);
    void CreateFonts();
    void DropFonts();
    void MeasureMonth();
    void Paint(HDC dc, const RECT& clip);
    void PaintBlock(HDC dc, int block, int x, int y);
    void PaintTitle(HDC dc, int block, int x, int y);
    void PaintDays(HDC dc, int block, int x, int y);
    void PaintButtons(HDC dc);
    void PaintButton(HDC dc, const RECT& rect, const wchar_t* text, bool pressed);
    void ClearCells();
    int ButtonRowHeight(HDC dc);
    DATE Today() const;
    int DayState(DATE day) const;
    std::optional<DATE> DayAt(POINT point) const;
    int TitleAt(POINT point) const;
    void Notify(UINT code);
    void Redraw();

    void OnButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnButtonUp(POINT point);
    void OnDoubleClick(POINT point);
    void OpenDropList(int block, POINT point);
    void TrackDropList();

    MonthCalendarModel model_;
    Clock today_;
    CalendarFont title_;
    CalendarFont weekday_;
    CalendarFont day_;
    CalendarFont marked_;
    CalendarFont markedTwin_;
    bool fontsCreated_ = false;
    bool measured_ = false;
    Measures measures_;
    COLORREF background_;
    bool todayFrame_ = true;
    bool todayButtonShown_ = false;
    bool noneButtonShown_ = false;
    bool autoSize_ = false;
    std::wstring autoSizeFace_ = L"Tahoma";
    int minFontSize_ = 5;
    SIZE maxSize_{-1, -1};
    DayStateCallback dayState_;

    std::vector<Block> blocks_;
    RECT backArrow_{};
    RECT forwardArrow_{};
    RECT todayButton_{};
    RECT noneButton_{};
    bool selecting_ = false;
    bool arrowHeld_ = false;
    bool todayPressed_ = false;
    bool todayUnder_ = false;
    bool nonePressed_ = false;
    bool noneUnder_ = false;
    std::unique_ptr<MonthYearDropList> dropList_;
    int dropBlock_ = 0;
    HWND window_ = nullptr;
};

} // namespace rux::monthcalendar
