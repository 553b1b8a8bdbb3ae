#include "adapters/xml/DocumentFile.h"

#include "adapters/xml/DocumentForm.h"
#include "adapters/xml/DocumentReader.h"
#include "adapters/xml/DocumentSource.h"
#include "adapters/xml/DocumentWriter.h"
#include "adapters/xml/ReadBounds.h"
#include "adapters/xml/XmlAdapterStrings.h"

#include "common/files/ReadableFile.h"
#include "common/files/UndoRecordingPause.h"
#include "common/files/WidePath.h"
#include "platform/base/WinHandles.h"
#include "platform/files/AtomicFile.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

#include <cerrno>
#include <new>
#include <span>
#include <vector>

using rux::common::FileReadError;
using rux::common::PathFromWide;
using rux::common::UndoRecordingPause;

namespace rux::xmladapter {

namespace {

namespace fs = std::filesystem;

DocumentFileResult Failure(HRESULT result, unsigned textId)
{
    return {result, textId == 0 ? std::wstring() : AdapterString(textId), true, 0, {}};
}

// A failure that names the file and, when the system gave one, the cause
// (errno of the failing call); without a cause the fallback text stands.
DocumentFileResult FileFailure(unsigned textId, const std::wstring& file, int error, unsigned fallbackId)
{
    if (error == 0)
        return Failure(E_FAIL, fallbackId);
    return {E_FAIL, FileFailureText(textId, file, FileErrorCause(error)), true, 0, {}};
}

DocumentFileResult DamagedPackage(const std::wstring& file, unsigned causeId, std::string_view part = {})
{
    std::wstring cause = AdapterString(causeId);
    if (const std::size_t at = cause.find(L"%f"); at != std::wstring::npos)
        cause.replace(at, 2, std::wstring(part.begin(), part.end()));
    return {E_FAIL, FileFailureText(sPackageDamaged, file, cause), true, 0, {}};
}

// The document entry could not be read, or met a bound of the package.
DocumentFileResult EntryFailure(const rux::zip::ZipReader& zip, const std::wstring& fileName)
{
    if (zip.BoundMet() != rux::zip::ZipBound::None)
        return {E_FAIL, PackageBoundText(zip), true, 0, {}};
    return DamagedPackage(fileName, zip.Contains(kDocumentEntry) ? sDamagedPart : sMissingPart, kDocumentEntry);
}

// The plain document file could not be read, or grew past the bound while it was.
DocumentFileResult PlainFileFailure(const DocumentSource& xml, const std::wstring& fileName)
{
    if (xml.FileError() == 0 && xml.Failed())
        return {E_FAIL, DocumentTooLargeText(), true, 0, {}};
    return FileFailure(sCannotRead, fileName, xml.FileError(), sOpenFileFailed);
}

std::vector<std::uint8_t> ChartPicture(IDocumentData* document)
{
    std::vector<std::uint8_t> bytes;
    LONG handle = 0;
    if (FAILED(document->GetCurrentGanttBitmap(&handle)) || handle == 0)
        return bytes;
    const auto bitmap = HandleFromLong<HBITMAP>(handle);
    if (!SaveBitmapToMemory(bitmap, L"image/jpeg", bytes))
        bytes.clear(); // no picture: the entry is written empty
    DeleteObject(bitmap);
    return bytes;
}

// Adds the working copy of every attachment the tasks hold, in task order,
// counting their bytes; false when the archive refused one or they come to
// more than a document may restore.
bool AddAttachmentEntries(IDocumentData* document, const AttachmentStore& attachments, rux::zip::ZipWriter& zip,
                          std::uint64_t& total)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    if (FAILED(document->get_TaskTree(&tree)) || FAILED(tree->EnumTasks(&tasks)) || FAILED(tasks->get_Count(&count)))
        return true; // the model refused: the list ends, as the document's list did
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        CComPtr<IAttachments> list;
        LONG attachmentCount = 0;
        if (FAILED(tasks->Item(index, &task)) || FAILED(task->get_Attachments(&list)) ||
            FAILED(list->get_Count(&attachmentCount)))
            return true;
        for (LONG item = 0; item < attachmentCount; ++item) {
            CComPtr<IAttachment> attachment;
            CComBSTR id;
            if (FAILED(list->Item(item, &attachment)) || FAILED(attachment->get_ID(&id)))
                return true;
            const std::wstring key(id.m_str == nullptr ? L"" : id.m_str);
            const AttachmentStore::Entry* entry = attachments.Find(key);
            if (entry == nullptr)
                continue;
            std::error_code error;
            if (const std::uintmax_t size = fs::file_size(entry->file, error); !error)
                total += size;
            if (total > kMaxAttachmentBytes ||
                !zip.AddFile(std::string(kAttachmentEntryPrefix) + PathFromWide(key).string(), entry->file))
                return false;
        }
    }
    return true;
}

