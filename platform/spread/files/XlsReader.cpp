// Reading the older binary .xls workbooks: the system's library runs in a child
// process, never in this one, and its reply is read here.

#include "platform/spread/files/ExcelExchange.h"
#include "platform/spread/files/XlsReply.h"

namespace rux::spread {

bool ReadXls(const std::filesystem::path& file, ExcelImportSession* session, std::wstring* error)
{
    std::vector<std::uint8_t> reply;
    if (!RunXlsReader(file, &reply, error))
        return false;
    ExcelImportSession read;
    if (!ReadXlsReply(reply, &read, error))
        return false;
    read.path = file;
    *session = std::move(read);
    return true;
}

} // namespace rux::spread
