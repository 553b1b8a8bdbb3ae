#include "addins/exchange/heirloom/VersionOneImport.h"

#include "addins/exchange/heirloom/OldDocumentReader.h"

#include "common/files/ReadableFile.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/xml/SaxReader.h"

namespace rux::heirloom {

HRESULT ImportVersionOneFile(IDocumentData* document, const std::filesystem::path& file, BSTR undoCaption)
{
    if (document == nullptr || rux::common::FileReadError(file) != 0)
        return E_FAIL;
    SetErrorInfo(0, nullptr);
    OldDocumentReader handler(document);
    rux::xml::SaxReader reader;
    reader.SetContentHandler(&handler);
    reader.SetErrorHandler(&handler);
    // The tree is laid out once, after the last task, not after every one.
    document->SetRedraw(VARIANT_FALSE);
    document->BeginTransaction(undoCaption);
    const HRESULT hr = reader.ParseFile(file);
    // An element the reader refused ends the parse as a fatal error does, reported where it stood.
    if (FAILED(hr) && !handler.ReportedFatalError())
        handler.FatalError(reader.LastError());
    document->EndTransaction();
    document->SetRedraw(VARIANT_TRUE);
    document->AdjustTimeRange();
    return hr;
}

} // namespace rux::heirloom
