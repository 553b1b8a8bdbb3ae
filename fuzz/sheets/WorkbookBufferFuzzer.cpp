// Document bytes handed to the sheet collection as its workbook buffer: a
// buffer is loaded or refused, and what stays open is a consistent workbook.

#include "chart/sheets/grids/RuxGrids.h"
#include "platform/spread/control/SpreadControl.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

using rux::sheets::RuxGrids;
using rux::sheets::SpreadCalls;

namespace {

struct Sheets {
    Sheets()
    {
        // Settings go to a folder of the fuzzer's own.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rux-fuzz-registry";
        std::filesystem::create_directories(folder);
        setenv("RUX_REGISTRY_DIR", folder.c_str(), 1);
        spread = MakeComObject<rux::spread::SpreadControl>();
        grids = MakeComObject<RuxGrids>();
        const SpreadCalls calls(spread.p);
        calls.Put(386, CComVariant(2));
        calls.Put(381, CComVariant(short(2)));
        grids->SetHostSink(spread.p);
    }

    CComPtr<rux::spread::SpreadControl> spread;
    CComPtr<RuxGrids> grids;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Sheets sheets;
    CComBSTR buffer;
    buffer.Attach(SysAllocStringByteLen(reinterpret_cast<const char*>(data), static_cast<UINT>(size)));
    if (SUCCEEDED(sheets.grids->put_PlainGridBuffer(buffer))) {
        // Every page above the built-in two has its sheet, numbered as the spreadsheet counts them.
        LONG count = 0;
        sheets.grids->get_Count(&count);
        const LONG pages = SpreadCalls(sheets.spread.p).GetLong(381, 2);
        if (count != (pages > 2 ? pages : 2))
            std::abort();
        CComBSTR saved;
        sheets.grids->get_PlainGridBuffer(&saved);
    }
    return 0;
}
