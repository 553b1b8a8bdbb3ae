// The formula parser and evaluator with custom names. The input's lines are
// "NAME=definition" lines and then one formula; the formula is set on a cell
// among a few values, evaluated, moved by inserted and deleted lines, and
// evaluated again.

#include "fuzz/spread/FuzzSupport.h"

#include "platform/spread/workbook/Workbook.h"

using namespace rux::spread;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring text = fuzzing::WideFromBytes(data, size);
    Workbook workbook;
    workbook.SetSheetCount(2);
    workbook.SheetAt(1).SetName(L"Other");
    for (std::int32_t row = 1; row <= 3; ++row) {
        workbook.SetCellValue(0, 1, row, CellValue::FromNumber(row * 1.5));
        workbook.SetCellText(0, 2, row, row == 2 ? L"text" : L"12", nullptr);
        workbook.SetCellValue(1, 1, row, CellValue::FromNumber(-row));
    }
    std::wstring error;
    std::size_t start = 0;
    for (std::size_t end = text.find(L'\n'); end != std::wstring::npos; end = text.find(L'\n', start)) {
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        std::size_t equals = line.find(L'=');
        if (equals != std::wstring::npos)
            workbook.SetCustomName(line.substr(0, equals), line.substr(equals + 1), &error);
    }
    std::wstring formula = text.substr(start);
    if (!workbook.SetCellFormula(0, 4, 4, formula, &error)) {
        fuzzing::Require(!error.empty() && workbook.SheetAt(0).Find(4, 4) == nullptr);
        return 0;
    }
    workbook.SetCellFormula(0, 5, 5, L"D4*2", &error);
    workbook.TextAt(0, 4, 4);
    workbook.SetCellValue(0, 1, 2, CellValue::FromNumber(1e308));
    workbook.TextAt(0, 5, 5);
    workbook.InsertRows(0, 2, 3);
    workbook.DeleteCols(0, 1, 1);
    workbook.RecalcAll();
    workbook.TextAt(0, 3, 7);
    return 0;
}
