#pragma once
// The first page of the parameters sheet: working time per day, week and
// month, the default date format, duration unit and currency, whether
// resource costs show, and the program's autosave interval. Its apply runs
// the whole sheet's apply step; a value out of range stops it with the range
// message and the focus on the field. The hours and days-in-week boxes show
// an out-of-range number in dark red as it is typed.

#include "app/options/parameters/WorkingTime.h"
#include "app/options/sheetcontext/ParametersSheetContext.h"

#include "platform/dialogs/PropertyPage.h"

#include <string>

namespace rux::options {

class IParametersSheetHost;
class ParametersSheet;

class RuxParametersMainSheet : public dialogs::PropertyPage {
public:
    static constexpr int kTemplateId = 5009;
    static constexpr int kDateFormatId = 1054;
    static constexpr int kHoursInDayId = 1015;
    static constexpr int kDaysInWeekId = 1125;
    static constexpr int kDaysInMonthId = 1127;
    static constexpr int kCurrencyId = 1084;
    static constexpr int kDurationUnitId = 1052;
    static constexpr int kResourceCostId = 1121;
    static constexpr int kAutoSaveId = 1159;
    static constexpr int kAutoSaveMinutesId = 1160;
    static constexpr int kAutoSaveSpinId = 1163;
    static constexpr int kMaxAutoSaveMinutes = 60;
    // The text colour of a number out of its range.
    static constexpr COLORREF kOutOfRangeColor = 0x000096; // RGB(150, 0, 0)

    RuxParametersMainSheet(ParametersSheetContext& context, IParametersSheetHost& host);
    void SetSheet(ParametersSheet* sheet) { sheet_ = sheet; }

    // What the sheet's apply step writes.
    LONG dateFormat = 0;
    LONG durationUnit = 0;
    std::wstring currency;
    VARIANT_BOOL showResourceCost = VARIANT_FALSE;
    WorkingTime workingTime;
    int autoSaveMinutes = 0;
    int autoSaveOn = 0;

    bool OnApply() override;
    // Cancel: the sheet still takes in what the calendar and pool pages did.
    void OnReset() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    bool OnCommand(int id, WORD code) override;
    std::optional<dialogs::ControlColors> OnCtlColor(UINT message, int id) override;

private:
    void FillLists();
    void ReadChartValues();
    void EnableAutoSaveMinutes();

    ParametersSheetContext& context_;
    IParametersSheetHost& host_;
    ParametersSheet* sheet_ = nullptr;
};

} // namespace rux::options
