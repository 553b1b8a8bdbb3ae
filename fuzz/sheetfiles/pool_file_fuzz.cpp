// Resource-pool files: loaded into a model with resources, calendars and a pool.
#include "fuzz/sheetfiles/FuzzInput.h"

#include "chart/sheets/files/tests/FilesControlDouble.h"

using rux::sheets::FilesControlDouble;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CComBSTR file(WriteFuzzInput(data, size).wstring());
    CComPtr<FilesControlDouble> control(new FilesControlDouble);
    // A document the pool knows, so that employments are read.
    control->pool->SetFileNameByGuid(CComBSTR(L"{A}"), file);
    control->pool->MergeResourcesPool(file);
    control->pool->LoadResourcesPool(file);
    return 0;
}
