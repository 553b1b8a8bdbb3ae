/*
 * Carries the page's values between the dialog's controls, its public fields, the chart control
 * and the host. On opening, the fields are loaded from the chart and the host, then shown. On
 * apply, the controls are read back into the fields, the autosave pair goes to the host, and the
 * sheet's apply step runs on the fields. The lists and the resource cost box stay outside
 * DoDataExchange, so the opening and apply steps move them by hand.
 */
#include "app/options/parameters/RuxParametersMainSheet.h"

#include "app/options/parameters/ParametersSheet.h"
#include "app/options/parameters/ParametersSheetHost.h"

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/UpDownControl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QComboBox>

namespace rux::options {

namespace {

constexpr COLORREF kInRangeColor = 0x000000;

// Items of the two lists, in value order: the index is the value.
constexpr const wchar_t* kDateFormatKeys[] = {L"sDefaultDurUnit", L"sDDMMYY", L"sMMDDYY", L"sYYMMDD"};
// Reordering these changes which unit a stored number means: a value of 2 shows the third item,
// sWeek.
constexpr const wchar_t* kDurationUnitKeys[] = {L"sHour", L"sDay", L"sWeek", L"sMonth", L"sYear"};

// The order of the controls matters for the spin control: UDS_AUTOBUDDY pairs it with the control
// created just before it, so it has to follow the minutes box directly.
dialogs::DialogTemplate MainPageTemplate()
{
    using namespace dialogs;
    using Page = RuxParametersMainSheet;
    DialogTemplate page;
    page.id = Page::kTemplateId;
    page.caption = L"diMain";
    page.width = 252;
    page.height = 170;
    // ES_NUMBER limits typing to digits but not to a range, so 99 hours can be typed and is only
    // caught by the colour and the exchange.
    const DWORD number = ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP;
    page.controls = {
        StaticText(-1, L"dimDateFormat", {7, 9, 120, 8}),
        ComboBox(Page::kDateFormatId, {130, 7, 115, 80}, CBS_DROPDOWNLIST | WS_TABSTOP),
        StaticText(-1, L"dimHoursInADay", {7, 27, 120, 8}),
        EditBox(Page::kHoursInDayId, {130, 25, 40, 12}, number),
        StaticText(-1, L"dimDaysInAWeek", {7, 43, 120, 8}),
        EditBox(Page::kDaysInWeekId, {130, 41, 40, 12}, number),
        StaticText(-1, L"dimDaysInAMonth", {7, 59, 120, 8}),
        EditBox(Page::kDaysInMonthId, {130, 57, 40, 12}, number),
        StaticText(-1, L"dimDefaultCurrencyUnit", {7, 77, 120, 8}),
        EditBox(Page::kCurrencyId, {130, 75, 60, 12}, ES_AUTOHSCROLL | WS_TABSTOP),
        StaticText(-1, L"dimDefaultDurationUnit", {7, 95, 120, 8}),
        ComboBox(Page::kDurationUnitId, {130, 93, 115, 80}, CBS_DROPDOWNLIST | WS_TABSTOP),
        CheckBox(Page::kResourceCostId, L"dimShowResourceCost", {7, 113, 238, 10}, BS_AUTOCHECKBOX | WS_TABSTOP),
        CheckBox(Page::kAutoSaveId, L"sSaveAutorecoverInfoEvery", {7, 133, 150, 10}, BS_AUTOCHECKBOX | WS_TABSTOP),
        EditBox(Page::kAutoSaveMinutesId, {160, 131, 36, 12}, number),
        Control(ControlKind::UpDown, Page::kAutoSaveSpinId, {0, 0, 10, 12},
                UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS),
        StaticText(-1, L"sMinutes", {200, 133, 45, 8}),
    };
    return page;
}

void FillList(QWidget* list, const auto& keys)
{
    // Emptying first keeps each index equal to its value if the list is filled again.
    dialogs::ResetContent(list);
    for (const wchar_t* key : keys)
        dialogs::AddString(list, dialogs::TranslateText(key));
}

// The item of the value; none for a value the list does not offer.
void SelectValue(QWidget* list, LONG value)
{
    if (!dialogs::SetCurrentIndex(list, int(value)))
        dialogs::SetCurrentIndex(list, -1);
}

} // namespace

RuxParametersMainSheet::RuxParametersMainSheet(ParametersSheetContext& context, IParametersSheetHost& host)
    : PropertyPage(MainPageTemplate()), context_(context), host_(host)
{
}

// Works in a fixed order: the lists need their items before a value can be selected, and the
// fields need their values before UpdateData(false) copies them into the boxes.
bool RuxParametersMainSheet::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    SetModified();
    FillList(Item(kDateFormatId), kDateFormatKeys);
    FillList(Item(kDurationUnitId), kDurationUnitKeys);
    ReadChartValues();
    TranslateDialog();
    SelectValue(Item(kDateFormatId), dateFormat);
    SelectValue(Item(kDurationUnitId), durationUnit);
    if (auto* spin = ItemAs<dialogs::UpDownControl>(kAutoSaveSpinId))
        spin->SetRange(1, kMaxAutoSaveMinutes);
    autoSaveMinutes = host_.AutoSaveMinutes();
    autoSaveOn = host_.IsAutoSaveEnabled() ? BST_CHECKED : BST_UNCHECKED;
    UpdateData(false);
    // Reads the check box itself, so it has to come after UpdateData(false) has set it.
    EnableAutoSaveMinutes();
    return true;
}

