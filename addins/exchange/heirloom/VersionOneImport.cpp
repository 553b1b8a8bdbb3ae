#include "addins/exchange/heirloom/VersionOneImport.h"

#include "addins/exchange/heirloom/HeirloomStrings.h"
#include "addins/exchange/heirloom/OldDocumentReader.h"

#include "common/files/DocumentBounds.h"
#include "common/files/LoadProgress.h"
#include "common/files/ReadableFile.h"
#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/xml/SaxReader.h"

#include <cwchar>
#include <fstream>
#include <iterator>
#include <vector>

namespace rux::heirloom {

namespace {

// How much of the file tells how many tasks it holds.
constexpr std::size_t kHeadBytes = std::size_t(4) << 20;

std::vector<std::uint8_t> ReadHead(const std::filesystem::path& file)
{
    std::vector<std::uint8_t> head(kHeadBytes);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(in ? head.size() : std::size_t(in.gcount()));
    return head;
}

HRESULT RefuseLargeDocument()
{
    wchar_t text[200];
    std::swprintf(text, std::size(text), HeirloomString(sDocumentTooLarge).c_str(),
                  static_cast<unsigned long long>(rux::common::kMaxDocumentBytes >> 20));
    const std::wstring message = HeirloomString(sLoadFailed) + L"\n" + text;
    return ReportError(E_FAIL, kErrorSource, message.c_str(), _IDTExtensibility2::iid);
}

} // namespace

HRESULT ImportVersionOneFile(IDocumentData* document, const std::filesystem::path& file, BSTR undoCaption)
{
    if (document == nullptr || rux::common::FileReadError(file) != 0)
        return E_FAIL;
    SetErrorInfo(0, nullptr);
    // The bounds every document keeps: a larger file is refused before it is read.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > rux::common::kMaxDocumentBytes)
        return error ? E_FAIL : RefuseLargeDocument();
    OldDocumentReader handler(document);
    rux::xml::SaxReader reader;
    reader.SetContentHandler(&handler);
    reader.SetErrorHandler(&handler);
    // The tree is laid out once, after the last task, not after every one.
    document->SetRedraw(VARIANT_FALSE);
    document->BeginTransaction(undoCaption);
    HRESULT hr = S_OK;
    {
        // A large file's tasks are counted on the host's progress window, which
        // keeps the program answering and may stop the read.
        rux::common::LoadProgress progress(document, ReadHead(file), size);
        handler.SetProgress(&progress);
        hr = reader.ParseFile(file);
        handler.SetProgress(nullptr);
    }
    // An element the reader refused ends the parse as a fatal error does, reported where it stood;
    // a read the user stopped is no error. What was read stays, as one undo step.
    if (FAILED(hr) && hr != E_ABORT && !handler.ReportedFatalError())
        handler.FatalError(reader.LastError());
    document->EndTransaction();
    document->SetRedraw(VARIANT_TRUE);
    document->AdjustTimeRange();
    return hr;
}

} // namespace rux::heirloom
