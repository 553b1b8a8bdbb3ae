#pragma once
// The 7 x 24 grid of the week working-time template as a child window: day
// labels down the left, hour labels along the top, one cell per hour, and two
// legend samples on the right. The user drags over cells to select them and
// clicks a sample to make them working or not working; the right button clears
// the selection. The state lives in WeekTemplateModel.

#include "app/taskui/weektemplate/WeekTemplateModel.h"

#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/WindowApi.h"

#include <array>
#include <string>

namespace rux::weektemplate {

class WeekTemplateGrid {
public:
    // The first day of the week comes from the user's locale.
    WeekTemplateGrid();
    explicit WeekTemplateGrid(int firstDayOfWeek);
    ~WeekTemplateGrid();
    WeekTemplateGrid(const WeekTemplateGrid&) = delete;
    WeekTemplateGrid& operator=(const WeekTemplateGrid&) = delete;

    static constexpr const wchar_t* WindowClassName = L"RuxWeekTemplateGrid";
    // Loads the day names and lays the grid out for the client area made.
    HWND Create(HWND parent, const RECT& rect, DWORD style, int id);
    HWND Window() const { return window_; }

    WeekTemplateModel& Model() { return model_; }
    const GridLayout& Layout() const { return layout_; }
    void SetHours(int weekday, int from, int to, int value) { model_.SetHours(weekday, from, to, value); }
    int GetHour(int weekday, int hour) const { return model_.GetHour(weekday, hour); }

    // Paints the whole grid into the device context (as WM_PAINT does).
    void Draw(HDC target);

private:
    friend LRESULT ObjectWindowProcedure<WeekTemplateGrid>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void DrawHourLabels(HDC dc) const;
    void DrawRow(HDC dc, int row) const;
    void DrawSample(HDC dc, const RECT& rect, COLORREF fill, bool pressed, const std::wstring& label) const;
    void Redraw();

    WeekTemplateModel model_;
    GridLayout layout_;
    std::array<std::wstring, WeekTemplateModel::Days> dayNames_; // Monday first
    SIZE client_{};
    HWND window_ = nullptr;
};

} // namespace rux::weektemplate
