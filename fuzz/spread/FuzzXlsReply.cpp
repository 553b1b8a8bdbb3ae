// The reply of the .xls reader child: a reply either reads (and its sheets are
// put into a workbook) or is refused leaving the session as it was.

#include "fuzz/spread/FuzzSupport.h"

#include "platform/spread/files/ExcelExchange.h"
#include "platform/spread/files/XlsReply.h"

using namespace rux::spread;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ExcelImportSession session;
    session.sheets.push_back(ImportedSheet{L"kept", {}});
    std::wstring error;
    if (!ReadXlsReply(std::span(data, size), &session, &error)) {
        fuzzing::Require(!error.empty() && session.sheets.size() == 1 && session.sheets[0].name == L"kept");
        return 0;
    }
    Workbook workbook;
    for (std::size_t sheet = 0; sheet < session.sheets.size() && sheet < 4; ++sheet) {
        if (sheet > 0)
            workbook.InsertSheets(static_cast<int>(sheet), 1);
        PutImportedSheet(workbook, static_cast<int>(sheet), session.sheets[sheet]);
        for (const ImportedCell& cell : session.sheets[sheet].cells)
            workbook.TextAt(static_cast<int>(sheet), cell.col, cell.row);
    }
    return 0;
}
