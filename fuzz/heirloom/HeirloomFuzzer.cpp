// Bytes read as a version-1 document into the project model, as the import
// command reads a file: elements the reader refuses end the read with an error.

#include "fuzz/adapter/FuzzDocument.h"

#include "addins/exchange/heirloom/OldDocumentReader.h"
#include "platform/xml/SaxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSetting setting;
    rux::heirloom::OldDocumentReader handler(setting.Document());
    rux::xml::SaxReader reader;
    reader.SetContentHandler(&handler);
    reader.SetErrorHandler(&handler);
    if (FAILED(reader.ParseMemory({data, size})) && !handler.ReportedFatalError())
        handler.FatalError(reader.LastError());
    setting.Clear();
    return 0;
}
