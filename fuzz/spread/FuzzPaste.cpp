// Pasted text: tab- and line-separated items pasted at a cell chosen by the first
// two bytes, onto columns of each cell type; a paste either lands or is refused.

#include "fuzz/spread/FuzzSupport.h"

#include "platform/base/TextEncoding.h"
#include "platform/spread/control/SpreadControl.h"

using namespace rux::spread;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    CComPtr<SpreadControl> control = MakeComObject<SpreadControl>();
    Workbook& book = control->Book();
    for (std::int32_t col = 1; col <= kLastCellType + 1; ++col) {
        CellStyle style;
        style.cellType = col - 1;
        style.decimalPlaces = col - 1;
        book.SheetAt(0).Column(col).style = book.Styles().Intern(style);
        book.SheetAt(0).Column(col).hasStyle = true;
    }
    SheetView& view = book.SheetAt(0).View();
    view.activeCol = data[0] % 16;
    view.activeRow = data[1] % 16;
    std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    std::wstring text = rux::WideFromUtf8(bytes).value_or(fuzzing::WideFromBytes(data + 2, size - 2));
    std::wstring error;
    control->Interaction().Paste(text, &error);
    std::int32_t lastCol = 0;
    std::int32_t lastRow = 0;
    book.SheetAt(0).UsedExtent(&lastCol, &lastRow);
    for (std::int32_t row = 0; row <= lastRow; ++row)
        for (std::int32_t col = 0; col <= lastCol; ++col)
            book.TextAt(0, col, row);
    return 0;
}
