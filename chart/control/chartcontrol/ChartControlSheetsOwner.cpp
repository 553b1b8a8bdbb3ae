// What the sheets ask of the chart control.

#include "chart/control/chartcontrol/ChartControlSheetsOwner.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/model/calendars/RuxCalendars.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"

using rux::model::RuxTaskTree;
using rux::sheets::SheetPrintFlags;

namespace rux::control {

// Answers the sheets from the control's own members, so they depend on ISheetsOwner and not on the
// control class. Getters read the current member at each call and keep no copy here. Requests that
// change something go through the control's own methods, except RecordShownView and
// SetSheetPrintFlags, which only store a value. The object holds a plain reference and must not
// outlive the control.
RuxTaskTree* ChartControlSheetsOwner::TaskTree()
{
    return &control_.tree_;
}

// The address of a member: it is valid as long as the control lives, and no reference is added.
IResources* ChartControlSheetsOwner::Resources()
{
    return &control_.resources_;
}

// The pointer is handed out without an added reference, so a caller that keeps it must add its
// own.
ICalendar* ChartControlSheetsOwner::DefaultCalendar()
{
    return control_.defaultCalendar_;
}

HWND ChartControlSheetsOwner::ControlWindow()
{
    return control_.window_;
}

ICalendars* ChartControlSheetsOwner::Calendars()
{
    return control_.calendars_;
}

HRESULT ChartControlSheetsOwner::SettingsFont(LONG index, BSTR* name, LONG* size, LONG* back, LONG* fore,
                                              VARIANT_BOOL* bold, VARIANT_BOOL* italic)
{
    return control_.fonts_.Get(index, name, size, back, fore, bold, italic);
}

std::wstring ChartControlSheetsOwner::DefaultCostUnit()
{
    // An unset BSTR is null, and building a std::wstring from a null pointer is undefined, so null
    // becomes an empty string.
    const CComBSTR& unit = control_.defaultCostUnit_;
    return unit.m_str != nullptr ? std::wstring(unit.m_str) : std::wstring();
}

LONG ChartControlSheetsOwner::DefaultDateFormat()
{
    return control_.defaultDateFormat_;
}

HRESULT ChartControlSheetsOwner::SaveParams()
{
    return control_.SaveParams();
}

HRESULT ChartControlSheetsOwner::RefreshSheetNames()
{
    return control_.RefreshSheetNames();
}

HRESULT ChartControlSheetsOwner::FireControlEvent(DISPID event, std::vector<CComVariant> arguments)
{
    return control_.events_.FireControlEvent(event, std::move(arguments));
}

LONG ChartControlSheetsOwner::ShownView()
{
    return control_.currentView_;
}

// Stores the number alone. No window is shown or hidden and no event is raised, unlike SwitchView,
// which runs the whole change through put_CurrentView.
void ChartControlSheetsOwner::RecordShownView(LONG view)
{
    control_.currentView_ = view;
}

HRESULT ChartControlSheetsOwner::SwitchView(LONG view)
{
    return control_.put_CurrentView(static_cast<RuxGanttChartView>(view));
}

HRESULT ChartControlSheetsOwner::ShowGrid()
{
    return control_.ShowGrid();
}

void ChartControlSheetsOwner::SetSheetPrintFlags(const SheetPrintFlags& flags)
{
    control_.sheetPrintFlags_ = flags;
}

void ChartControlSheetsOwner::RefreshPageCaption()
{
    // InvalidateRect with a null window repaints every window on the desktop, hence the test here
    // and in RepaintSheets.
    if (control_.sheetTitle_ != nullptr)
        InvalidateRect(control_.sheetTitle_, nullptr, FALSE);
}

void ChartControlSheetsOwner::RepaintSheets()
{
    if (control_.spreadHost_ != nullptr)
        InvalidateRect(control_.spreadHost_, nullptr, TRUE);
}

POINT ChartControlSheetsOwner::ContextMenuOrigin()
{
    // Stays zero without a control window, so the origin is then (0, 0).
    RECT rect{};
    if (control_.window_ != nullptr)
        GetWindowRect(GetParent(control_.window_), &rect);
    return POINT{rect.left, rect.top};
}

void ChartControlSheetsOwner::SendClipboardMessageToFocus(UINT message)
{
    // GetFocus sees only windows of the calling thread, and gives null when another thread has the
    // focus.
    if (HWND focus = GetFocus())
        SendMessageW(focus, message, 0, 0);
}

std::vector<std::pair<std::wstring, std::wstring>> ChartControlSheetsOwner::CustomNames()
{
    std::vector<std::pair<std::wstring, std::wstring>> names;
    LONG count = 0;
    control_.RuxCustomNamesMap::get_CustomNamesCount(&count);
    for (LONG index = 0; index < count; ++index) {
        // Declared inside the loop so that each pass starts with empty strings to receive into.
        CComBSTR name, value;
        // An entry that cannot be read is left out, so the list may be shorter than `count` and a
        // position in it need not equal the map's index.
        if (SUCCEEDED(control_.RuxCustomNamesMap::GetParameterByIndex(index, &name, &value)))
            names.emplace_back(name.m_str != nullptr ? name.m_str : L"", value.m_str != nullptr ? value.m_str : L"");
    }
    return names;
}

} // namespace rux::control
