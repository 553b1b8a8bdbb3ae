/*
 * Lets the user choose the time scale of a printed chart and edit three duration maxima in days.
 * OnInitDialog copies the pane's values into loaded_ and the controls, a click on a scale opens or
 * greys the three boxes, and OnApply reads everything back, compares it and writes it. The chart
 * has to be set before the page's window is made: without one no scale is checked at the start and
 * OnApply writes nothing. Button ids and scale values run in step, so an id less kFirstScaleId is
 * the scale.
 */
#include "app/options/printsetup/RuxParametersTaskPrintScale.h"

#include "app/options/printsetup/WholeNumberBox.h"
#include "platform/controls/CommonControls.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/win/services/DialogServices.h"

#include <optional>
#include <utility>

namespace rux::options {

namespace {

using S = RuxParametersTaskPrintScale;

constexpr int kScaleCount = 6;

// The boxes of the three maxima and the keys of their labels.
constexpr std::pair<int, const wchar_t*> kMaxima[] = {{S::kDaysId, L"sMaxDurationPrintedInDays"},
                                                      {S::kWeeksId, L"sMaxDurationPrintedInWeeks"},
                                                      {S::kMonthsId, L"sMaxDurationPrintedInMonths"}};

dialogs::DialogTemplate PrintScaleTemplate()
{
    using namespace dialogs;
    DialogTemplate page;
    page.id = S::kTemplateId;
    page.caption = L"diTasksPrintScale";
    page.width = 290;
    page.height = 205;
    page.child = true;
    const wchar_t* scaleKeys[kScaleCount] = {L"sPrintInDays",  L"sPrintInWeeks",        L"sPrintInMonths",
                                             L"sPrintInYears", L"sPrintInCurrentScale", L"sPrintInAutomaticScale"};
    page.controls.push_back(Control(ControlKind::GroupBox, -1, {7, 5, 276, 140}, 0, L"sTasksPrintScale"));
    // WS_GROUP on the first button alone makes the six one group with a single tab stop. The rows
    // stand 13 apart, so index 5 lies at 18 + 65 = 83 and ends at 93, clear of the first box at
    // 100.
    for (int index = 0; index < kScaleCount; ++index)
        page.controls.push_back(RadioButton(S::kFirstScaleId + index, scaleKeys[index], {14, 18 + 13 * index, 200, 10},
                                            BS_RADIOBUTTON | (index == 0 ? WS_GROUP | WS_TABSTOP : 0)));
    // The boxes come at 100, 114 and 128. The last one ends at 140, inside the group frame, which
    // ends at 5 + 140 = 145.
    int y = 100;
    for (const auto& [id, key] : kMaxima) {
        page.controls.push_back(StaticText(-1, key, {24, y + 2, 170, 8}));
        page.controls.push_back(EditBox(id, {196, y, 40, 12}, ES_AUTOHSCROLL));
        page.controls.push_back(StaticText(-1, L"sDays", {240, y + 2, 38, 8}));
        y += 14;
    }
    return page;
}

std::wstring Translated(const wchar_t* key)
{
    return dialogs::TranslateText(key);
}

} // namespace

RuxParametersTaskPrintScale::RuxParametersTaskPrintScale() : PropertyPage(PrintScaleTemplate()) {}

bool RuxParametersTaskPrintScale::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    TranslateDialog();
    for (int index = 0; index < kScaleCount; ++index)
        CheckButton(kFirstScaleId + index, BST_UNCHECKED);
    // A reference, not a copy: what is read here stays in loaded_ as the fallback ReadMaximum uses
    // for a greyed box.
    PrintScaleValues& values = loaded_;
    hasPane_ = chart_ && ReadPrintScale(*chart_, values);
    if (hasPane_) {
        SetItemText(kDaysId, std::to_wstring(values.days));
        SetItemText(kWeeksId, std::to_wstring(values.weeks));
        SetItemText(kMonthsId, std::to_wstring(values.months));
        // A stored scale outside the range would turn into the id of some other control, so it
        // leaves all six unchecked.
        if (values.scale >= psInDays && values.scale <= psAutomatic)
            CheckButton(kFirstScaleId + int(values.scale), BST_CHECKED);
        EnableMaxima(values.scale == psAutomatic);
    }
    return true;
}

bool RuxParametersTaskPrintScale::OnCommand(int id, WORD code)
{
    // The upper bound is exclusive: 695 + 6 = 701 is no longer a scale button. Nothing is written
    // to the chart here.
    if (id >= kFirstScaleId && id < kFirstScaleId + kScaleCount && code == BN_CLICKED) {
        EnableMaxima(id == kFirstScaleId + int(psAutomatic));
        return true;
    }
    return PropertyPage::OnCommand(id, code);
}

void RuxParametersTaskPrintScale::EnableMaxima(bool enable)
{
    for (int id : {kDaysId, kWeeksId, kMonthsId})
        EnableItem(id, enable);
}

// With no button checked, as after a stored scale out of range, the answer is psAutomatic.
RuxPrintScale RuxParametersTaskPrintScale::CheckedScale() const
{
    for (int index = 0; index < kScaleCount; ++index)
        if (IsButtonChecked(kFirstScaleId + index) == BST_CHECKED)
            return RuxPrintScale(index);
    return psAutomatic;
}

// A box greyed out by another scale is not checked: it counts with the whole number it holds, or else with the
// maximum the page was opened with. A box the user can type into counts as 0 when empty, as it always has, and
// refuses a text that is no whole number of days.
bool RuxParametersTaskPrintScale::ReadMaximum(int index, LONG& days)
{
    const auto [id, labelKey] = kMaxima[index];
    const std::optional<LONG> typed = WholeNumberIn(*this, id);
    // The box's own state decides, not the checked scale. A greyed days box left at "2.5" with
    // loaded_.days at 5 gives 5; left at "7" it gives 7.
    if (!IsItemEnabled(id)) {
        days = typed && *typed >= 0 ? *typed
                                    : (index == 0   ? loaded_.days
                                       : index == 1 ? loaded_.weeks
                                                    : loaded_.months);
        return true;
    }
    if (IsBlankBox(*this, id)) {
        days = 0;
        return true;
    }
    if (typed && *typed >= 0) {
        days = *typed;
        return true;
    }
    RefuseWholeNumber(*this, id, labelKey, L"sPrintScaleNotWhole");
    return false;
}

// All reading and comparing comes before the one write, so a refusal leaves the pane as it was.
// The chain of || stops at the first refused box, which gives the user one message at a time.
bool RuxParametersTaskPrintScale::OnApply()
{
    PrintScaleValues values;
    // An empty box counts as 0; a text that is no whole number is refused before the limits are compared.
    if (!ReadMaximum(0, values.days) || !ReadMaximum(1, values.weeks) || !ReadMaximum(2, values.months))
        return false;
    values.scale = CheckedScale();
    // The error is the key of a message, empty when the limits are accepted. Days 10 with weeks 10
    // gives sPrintScaleError1, weeks 60 with months 60 gives sPrintScaleError2.
    if (const std::wstring error = PrintScaleError(values); !error.empty()) {
        MessageBoxW(nullptr, Translated(error.c_str()).c_str(), nullptr, MB_OK | MB_ICONERROR);
        return false;
    }
    if (chart_)
        WritePrintScale(*chart_, values);
    return true;
}

} // namespace rux::options
