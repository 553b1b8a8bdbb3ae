#pragma once
// Makes tasks from the rows of an Excel workbook: the workbook shows in the
// dialog's own spreadsheet, the user says per column which task field it holds
// (the field list follows the active column), and OK makes one task per row
// and says how many.

#include "app/options/excelimport/ImportColumns.h"
#include "app/options/sheethost/HostedSpreadsheet.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/dialogs/Dialog.h"

#include <array>
#include <string>

namespace rux::excelimport {

class ImportTasksFromExcelDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5094;
    static constexpr int kFieldListId = 1153;
    static constexpr int kSpreadsheetId = 1039;

    ImportTasksFromExcelDialog(std::wstring workbook, IGanttChartControl* chart);
    ~ImportTasksFromExcelDialog() override;

    const ImportColumns& Columns() const { return columns_; }
    LONG CurrentColumn() const { return currentColumn_; }
    // The tasks the last OK made.
    LONG ImportedCount() const { return imported_; }
    const sheethost::SpreadsheetCalls& Sheet() const { return sheet_.Calls(); }

    // What a choice in the field list does, by the chosen entry's text.
    void ChooseField(const std::wstring& caption);
    // What leaving a cell does: the new column (or the left one when the new is -1) becomes current.
    void LeaveCell(LONG col, LONG newCol);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    void OnOK() override;
    void OnDestroy() override;

private:
    void OnSheetEvent(DISPID id, DISPPARAMS& arguments);
    void WriteHeaderRow();
    void FillFieldList();

    std::wstring workbook_;
    CComPtr<IGanttChartControl> chart_;
    sheethost::HostedSpreadsheet sheet_;
    ImportColumns columns_;
    std::array<std::wstring, kFieldCount> captions_;
    LONG currentColumn_ = 0;
    LONG imported_ = 0;
};

} // namespace rux::excelimport
