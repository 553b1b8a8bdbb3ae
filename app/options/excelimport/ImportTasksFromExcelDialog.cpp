/*
 * Shows a workbook in a hosted spreadsheet, lets the user tie columns to task fields, and turns
 * the rows into tasks. Sheet events and the field list meet in currentColumn_: leaving a cell
 * moves it and refills the list, and a choice in the list changes columns_ for that column and
 * rewrites the headings. OnOK then hands columns_ and a row reader over the sheet to TaskImporter.
 * Captions are looked up once in the constructor and serve the headings, the list and the search
 * from a chosen text back to its field.
 */
#include "app/options/excelimport/ImportTasksFromExcelDialog.h"

#include "app/options/excelimport/SheetRowSource.h"
#include "app/options/excelimport/TaskImporter.h"

#include "common/settings/Translator.h"
#include "platform/controls/CommonControls.h"
#include "platform/dialogs/ListControls.h"
#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/win/services/DialogServices.h"

#include <QWidget>

#include <string>

using rux::common::Translator;

namespace rux::excelimport {

namespace spread = sheethost::spread;

namespace {

dialogs::DialogTemplate ImportTasksTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = ImportTasksFromExcelDialog::kTemplateId;
    dialog.caption = L"diImportTasksFromExcel";
    dialog.width = 400;
    dialog.height = 250;
    dialog.resizable = true;
    dialog.controls = {StaticText(-1, L"diColumnField", {7, 9, 90, 8}),
                       ComboBox(ImportTasksFromExcelDialog::kFieldListId, {100, 7, 150, 120},
                                CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)};
    for (ControlTemplate& control :
         sheethost::HostedSpreadsheet::SheetWithButtons(ImportTasksFromExcelDialog::kSpreadsheetId, {7, 26, 386, 198}))
        dialog.controls.push_back(std::move(control));
    return dialog;
}

std::wstring Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

} // namespace

ImportTasksFromExcelDialog::ImportTasksFromExcelDialog(std::wstring workbook, IGanttChartControl* chart)
    : Dialog(ImportTasksTemplate()), workbook_(std::move(workbook)), chart_(chart)
{
    for (int field = 0; field < kFieldCount; ++field)
        captions_[static_cast<std::size_t>(field)] = Tr(ImportColumns::CaptionKeys()[static_cast<std::size_t>(field)]);
}

ImportTasksFromExcelDialog::~ImportTasksFromExcelDialog()
{
    // sheet_ is declared before columns_ and captions_, so left to itself it would be destroyed
    // after them, although its event handler uses both. Destroying the control here comes before
    // either goes.
    sheet_.Destroy();
}

bool ImportTasksFromExcelDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    sheet_.Create(Item(kSpreadsheetId), [this](DISPID id, DISPPARAMS& arguments) { OnSheetEvent(id, arguments); });
    const sheethost::SpreadsheetCalls& sheet = sheet_.Calls();
    // A file that fails the check is not loaded, but the dialog still opens with its headings and
    // list.
    if (sheet && sheethost::SpreadsheetCalls::AsLong(sheet.Call(spread::IsExcelFile, {workbook_.c_str()})) == 1)
        sheet.Call(spread::ExcelBookImport, {workbook_.c_str(), L""});
    // Set by hand so that the list matches the selected first cell without waiting for a LeaveCell
    // event.
    currentColumn_ = 1;
    sheet.Call(spread::SetSelection, {1, 1, 1, 1});
    WriteHeaderRow();
    FillFieldList();
    return result;
}

void ImportTasksFromExcelDialog::OnDestroy()
{
    sheet_.Destroy();
    Dialog::OnDestroy();
}

void ImportTasksFromExcelDialog::OnSheetEvent(DISPID id, DISPPARAMS& arguments)
{
    if (id == SpreadEvent::LeaveCell) {
        // Only the columns matter here: argument 0 is the one left, argument 2 the one entered.
        LeaveCell(sheethost::HostedSpreadsheet::EventArgument(arguments, 0),
                  sheethost::HostedSpreadsheet::EventArgument(arguments, 2));
    } else if (id == SpreadEvent::SheetChanged) {
        // Headings go to one sheet at a time, so a newly active sheet needs them written again.
        WriteHeaderRow();
    }
}

void ImportTasksFromExcelDialog::LeaveCell(LONG col, LONG newCol)
{
    currentColumn_ = newCol != -1 ? newCol : col;
    FillFieldList();
}

