/*
 * Lists the sheets of a workbook through the chart's spreadsheet control and loads the chosen one
 * over the active sheet. OnInitDialog checks the file, has the control fill in the names and keeps
 * the returned handle in handle_; OnOK leads to LoadChosenSheet, which passes that handle and the
 * list index back to the control. List positions must therefore match the positions in the
 * listing, and the listing must come before a load.
 */
#include "app/options/excelimport/ImportExcelSheetDialog.h"

#include "common/settings/Translator.h"
#include "platform/dialogs/ListControls.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/win/services/DialogServices.h"

#include <algorithm>

using rux::common::Translator;

namespace rux::excelimport {

namespace spread = sheethost::spread;

namespace {

dialogs::DialogTemplate ImportSheetTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = ImportExcelSheetDialog::kTemplateId;
    dialog.caption = L"diExcelPages";
    dialog.width = 186;
    dialog.height = 150;
    dialog.controls = {
        StaticText(-1, L"diepSelectPage", {7, 7, 172, 8}),
        ListBox(ImportExcelSheetDialog::kSheetListId, {7, 18, 172, 106}, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP),
        Button(IDOK, L"diOK", {75, 129, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"diCancel", {129, 129, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

std::wstring Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

void ReportImportError()
{
    MessageBoxW(nullptr, Tr(L"sErrorImportExcel").c_str(), L"Error", MB_OK | MB_ICONERROR);
}

} // namespace

ImportExcelSheetDialog::ImportExcelSheetDialog(std::wstring workbook, IGanttChartControl* chart)
    : Dialog(ImportSheetTemplate()), workbook_(std::move(workbook)), chart_(chart)
{
}

// With no chart the pointer stays null, and the callers test the result before using it.
sheethost::SpreadsheetCalls ImportExcelSheetDialog::DocumentSheet() const
{
    CComPtr<IDispatch> control;
    if (chart_)
        chart_->GetSpreadSheetControl(&control);
    return sheethost::SpreadsheetCalls(control);
}

bool ImportExcelSheetDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    const sheethost::SpreadsheetCalls sheet = DocumentSheet();
    if (!sheet)
        return result;
    if (sheethost::SpreadsheetCalls::AsLong(sheet.Call(spread::IsExcelFile, {workbook_.c_str()})) != 1) {
        ReportImportError();
        EndDialog(0);
        return result;
    }
    SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, kListedSheets);
    CComVariant array;
    array.vt = VT_ARRAY | VT_BSTR;
    // From here the variant owns the array and frees it, strings included, when it goes out of
    // scope.
    array.parray = names;
    CComVariant arrayRef; // the control fills the caller's array, so it goes by reference
    arrayRef.vt = VT_BYREF | VT_VARIANT;
    arrayRef.pvarVal = &array;
    CComVariant count(short(0));
    CComVariant handle(short(0));
    // Count and handle are results too, so the control writes through these references into the
    // locals above.
    CComVariant countRef;
    countRef.vt = VT_BYREF | VT_VARIANT;
    countRef.pvarVal = &count;
    CComVariant handleRef;
    handleRef.vt = VT_BYREF | VT_VARIANT;
    handleRef.pvarVal = &handle;
    CComVariant listed;
    sheet.Invoke(spread::ExcelSheetList, DISPATCH_METHOD, {workbook_.c_str(), arrayRef, countRef, L"", handleRef, true},
                 &listed);
    if (sheethost::SpreadsheetCalls::AsLong(listed) == 0) {
        EndDialog(0);
        return result;
    }
    handle_ = static_cast<short>(sheethost::SpreadsheetCalls::AsLong(handle));
    QWidget* list = Item(kSheetListId);
    dialogs::ResetContent(list);
    // The array has 50 elements, so a count of 60 is cut to 50 before indexing.
    const LONG shown = std::min(sheethost::SpreadsheetCalls::AsLong(count), kListedSheets);
    for (LONG i = 0; i < shown; ++i) {
        BSTR name = nullptr;
        if (SUCCEEDED(SafeArrayGetElement(array.parray, &i, &name)) && name != nullptr) {
            dialogs::AddString(list, name);
            // SafeArrayGetElement hands out a copy of the string, which the caller must free.
            SysFreeString(name);
        } else {
            // An unreadable name still takes an entry; skipping it would shift the later ones off
            // the index that ExcelSheetImport receives.
            dialogs::AddString(list, L"");
        }
    }
    TranslateDialog();
    return result;
}

void ImportExcelSheetDialog::OnOK()
{
    if (chart_)
        chart_->put_CurrentView(gcTasksView);
    const sheethost::SpreadsheetCalls sheet = DocumentSheet();
    // Without a spreadsheet the dialog stays open, as EndDialog is not reached.
    if (!sheet)
        return;
    QWidget* list = Item(kSheetListId);
    const int index = dialogs::CurrentIndex(list);
    const std::wstring name = index >= 0 ? dialogs::ItemText(list, index) : std::wstring();
    LoadChosenSheet(sheet, index, name);
    EndDialog(IDOK);
}

// With active 3, sheet 3 moves to position 1, is filled there, goes back with target 4 and is then
// addressed as 3 again.
void ImportExcelSheetDialog::LoadChosenSheet(const sheethost::SpreadsheetCalls& sheet, LONG index,
                                             const std::wstring& name)
{
    LONG list = 0;
    chart_->get_CurrentList(&list);
    const LONG active = sheet.GetLong(spread::ActiveSheet);
    // The active sheet's own name, which it keeps: the sheet addressed before may be another.
    sheet.Put(spread::Sheet, int(active));
    const CComVariant ownName = sheet.Get(spread::SheetName);
    // Grid events stay off until the sheet is back in place and named. No return lies in between,
    // so a new one would have to turn them on again.
    chart_->DisableGridEvents();

    sheet.Call(spread::MoveSheets, {int(active), 1, 1});
    sheet.Put(spread::Sheet, 1);
    if (sheethost::SpreadsheetCalls::AsLong(sheet.Call(spread::ExcelSheetImport, {short(handle_), int(index)})) == 0)
        ReportImportError();
    sheet.Put(spread::Protect, false);
    sheet.Put(spread::SheetName, name.c_str());
    sheet.Call(spread::MoveSheets, {1, 1, int(active + 1)});
    sheet.Put(spread::Sheet, int(active));
    // Replaces the chosen name put in at the front, so the sheet ends with the name it had.
    sheet.Put(spread::SheetName, ownName);

    CComPtr<IGanttChartGrid> grid;
    chart_->get_GanttChartGrid(&grid);
    chart_->EnableGridEvents();
    chart_->RefreshSheetNames();
    if (grid)
        grid->ClearPages();
    sheet.Put(spread::ToolBarStyle, false);
    sheet.Put(spread::EditMode, false);
    // The task view, as the pages' set-up shows it; the set-up itself would cut the workbook
    // back to the two built-in pages and so lose every user sheet, the loaded one too.
    chart_->put_CurrentView(gcTasksView);
    // Puts back the list that was current on entry, after the view is set.
    chart_->put_CurrentList(list);
}

} // namespace rux::excelimport
