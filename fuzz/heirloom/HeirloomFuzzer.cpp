// Bytes read as a version-1 document into the project model, as the import
// command reads a file: elements the reader refuses end the read with an error.
// As the command does, each read starts without a pending error: the error
// text of one input must not become part of the next one's.

#include "fuzz/adapter/FuzzDocument.h"

#include "addins/exchange/heirloom/OldDocumentReader.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/xml/SaxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSetting setting;
    SetErrorInfo(0, nullptr);
    rux::heirloom::OldDocumentReader handler(setting.Document());
    rux::xml::SaxReader reader;
    reader.SetContentHandler(&handler);
    reader.SetErrorHandler(&handler);
    if (FAILED(reader.ParseMemory({data, size})) && !handler.ReportedFatalError())
        handler.FatalError(reader.LastError());
    setting.Clear();
    return 0;
}