// Without a chart the fields keep their initial values, which for the working time are 8 hours, 5
// days and 22 days.
void RuxParametersMainSheet::ReadChartValues()
{
    IGanttChartControl* chart = context_.chart;
    if (!chart)
        return;
    chart->get_DefaultDateFormat(&dateFormat);
    chart->get_DefaultDurationUnit(&durationUnit);
    CComBSTR cost;
    if (SUCCEEDED(chart->get_DefaultCostUnit(&cost)) && cost)
        currency.assign(cost.m_str, cost.Length());
    chart->get_ViewAsResourceCost(&showResourceCost);
    // Set directly because the exchange does not carry this box; OnApply reads it back the same
    // way.
    CheckButton(kResourceCostId, showResourceCost == VARIANT_TRUE ? BST_CHECKED : BST_UNCHECKED);
    CComQIPtr<IParametersMap> map(chart);
    workingTime = ReadWorkingTime(map);
}

// Runs in both directions: UpdateData(false) fills the boxes and UpdateData(true) reads them. The
// limits belong to the reading, where a number outside them makes OnApply stop.
void RuxParametersMainSheet::DoDataExchange(dialogs::DataExchange& exchange)
{
    exchange.Integer(kHoursInDayId, workingTime.hoursInDay, 1, kMaxHoursInDay);
    exchange.Integer(kDaysInWeekId, workingTime.daysInWeek, 1, kMaxDaysInWeek);
    exchange.Integer(kDaysInMonthId, workingTime.daysInMonth, 1, kMaxDaysInMonth);
    exchange.Text(kCurrencyId, currency);
    exchange.Check(kAutoSaveId, autoSaveOn);
    exchange.Integer(kAutoSaveMinutesId, autoSaveMinutes, 1, kMaxAutoSaveMinutes);
}

bool RuxParametersMainSheet::OnCommand(int id, WORD code)
{
    if ((id == kHoursInDayId || id == kDaysInWeekId) && code == EN_CHANGE) {
        SetModified();
        return true;
    }
    // An automatic check box has already switched when the click is reported, so its new state can
    // be read at once.
    if (id == kAutoSaveId && code == BN_CLICKED) {
        EnableAutoSaveMinutes();
        return true;
    }
    return PropertyPage::OnCommand(id, code);
}

void RuxParametersMainSheet::EnableAutoSaveMinutes()
{
    // Asks the control rather than autoSaveOn, which still holds the old state until the next
    // UpdateData(true).
    const bool on = IsButtonChecked(kAutoSaveId) == BST_CHECKED;
    EnableItem(kAutoSaveMinutesId, on);
    EnableItem(kAutoSaveSpinId, on);
}

// Picks the text colour from what the box holds at that moment, not from workingTime, which
// changes only on apply. In the hours box 24 is black and 25 dark red; an empty box reads as 0 and
// so counts as out of range.
std::optional<dialogs::ControlColors> RuxParametersMainSheet::OnCtlColor(UINT message, int id)
{
    // Any painting keeps Apply enabled.
    SetModified();
    int maximum = 0;
    if (id == kHoursInDayId)
        maximum = kMaxHoursInDay;
    else if (id == kDaysInWeekId)
        maximum = kMaxDaysInWeek;
    else
        return PropertyPage::OnCtlColor(message, id);
    const int value = LeadingInteger(ItemText(id));
    dialogs::ControlColors colors;
    colors.text = value >= 1 && value <= maximum ? kInRangeColor : kOutOfRangeColor;
    return colors;
}

// Reads and checks the boxes before anything else, so a refused number leaves the host's autosave
// settings and the chart untouched.
bool RuxParametersMainSheet::OnApply()
{
    if (!UpdateData(true))
        return false;
    // A stored value the lists do not show stays as it was.
    if (const int chosen = dialogs::CurrentIndex(Item(kDateFormatId)); chosen >= 0)
        dateFormat = chosen;
    if (const int chosen = dialogs::CurrentIndex(Item(kDurationUnitId)); chosen >= 0)
        durationUnit = chosen;
    showResourceCost = IsButtonChecked(kResourceCostId) == BST_CHECKED ? VARIANT_TRUE : VARIANT_FALSE;
    host_.SetAutoSaveMinutes(autoSaveMinutes);
    host_.SetAutoSaveEnabled(autoSaveOn == BST_CHECKED);
    // Comes last because the sheet writes this page's fields, which must hold the new values by
    // then. The autosave settings reach the host even when no sheet is set.
    if (sheet_)
        sheet_->Apply();
    return true;
}

// Does not read the boxes, so edits on this page are dropped.
void RuxParametersMainSheet::OnReset()
{
    if (sheet_)
        sheet_->TakeInPageChanges(false);
}

} // namespace rux::options
