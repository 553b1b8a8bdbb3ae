/*
 * Gives each test its own chart control in a popup window, with the evaluator, the value types and
 * the cell editor laid over its one sheet. The modules and the window class are registered once
 * and shared by the tests. Type and Recalculate go through the editor, which keeps the list of
 * formula cells up to date, while PutNumber and PutText write to the sheet directly. Those two,
 * and the readers of note, formula and type, leave the sheet's current cell on the one they were
 * given.
 */
#include "addins/sheets/formulas/tests/FormulaSheetFixture.h"

#include "addins/sheets/formulas/ScriptHost.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::formulas::tests {

void FormulaSheetFixture::SetUpTestSuite()
{
    // The static runs the registration once per process and keeps the result; the first module
    // that fails ends the loop.
    static const HRESULT registered = [] {
        for (const char* module : {"libruxspread.so", "RuxGanttChartControl.so", "libruxscript.so"})
            if (const HRESULT hr = rux::win::testing::RegisterBuiltModule(module); FAILED(hr))
                return hr;
        return S_OK;
    }();
    ASSERT_EQ(registered, S_OK);
}

void FormulaSheetFixture::SetUp()
{
    // A class name can be registered only once in a process, so a second RegisterClassW for the
    // next test would fail.
    static const bool windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = DefWindowProcW;
        description.lpszClassName = L"RuxSheetFormulas.Frame";
        return RegisterClassW(&description) != 0;
    }();
    ASSERT_TRUE(windowClass);
    frame = CreateWindowExW(0, L"RuxSheetFormulas.Frame", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                            nullptr);
    HWND host = nullptr;
    ASSERT_EQ(ControlHost::Create(frame, RECT{0, 0, 800, 600}, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                  IGanttChartControl::iid, reinterpret_cast<void**>(&control), &host),
              S_OK);
    ASSERT_EQ(control->get_Grids(&sheets), S_OK);
    ASSERT_EQ(sheets->Add(CComBSTR(L"Sheet"), &sheet), S_OK);
    ASSERT_EQ(control->QueryInterface(ICustomNamesMap::iid, reinterpret_cast<void**>(&names)), S_OK);
    sheet->put_Active(VARIANT_TRUE);
    sheet->put_Col(-1);
    sheet->put_Row(-1);
    sheet->put_AllowUserFormulas(VARIANT_TRUE);
    sheet->put_AutoCalc(VARIANT_TRUE);
    ASSERT_EQ(CreateScriptHost(frame, &script), S_OK);
    evaluator = std::make_unique<FormulaEvaluator>(script, sheets, names);
    types = std::make_unique<EnteredValueTypes>(EnteredValueLocale{});
    editor = std::make_unique<FormulaCellEditor>(*evaluator, *types);
}

void FormulaSheetFixture::TearDown()
{
    // Goes in the reverse order of SetUp: the editor before the objects it was built from, and the
    // control's references before its window.
    editor.reset();
    types.reset();
    evaluator.reset();
    script.Release();
    names.Release();
    sheet.Release();
    sheets.Release();
    control.Release();
    // TearDown also runs when an assertion ended SetUp early, so the window may not exist yet.
    if (frame != nullptr)
        DestroyWindow(frame);
}

void FormulaSheetFixture::PutNumber(LONG column, LONG row, double value)
{
    // The cell type goes to the current cell, while SetFloat names its own; without these two
    // calls the type would land elsewhere.
    sheet->put_Col(column);
    sheet->put_Row(row);
    sheet->put_CellType(CellTypeNumber);
    sheet->SetFloat(column, row, value);
}

void FormulaSheetFixture::PutText(LONG column, LONG row, const std::wstring& text)
{
    sheet->put_Col(column);
    sheet->put_Row(row);
    sheet->put_CellType(CellTypeEdit);
    sheet->SetText(column, row, CComVariant(text.c_str()));
}

void FormulaSheetFixture::Type(LONG column, LONG row, const std::wstring& text)
{
    editor->EnterEditMode(sheet, column, row);
    sheet->SetText(column, row, CComVariant(text.c_str()));
    editor->LeaveEditMode(sheet, column, row, cells);
}

void FormulaSheetFixture::Recalculate()
{
    // Works on a copy, because leaving a cell changes the list: adding a listed cell again moves
    // it to the end.
    const std::vector<FormulaCell> listed = cells.Cells();
    for (const FormulaCell& cell : listed) {
        editor->EnterEditMode(sheet, cell.column, cell.row);
        editor->LeaveEditMode(sheet, cell.column, cell.row, cells);
    }
}

std::wstring FormulaSheetFixture::TextOf(LONG column, LONG row) const
{
    CComVariant text;
    sheet->GetText(column, row, &text);
    // Anything but a string, such as an empty variant, reads as "".
    return text.vt == VT_BSTR && text.bstrVal != nullptr ? text.bstrVal : L"";
}

// Moves the current cell although it is const, as only the pointer is constant here. A test that
// relies on the current cell must set it again afterwards.
std::wstring FormulaSheetFixture::NoteOf(LONG column, LONG row) const
{
    sheet->put_Col(column);
    sheet->put_Row(row);
    CComBSTR note;
    sheet->get_CellNote(&note);
    return note.m_str != nullptr ? note.m_str : L"";
}

std::wstring FormulaSheetFixture::FormulaOf(LONG column, LONG row) const
{
    sheet->put_Col(column);
    sheet->put_Row(row);
    CComBSTR formula;
    sheet->get_Formula(&formula);
    return formula.m_str != nullptr ? formula.m_str : L"";
}

CellTypeConstants FormulaSheetFixture::TypeOf(LONG column, LONG row) const
{
    sheet->put_Col(column);
    sheet->put_Row(row);
    CellTypeConstants type = CellTypeEdit;
    sheet->get_CellType(&type);
    return type;
}

} // namespace rux::formulas::tests
