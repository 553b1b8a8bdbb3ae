#pragma once
// Loads one sheet of an Excel workbook into the document's active sheet: the
// dialog lists the workbook's sheets; OK loads the chosen one in place of the
// active sheet's cells and gives the sheet the chosen name. A file that is
// not a workbook is reported and the dialog ends at once.

#include "app/options/sheethost/SpreadsheetCalls.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::excelimport {

class ImportExcelSheetDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5017;
    static constexpr int kSheetListId = 1090;
    // The sheet names the listing has room for; a workbook with more offers its first ones.
    static constexpr LONG kListedSheets = 50;

    ImportExcelSheetDialog(std::wstring workbook, IGanttChartControl* chart);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    sheethost::SpreadsheetCalls DocumentSheet() const;
    // Moves the active sheet to the front, loads the chosen workbook sheet into it and moves it back.
    void LoadChosenSheet(const sheethost::SpreadsheetCalls& sheet, LONG index, const std::wstring& name);

    std::wstring workbook_;
    CComPtr<IGanttChartControl> chart_;
    short handle_ = 0;
};

} // namespace rux::excelimport
