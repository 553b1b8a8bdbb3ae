// Calendar files: importing into a collection and reading the stored name.
#include "fuzz/sheetfiles/FuzzInput.h"

#include "chart/model/calendars/RuxCalendars.h"
#include "chart/sheets/files/CalendarFiles.h"

using rux::model::RuxCalendars;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The importer and the name reader below get the same file, so each input exercises both.
    const CComBSTR file(WriteFuzzInput(data, size).wstring());
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComBSTR error, name;
    rux::sheets::ImportCalendarXml(CComBSTR(L"Fuzz"), file, &error, calendars);
    // Frees any message from the import before the same variable is handed out as an output again.
    error.Empty();
    rux::sheets::ReadCalendarNameXml(file, &error, &name);
    return 0;
}
