// The chart control's settings: its title and defaults, the settings fonts,
// the parameter file and the print settings of the chart.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"

#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "chart/sheets/grids/RuxGrids.h"
#include "common/settings/SettingsStore.h"
#include "platform/base/WinHandles.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/windows/PaintApi.h"

using rux::model::WriteOut;

namespace SettingsStore = rux::common::SettingsStore;
using rux::model::ModelContext;

namespace rux::control {

namespace {

// Gives the caller a copy of its own to free. A text that was never set is returned as null with
// S_OK, so callers have to accept a null string as a success.
HRESULT CopyText(const CComBSTR& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (text.m_str == nullptr)
        return S_OK;
    CComBSTR copy(text);
    *out = copy.Detach();
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The pointer test covers a caller that passes the stored string itself, which must not be freed
// while it is being copied.
void ReplaceText(CComBSTR& stored, BSTR text)
{
    if (text != stored.m_str)
        stored = text;
}

} // namespace

HRESULT RuxGanttChartControl::get_Hwnd(LONG* window)
{
    return WriteOut(HandleToLong(window_), window);
}

HRESULT RuxGanttChartControl::put_Title(BSTR title)
{
    ReplaceText(title_, title);
    // The title has a window of its own, which may not exist yet; in that case the stored text is
    // all that changes. FALSE asks for a repaint without erasing the background first.
    if (chartTitle_ != nullptr)
        InvalidateRect(chartTitle_, nullptr, FALSE);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_Title(BSTR* title)
{
    return CopyText(title_, title);
}

HRESULT RuxGanttChartControl::put_ViewAsResourceCost(VARIANT_BOOL costView)
{
    viewAsCost_ = costView;
    return S_OK;
}

HRESULT RuxGanttChartControl::get_ViewAsResourceCost(VARIANT_BOOL* costView)
{
    return WriteOut(viewAsCost_, costView);
}

HRESULT RuxGanttChartControl::get_InsertIndicator(VARIANT_BOOL* indicator)
{
    return WriteOut(VARIANT_TRUE, indicator);
}

HRESULT RuxGanttChartControl::SetSettingsFont(LONG index, BSTR face, LONG size, LONG back, LONG fore, VARIANT_BOOL bold,
                                              VARIANT_BOOL italic)
{
    const HRESULT hr = fonts_.Set(index, face, size, back, fore, bold, italic);
    // Font 3 is also the task tree's font, so its face is passed on to the tree window, but only
    // once the font store has accepted the values. A null face leaves the tree as it is.
    if (SUCCEEDED(hr) && index == 3 && face != nullptr)
        treeWindow_.SetFontFace(face);
    return hr;
}

HRESULT RuxGanttChartControl::GetSettingsFont(LONG index, BSTR* face, LONG* size, LONG* back, LONG* fore,
                                              VARIANT_BOOL* bold, VARIANT_BOOL* italic)
{
    return fonts_.Get(index, face, size, back, fore, bold, italic);
}

HRESULT RuxGanttChartControl::put_DefaultDateFormat(LONG format)
{
    // Compared before the field is overwritten, so that setting the same format again does not
    // make the sheets reformat their dates.
    const bool changed = format != defaultDateFormat_;
    defaultDateFormat_ = format;
    // The sheets show dates in this format: a change shows at once, not only in a cell edited later.
    if (changed && sheets_.Collection() != nullptr)
        sheets_.Collection()->ApplyDateFormat();
    return S_OK;
}

HRESULT RuxGanttChartControl::get_DefaultDateFormat(LONG* format)
{
    return WriteOut(defaultDateFormat_, format);
}

HRESULT RuxGanttChartControl::put_DefaultCostUnit(BSTR unit)
{
    ReplaceText(defaultCostUnit_, unit);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_DefaultCostUnit(BSTR* unit)
{
    // A null pointer counts as success here, whereas CopyText would answer E_POINTER.
    if (unit == nullptr)
        return S_OK;
    return CopyText(defaultCostUnit_, unit);
}

HRESULT RuxGanttChartControl::put_DefaultDurationUnit(LONG unit)
{
    // The unit is held in four places: this field, the task tree, the model context and the stored
    // settings. They have to change together, and the setting is written at once without waiting
    // for SaveParams.
    defaultDurationUnit_ = unit;
    tree_.put_DefaultDurationUnit(static_cast<RuxDurationUnit>(unit));
    ModelContext::SetDefaultDurationUnit(unit);
    SettingsStore::WriteSetting(L"DefaultDurationUnit", static_cast<DWORD>(unit));
    return S_OK;
}

HRESULT RuxGanttChartControl::get_DefaultDurationUnit(LONG* unit)
{
    return WriteOut(defaultDurationUnit_, unit);
}

HRESULT RuxGanttChartControl::CheckDefaultTime()
{
    // Fills in default working periods only when the first one is empty, so periods already set
    // are kept. The values are fractions of a day: 1/3 to 0.5 is 8:00 to 12:00 and 14/24 to 0.75
    // is 14:00 to 18:00, eight hours in all, with the third period left unused.
    if (dayPeriods_[0].first == 0 && dayPeriods_[0].second == 0)
        dayPeriods_ = {{{1.0 / 3, 0.5}, {14.0 / 24, 0.75}, {0, 0}}};
    return S_OK;
}

HRESULT RuxGanttChartControl::OpenParams()
{
    // Opening reports S_OK whatever the load finds, while SaveParams passes its result on.
    parameters_.Load();
    return S_OK;
}

HRESULT RuxGanttChartControl::SaveParams()
{
    return parameters_.Save();
}

// IChartPrintSettings

HRESULT RuxGanttChartControl::get_PagesAcross(SHORT* pages)
{
    return WriteOut(pagesAcross_, pages);
}

HRESULT RuxGanttChartControl::put_PagesAcross(SHORT pages)
{
    pagesAcross_ = pages;
    // Unlike the other print settings, this one also goes to the pane at once. Without a pane the
    // number is only stored.
    if (pane_)
        pane_->put_PrintKoef(pages);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_PrintFrame(VARIANT_BOOL* frame)
{
    return WriteOut(printFrame_, frame);
}
HRESULT RuxGanttChartControl::put_PrintFrame(VARIANT_BOOL frame)
{
    // Stored as given and not applied here: PrintJob reads it, like the timeline, page fitting and
    // scale settings below, at the next PreparePrinting. A job already prepared keeps its old
    // values.
    printFrame_ = frame;
    return S_OK;
}
HRESULT RuxGanttChartControl::get_TimelineOnEveryPage(VARIANT_BOOL* every)
{
    return WriteOut(timelineOnEveryPage_, every);
}
HRESULT RuxGanttChartControl::put_TimelineOnEveryPage(VARIANT_BOOL every)
{
    timelineOnEveryPage_ = every;
    return S_OK;
}
HRESULT RuxGanttChartControl::put_FitPagesAcross(SHORT pages)
{
    fitPagesAcross_ = pages;
    return S_OK;
}
HRESULT RuxGanttChartControl::get_FitPagesAcross(SHORT* pages)
{
    return WriteOut(fitPagesAcross_, pages);
}
HRESULT RuxGanttChartControl::put_FitPagesDown(SHORT pages)
{
    fitPagesDown_ = pages;
    return S_OK;
}
HRESULT RuxGanttChartControl::get_FitPagesDown(SHORT* pages)
{
    return WriteOut(fitPagesDown_, pages);
}
HRESULT RuxGanttChartControl::put_ScaleMode(VARIANT_BOOL mode)
{
    // SettingsOf turns this into a plain bool by comparing with VARIANT_TRUE, so a value of 1 is
    // returned by the getter unchanged but prints as off.
    scaleMode_ = mode;
    return S_OK;
}
HRESULT RuxGanttChartControl::get_ScaleMode(VARIANT_BOOL* mode)
{
    return WriteOut(scaleMode_, mode);
}

HRESULT RuxGanttChartControl::ApplySheetPrintOptions()
{
    // Each pair ties a dispatch id of the spreadsheet to the stored flag it receives, so a new
    // flag needs its id here as well as a case in StoreSheetPrintFlag.
    const std::pair<DISPID, VARIANT_BOOL> flags[] = {
        {80, sheetPrintFlags_.columnHeaders}, {92, sheetPrintFlags_.rowHeaders}, {79, sheetPrintFlags_.border},
        {81, sheetPrintFlags_.colour},        {83, sheetPrintFlags_.grid},       {93, sheetPrintFlags_.shadows}};
    for (const auto& [id, value] : flags) {
        // Any nonzero value counts as on, because the parameter file may store a plain 1 instead
        // of VARIANT_TRUE. The comparison makes a real bool, so the variant is a boolean and not a
        // short.
        CComVariant flag(value != VARIANT_FALSE);
        DispatchCall(spreadsheet_, id, DISPATCH_PROPERTYPUT, &flag, 1, nullptr);
    }
    return S_OK;
}

HRESULT RuxGanttChartControl::put_ReservedFlag(SHORT flag)
{
    reservedFlag_ = flag;
    return S_OK;
}
HRESULT RuxGanttChartControl::get_ReservedFlag(SHORT* flag)
{
    return WriteOut(reservedFlag_, flag);
}
HRESULT RuxGanttChartControl::put_HeaderText(BSTR text)
{
    // ExportToImage empties this text and the footer while it runs and restores them afterwards,
    // so a text set during an export would be overwritten.
    ReplaceText(headerText_, text);
    return S_OK;
}
HRESULT RuxGanttChartControl::get_HeaderText(BSTR* text)
{
    return CopyText(headerText_, text);
}
HRESULT RuxGanttChartControl::put_FooterText(BSTR text)
{
    ReplaceText(footerText_, text);
    return S_OK;
}
HRESULT RuxGanttChartControl::get_FooterText(BSTR* text)
{
    return CopyText(footerText_, text);
}

} // namespace rux::control