// A large entry (the document of a long plan, the sheets that list its tasks) is deflated at the fastest
// level: several times quicker for a little more size.
constexpr std::size_t kLargeEntry = std::size_t(4) << 20;

rux::zip::Compression CompressionFor(std::size_t size)
{
    return size > kLargeEntry ? rux::zip::Compression::Fastest : rux::zip::Compression::Default;
}

// Why generating the document into the package failed, besides the writer's own reasons.
enum class StreamFailure { None, TooLarge, Archive };

// Generates the document into its package entry. A document larger than an entry deflated at the default
// level goes in pieces as it is written, never held whole: the package is built beside the file and
// replaces it only once complete, so a failure still leaves the old file as it was.
DocumentFileResult WriteDocumentEntry(DocumentWriter& writer, bool selectedOnly, rux::zip::ZipWriter& zip,
                                      const std::wstring& fileName)
{
    rux::xml::SaxWriter out;
    bool streaming = false;
    StreamFailure failure = StreamFailure::None;
    int archiveError = 0;
    out.DrainInto(
        [&](std::span<const std::uint8_t> piece) {
            if (out.DrainedBytes() + piece.size() > kMaxDocumentBytes) {
                failure = StreamFailure::TooLarge;
                return false;
            }
            errno = 0;
            if ((!streaming && !zip.OpenEntry(kDocumentEntry, rux::zip::Compression::Fastest)) ||
                !zip.WriteEntry(piece)) {
                failure = StreamFailure::Archive;
                archiveError = errno;
                return false;
            }
            streaming = true;
            return true;
        },
        kLargeEntry / sizeof(char16_t) + 1);
    if (const HRESULT hr = writer.Write(selectedOnly, out); FAILED(hr)) {
        if (failure == StreamFailure::TooLarge)
            return {E_FAIL, SavedDocumentTooLargeText(), true, 0, {}};
        if (failure == StreamFailure::Archive)
            return FileFailure(sCannotSave, fileName, archiveError, sSaveFailed);
        if (!writer.RefusedText().empty())
            return {hr, AdapterString(sSaveFailed) + L"\n" + writer.RefusedText(), true, 0, {}};
        return Failure(hr, sSaveFailed);
    }
    const std::span<const std::uint8_t> rest = out.FileBytes();
    // What the reader would refuse is not written: the old file stays.
    if (out.DrainedBytes() + rest.size() > kMaxDocumentBytes)
        return {E_FAIL, SavedDocumentTooLargeText(), true, 0, {}};
    errno = 0;
    const bool written = streaming ? zip.WriteEntry(rest) && zip.CloseEntry()
                                   : zip.AddEntry(kDocumentEntry, rest, CompressionFor(rest.size()));
    if (!written)
        return FileFailure(sCannotSave, fileName, errno, sSaveFailed);
    return {};
}

DocumentFileResult WritePackage(IDocumentData* document, const AttachmentStore& attachments,
                                const std::wstring& fileName, DocumentWriter& writer, bool selectedOnly)
{
    rux::zip::ZipWriter zip;
    errno = 0;
    if (!zip.Create(PathFromWide(fileName)))
        return FileFailure(sCannotSave, fileName, errno, sOpenFileFailed);
    if (DocumentFileResult result = WriteDocumentEntry(writer, selectedOnly, zip, fileName); FAILED(result.result)) {
        zip.Abandon();
        return result;
    }
    errno = 0;
    bool written = zip.AddEntry(kPictureEntry, ChartPicture(document));
    CComPtr<IGrids> grids;
    if (written && SUCCEEDED(document->get_Grids(&grids)) && grids) {
        CComBSTR workbook;
        if (FAILED(grids->get_PlainGridBuffer(&workbook)))
            workbook.Empty();
        const auto* first = reinterpret_cast<const std::uint8_t*>(workbook.m_str);
        errno = 0;
        const std::span<const std::uint8_t> bytes(first, SysStringByteLen(workbook));
        written = zip.AddEntry(kWorkbookEntry, bytes, CompressionFor(bytes.size()));
    }
    // An attachment the archive cannot take fails the save: the document would lose it.
    std::uint64_t attachmentBytes = 0;
    if (written && !AddAttachmentEntries(document, attachments, zip, attachmentBytes)) {
        zip.Abandon();
        if (attachmentBytes > kMaxAttachmentBytes)
            return {E_FAIL, SavedAttachmentsTooLargeText(), true, 0, {}};
        return Failure(E_FAIL, sSaveFailed);
    }
    if (written) {
        errno = 0;
        written = zip.Commit();
    }
    if (!written) {
        const int error = errno;
        zip.Abandon();
        return FileFailure(sCannotSave, fileName, error, sSaveFailed);
    }
    return {};
}

} // namespace

