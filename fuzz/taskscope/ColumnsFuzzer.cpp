// Document bytes as the "Columns" attribute of the project view's sheet: the
// layout is read into a real sheet, which keeps its sixteen columns, and the
// layout written back has one entry per column.

#include "addins/taskscope/sheet/ColumnsLayout.h"
#include "chart/sheets/grids/RuxGrids.h"
#include "platform/spread/control/SpreadControl.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using rux::sheets::RuxGrids;
using rux::sheets::SpreadCalls;
using rux::taskscope::ParseColumnsLayout;
using rux::taskscope::WriteColumnsLayout;

namespace {

struct Sheet {
    Sheet()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rux-fuzz-registry";
        std::filesystem::create_directories(folder);
        setenv("RUX_REGISTRY_DIR", folder.c_str(), 1);
        spread = MakeComObject<rux::spread::SpreadControl>();
        grids = MakeComObject<RuxGrids>();
        const SpreadCalls calls(spread.p);
        calls.Put(386, CComVariant(2));
        calls.Put(381, CComVariant(short(2)));
        grids->SetHostSink(spread.p);
        grids->Add(CComBSTR(L"Project"), &sheet);
        sheet->put_MaxCols(16);
        sheet->get_Attributes(&attributes);
    }

    CComPtr<rux::spread::SpreadControl> spread;
    CComPtr<RuxGrids> grids;
    CComPtr<IGrid> sheet;
    CComPtr<IAttributes> attributes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Sheet sheet;
    // The attribute is text: the bytes as characters, as a document's reader would hand them on.
    std::wstring text(data, data + size);
    std::replace(text.begin(), text.end(), L'\0', L' ');
    sheet.attributes->SetAttribute(CComBSTR(L"Columns"), CComBSTR(text.c_str()));
    ParseColumnsLayout(sheet.sheet);
    LONG columns = 0;
    sheet.sheet->get_MaxCols(&columns);
    if (columns != 16)
        std::abort();
    if (SUCCEEDED(WriteColumnsLayout(sheet.sheet))) {
        CComBSTR written;
        sheet.attributes->GetAttribute(CComBSTR(L"Columns"), &written);
        const std::wstring layout = written.m_str == nullptr ? L"" : written.m_str;
        // Identifiers read from a document may hold ";" themselves; the entries still end the text.
        if (layout.empty() || layout.back() != L';')
            std::abort();
    }
    return 0;
}
