// Bytes opened as a document package: a zip archive with Document.xml, the
// workbook and attachment entries. Whatever the bytes, the open ends with a
// result and the model stays usable.

#include "fuzz/adapter/FuzzDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSetting setting;
    setting.OpenBytes({data, size}, "input.rux3");
    setting.Clear();
    return 0;
}
