// The whole workbook in and out of documents. The spreadsheet hands its saved
// bytes over directly; it loads only files, so the bytes loaded pass through a
// temporary file of this process's own, made afresh for each load and removed
// after it.

#include "chart/sheets/grids/RuxGrids.h"

#include "common/settings/TraceLog.h"
#include "common/text/Base64.h"
#include "platform/files/ScratchFile.h"

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

using rux::common::Base64Decode;
using rux::common::Base64Encode;
using rux::common::WriteLogLine;

namespace rux::sheets {

namespace {

bool WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

// The pages the project view fills: it clears and fills its page whenever it takes it up, so the document
// keeps only the page itself, not the cells shown on it.
std::vector<SHORT> PagesFilledByTheirOwners(const std::vector<CComPtr<RuxGrid>>& sheets)
{
    std::vector<SHORT> pages;
    for (const CComPtr<RuxGrid>& sheet : sheets) {
        RuxGanttChartView view = gcAddedView;
        if (sheet != nullptr && SUCCEEDED(sheet->get_GanttChartView(&view)) && view == gcTaskscope)
            pages.push_back(static_cast<SHORT>(sheet->SheetNumber()));
    }
    return pages;
}

} // namespace

HRESULT RuxGrids::SaveWorkbook(CComBSTR& bytes)
{
    // The workbook travels as one package entry, straight from the spreadsheet.
    CComPtr<ISpreadSheetPages> pages;
    if (spreadsheet_ == nullptr ||
        FAILED(spreadsheet_->QueryInterface(ISpreadSheetPages::iid, reinterpret_cast<void**>(&pages))) || !pages)
        return E_FAIL;
    bytes.Empty();
    EXCEPINFO exception{};
    const std::vector<SHORT> withoutContent = PagesFilledByTheirOwners(sheets_);
    const HRESULT hr =
        pages->SaveWorkbookBytes(withoutContent.data(), static_cast<LONG>(withoutContent.size()), &bytes, &exception);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    Calls().Put(97, CComVariant(false));
    if (FAILED(hr))
        return hr;
    if (bytes.m_str == nullptr || SysStringByteLen(bytes) == 0) {
        WriteLogLine(L"RuxGrids: the spreadsheet saved no workbook");
        return E_FAIL;
    }
    return S_OK;
}

HRESULT RuxGrids::LoadWorkbook(std::span<const std::uint8_t> bytes)
{
    const SpreadCalls calls = Calls();
    const files::ScratchFile file("rux-workbook");
    if (file.Path().empty() || !WriteAll(file.Path(), bytes))
        return E_FAIL;
    const std::wstring path = file.Path().wstring();
    // Loading raises no events in the sheets.
    const bool wasConnected = EventsConnected();
    UnadviseGridEvents();
    CComVariant loaded;
    HRESULT hr = calls.Call(256, {CComVariant(path.c_str())}, &loaded);
    if (wasConnected)
        ConnectEvents();
    calls.Put(97, CComVariant(false));
    if (FAILED(hr))
        return hr;
    // A workbook the spreadsheet refused leaves its pages as they were; so do the sheets.
    if (VariantAsLong(loaded, 0) == 0)
        return RUX_E_BAD_DOCUMENT;
    chartGrid_.ClearPages();
    ReleasePageObjects();
    FireControl(27);
    const LONG pages = calls.GetLong(381, 2);
    for (LONG page = 3; page <= pages; ++page) {
        CComPtr<RuxGrid> sheet = MakeSheet(page);
        if (sheet == nullptr)
            return E_OUTOFMEMORY;
        sheets_.push_back(sheet);
    }
    return S_OK;
}

HRESULT RuxGrids::get_PlainGridBuffer(BSTR* buffer)
{
    const SpreadCalls calls = Calls();
    const SHORT working = calls.WorkingSheet();
    CComBSTR bytes;
    HRESULT hr = SaveWorkbook(bytes);
    calls.SetWorkingSheet(working);
    if (FAILED(hr) || buffer == nullptr)
        return hr;
    *buffer = bytes.Detach();
    return S_OK;
}

HRESULT RuxGrids::put_PlainGridBuffer(BSTR buffer)
{
    const UINT length = SysStringByteLen(buffer);
    if (length == 0)
        return E_INVALIDARG;
    const auto* first = reinterpret_cast<const std::uint8_t*>(buffer);
    return LoadWorkbook(std::span(first, length));
}

HRESULT RuxGrids::get_GridBuffer(BSTR* buffer)
{
    CComBSTR bytes;
    const HRESULT hr = get_PlainGridBuffer(&bytes);
    if (FAILED(hr) || buffer == nullptr)
        return hr;
    std::wstring text;
    Base64Encode(reinterpret_cast<const BYTE*>(bytes.m_str), static_cast<int>(SysStringByteLen(bytes)), text);
    *buffer = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *buffer != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT RuxGrids::put_GridBuffer(BSTR buffer)
{
    std::vector<BYTE> bytes;
    const std::wstring_view text(buffer != nullptr ? buffer : L"", buffer != nullptr ? SysStringLen(buffer) : 0);
    if (text.empty() || !Base64Decode(text, bytes) || bytes.empty())
        return E_INVALIDARG;
    return LoadWorkbook(bytes);
}

} // namespace rux::sheets
