// The parameter file, read into a control with its spreadsheet, pane, maps and fields.
#include "fuzz/sheetfiles/FuzzInput.h"

#include "chart/sheets/files/ParametersStore.h"
#include "chart/sheets/files/tests/ParamsControlDouble.h"

using rux::sheets::ParametersStore;
using rux::sheets::ParamsControlDouble;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = WriteFuzzInput(data, size);
    CComPtr<ParamsControlDouble> control(new ParamsControlDouble);
    ParametersStore(*control).LoadFrom(file);
    return 0;
}