DocumentFileResult SaveDocumentFile(IDocumentData* document, const AttachmentStore& attachments,
                                    const std::wstring& fileName, bool selectedOnly)
{
    try {
        const fs::path target = PathFromWide(fileName);
        std::error_code error;
        const fs::path folder = fs::absolute(target, error).parent_path();
        if (target.empty() || error)
            return Failure(E_FAIL, sOpenFileFailed);
        if (fs::is_directory(target, error))
            return FileFailure(sCannotSave, fileName, EISDIR, sOpenFileFailed);
        if (!fs::is_directory(folder, error))
            return FileFailure(sCannotSave, fileName, fs::exists(folder, error) ? ENOTDIR : ENOENT, sOpenFileFailed);

        const bool plain = IsPlainXmlName(fileName);
        DocumentWriter writer(document, attachments, !plain);
        if (!plain)
            return WritePackage(document, attachments, fileName, writer, selectedOnly);
        rux::xml::SaxWriter out;
        // The document is generated whole before the file is touched: a failure leaves the old file as it was.
        if (const HRESULT hr = writer.Write(selectedOnly, out); FAILED(hr)) {
            if (!writer.RefusedText().empty())
                return {hr, AdapterString(sSaveFailed) + L"\n" + writer.RefusedText(), true, 0, {}};
            return Failure(hr, sSaveFailed);
        }
        const std::span<const std::uint8_t> xml = out.FileBytes();
        // What the reader would refuse is not written: the old file stays.
        if (xml.size() > kMaxDocumentBytes)
            return {E_FAIL, SavedDocumentTooLargeText(), true, 0, {}};
        std::string why;
        errno = 0;
        if (!rux::files::WriteFileAtomically(target, xml, &why))
            return FileFailure(sCannotSave, fileName, errno, sOpenFileFailed);
        return {};
    } catch (const std::bad_alloc&) {
        return Failure(E_OUTOFMEMORY, 0);
    } catch (...) {
        return Failure(E_FAIL, 0);
    }
}

DocumentFileResult OpenDocumentFile(IDocumentData* document, AttachmentStore& attachments, const std::wstring& fileName)
{
    // Nothing of the load becomes an undo step; the history is cleared once it ends.
    const UndoRecordingPause pause(document);
    try {
        const fs::path file = PathFromWide(fileName);
        rux::zip::ZipReader zip;
        // The document XML is read a part at a time, never held whole.
        DocumentSource xml;
        if (const int error = FileReadError(file); error != 0)
            return FileFailure(sCannotRead, fileName, error, sOpenFileFailed);
        if (IsPlainXmlName(fileName)) {
            std::error_code error;
            if (const std::uintmax_t size = fs::file_size(file, error); !error && size > kMaxDocumentBytes)
                return {E_FAIL, DocumentTooLargeText(), true, 0, {}};
            if (!xml.OpenFile(file, kMaxDocumentBytes))
                return PlainFileFailure(xml, fileName);
        } else {
            if (!zip.Open(file))
                return DamagedPackage(fileName, sNotAnArchive);
            BoundPackage(zip);
            std::vector<std::uint8_t> workbook;
            CComPtr<IGrids> grids;
            // The workbook is in place before the XML refers to its sheets.
            if (!zip.ReadEntry(kWorkbookEntry, &workbook) && zip.BoundMet() != rux::zip::ZipBound::None)
                return {E_FAIL, PackageBoundText(zip), true, 0, {}};
            if (!xml.OpenEntry(zip, kDocumentEntry))
                return EntryFailure(zip, fileName);
            if (!workbook.empty() && SUCCEEDED(document->get_Grids(&grids)) && grids) {
                CComBSTR bytes;
                bytes.Attach(
                    SysAllocStringByteLen(reinterpret_cast<const char*>(workbook.data()), UINT(workbook.size())));
                grids->put_PlainGridBuffer(bytes);
            }
        }
        document->put_DocumentVersion(CComBSTR(L""));
        DocumentReader reader(document, attachments, zip.IsOpen() ? &zip : nullptr);
        const HRESULT hr = reader.Parse(xml);
        // A read that failed under the parse is the file's fault, not the XML's;
        // so is XML that a damaged entry inflated to, which its checksum shows at the end.
        if (hr == E_FAIL && !xml.Failed() && zip.IsOpen())
            xml.Drain();
        // A cancelled open stays cancelled, whatever the source met as it was read ahead of the project.
        if (xml.Failed() && hr != E_ABORT)
            return zip.IsOpen() ? EntryFailure(zip, fileName) : PlainFileFailure(xml, fileName);
        return {hr, reader.ErrorText(), reader.AllRestored(), reader.ReplacedValues(),
                SUCCEEDED(hr) ? reader.Notice() : std::wstring()};
    } catch (const std::bad_alloc&) {
        document->DeleteContents(VARIANT_FALSE);
        return Failure(E_OUTOFMEMORY, 0);
    } catch (...) {
        document->DeleteContents(VARIANT_FALSE);
        return Failure(E_FAIL, 0);
    }
}

} // namespace rux::xmladapter