void ImportTasksFromExcelDialog::WriteHeaderRow()
{
    const sheethost::SpreadsheetCalls& sheet = sheet_.Calls();
    if (!sheet)
        return;
    // Addressing the active sheet comes first, so that the width read and the captions written
    // belong to the sheet on view.
    sheet.Put(spread::Sheet, sheet.Get(spread::ActiveSheet));
    const std::vector<std::wstring> row = columns_.HeaderRow(sheet.GetLong(spread::MaxCols), captions_);
    for (std::size_t col = 0; col < row.size(); ++col)
        sheet.SetCellText(static_cast<LONG>(col + 1), 0, row[col]);
}

void ImportTasksFromExcelDialog::FillFieldList()
{
    QWidget* list = Item(kFieldListId);
    dialogs::ResetContent(list);
    // Fields held by other columns are left out, so a list position is not a field number; that is
    // why ChooseField searches by text.
    const ImportColumns::Choices choices = columns_.ChoicesFor(currentColumn_);
    for (int field : choices.fields)
        dialogs::AddString(list, captions_[static_cast<std::size_t>(field)]);
    dialogs::SetCurrentIndex(list, static_cast<int>(choices.selected));
}

// The first field with that caption wins, and a text that matches none counts as NotImported,
// which frees the column's field.
void ImportTasksFromExcelDialog::ChooseField(const std::wstring& caption)
{
    int chosen = NotImported;
    for (int field = 0; field < kFieldCount; ++field) {
        if (captions_[static_cast<std::size_t>(field)] == caption) {
            chosen = field;
            break;
        }
    }
    columns_.Assign(currentColumn_, chosen);
    WriteHeaderRow();
}

bool ImportTasksFromExcelDialog::OnCommand(int id, WORD code)
{
    if (id == kFieldListId && code == CBN_SELCHANGE) {
        QWidget* list = Item(kFieldListId);
        ChooseField(dialogs::ItemText(list, dialogs::CurrentIndex(list)));
        return true;
    }
    return Dialog::OnCommand(id, code);
}

void ImportTasksFromExcelDialog::OnOK()
{
    imported_ = 0;
    const sheethost::SpreadsheetCalls& sheet = sheet_.Calls();
    // Without a column for the name nothing is imported and no message appears, yet the dialog
    // still closes.
    if (columns_.ColumnOf(NameField) != 0 && chart_ && sheet) {
        ImportTargets targets;
        chart_->get_TaskTree(&targets.tree);
        chart_->get_Resources(&targets.resources);
        chart_->QueryInterface(IParametersMap::iid, reinterpret_cast<void**>(&targets.parameters));
        // Days apply when the chart's unit cannot be read or lies outside hour to year.
        LONG unit = duDay;
        if (SUCCEEDED(chart_->get_DefaultDurationUnit(&unit)) && unit >= duHour && unit <= duYear)
            targets.defaultUnit = static_cast<RuxDurationUnit>(unit);
        RowWords words;
        words.units = {Tr(L"sUnitHour"), Tr(L"sUnitDay"), Tr(L"sUnitWeek"), Tr(L"sUnitMonth"), Tr(L"sUnitYear")};
        words.priority = Tr(L"sPriority");
        words.finishToFinish = Tr(L"FF");
        words.startToFinish = Tr(L"SF");
        words.startToStart = Tr(L"SS");
        TaskImporter importer(std::move(targets), std::move(words), Tr(L"sFlat"));
        SheetRowSource rows(sheet);
        // The task tree is drawn once at the end, not after each of the many edits.
        chart_->SetRedrawTree(VARIANT_FALSE);
        imported_ = importer.Import(rows, columns_);
        chart_->SetRedrawTree(VARIANT_TRUE);
        std::wstring message = Tr(L"sTasksReadFromExcel");
        // The first %d gives way to the count, so "%d tasks" becomes "12 tasks"; a text without it
        // is shown unchanged.
        if (const std::size_t at = message.find(L"%d"); at != std::wstring::npos)
            message.replace(at, 2, std::to_wstring(imported_));
        MessageBoxW(nullptr, message.c_str(), Tr(L"diImportTasksFromExcel").c_str(), MB_OK | MB_ICONINFORMATION);
    }
    Dialog::OnOK();
}

} // namespace rux::excelimport
