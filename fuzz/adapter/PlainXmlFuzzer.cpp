// Bytes opened as a plain XML document, with the workbook and attachment
// files as base64 blocks in it.

#include "fuzz/adapter/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSetting setting;
    setting.OpenBytes({data, size}, "input.xml");
    setting.Clear();
    return 0;
}
