// The formula steps over a sheet of the real chart control:
//   evaluate     one evaluation of a 20-token formula over cell references (median of 200)
//   type_values  1,000 typed texts (dates, numbers, amounts, texts) typed into cells
// Neither depends on the project's size; both are printed at each size for the table.

#include "addins/sheets/formulas/EnteredValueTypes.h"
#include "addins/sheets/formulas/FormulaEvaluator.h"
#include "addins/sheets/formulas/ScriptHost.h"
#include "bench/sheetaddins/SheetAddinsBench.h"
#include "bench/support/BenchTiming.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/WindowApi.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using rux::formulas::CreateScriptHost;
using rux::formulas::EnteredValueLocale;
using rux::formulas::EnteredValueTypes;
using rux::formulas::FormulaEvaluator;

namespace {

struct Sheet {
    HWND frame = nullptr;
    CComPtr<IGanttChartControl> control;
    CComPtr<IGrids> sheets;
    CComPtr<IGrid> sheet;
    CComPtr<ICustomNamesMap> names;
};

void Open(Sheet& s)
{
    s.frame = CreateWindowExW(0, L"RuxSheetAddinsBench.Frame", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                              nullptr);
    HWND host = nullptr;
    if (FAILED(ControlHost::Create(s.frame, RECT{0, 0, 800, 600}, WS_CHILD | WS_VISIBLE, 0, 1,
                                   L"RuxGanttChart2.Control", IGanttChartControl::iid,
                                   reinterpret_cast<void**>(&s.control), &host)) ||
        FAILED(s.control->get_Grids(&s.sheets)) || FAILED(s.sheets->Add(CComBSTR(L"Formulas"), &s.sheet))) {
        std::fprintf(stderr, "sheet_addins_bench: the chart control's sheet could not be made\n");
        std::exit(1);
    }
    s.control->QueryInterface(ICustomNamesMap::iid, reinterpret_cast<void**>(&s.names));
    s.sheet->put_Active(VARIANT_TRUE); // cell references name cells of the active sheet
    s.sheet->put_MaxRows(1100);
}

void Close(Sheet& s)
{
    s.names.Release();
    s.sheet.Release();
    s.sheets.Release();
    s.control.Release();
    DestroyWindow(s.frame);
}

void Evaluate(Sheet& s, long size)
{
    CComPtr<IScriptControl> script;
    if (FAILED(CreateScriptHost(s.frame, &script)))
        std::exit(1);
    // Ten number cells A1..A10, and a formula of 20 tokens naming them.
    for (LONG row = 1; row <= 10; ++row) {
        s.sheet->put_Col(1);
        s.sheet->put_Row(row);
        s.sheet->put_CellType(CellTypeNumber);
        s.sheet->SetFloat(1, row, row * 1.5);
    }
    const std::wstring formula = L"A1+A2*A3-A4/A5+A6*A7-A8+A9*A10+2-3*4+5-6+7*8-9+10+11";
    const FormulaEvaluator evaluator(script, s.sheets, s.names);
    if (evaluator.EvaluateFormula(formula).empty())
        std::fprintf(stderr, "sheet_addins_bench: the formula gave no value\n");
    const double median = MedianMilliseconds(200, [&](int) { evaluator.EvaluateFormula(formula); });
    PrintStep("evaluate", size, median, 4);
}

void TypeValues(Sheet& s, long size)
{
    const wchar_t* const samples[] = {L"3/5/2007", L"12.50", L"$7.25", L"42", L"text", L"25%", L"2/30/2007", L"-12"};
    std::vector<std::wstring> texts;
    for (int i = 0; i < 1000; ++i)
        texts.push_back(samples[i % std::size(samples)]);
    const EnteredValueTypes types{EnteredValueLocale{}};
    TimeStep("type_values", size, 2, [&] {
        for (LONG i = 0; i < LONG(texts.size()); ++i) {
            s.sheet->put_Col(2 + i % 5);
            s.sheet->put_Row(1 + i / 5);
            types.TypeEnteredValue(s.sheet, texts[std::size_t(i)]);
        }
    });
}

} // namespace

void RunFormulaBench(long size)
{
    Sheet sheet;
    Open(sheet);
    Evaluate(sheet, size);
    TypeValues(sheet, size);
    Close(sheet);
}
