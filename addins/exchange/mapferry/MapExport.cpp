#include "addins/exchange/mapferry/MapExport.h"

#include "addins/exchange/mapferry/MapTextWriter.h"
#include "addins/exchange/mapferry/MapferryTexts.h"
#include "common/files/InstanceFolder.h"
#include "common/files/WidePath.h"
#include "platform/files/NewFile.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/zip/ZipWriter.h"

#include <span>
#include <string>

using rux::common::SafeFileName;
using rux::common::WideFromPath;
using rux::files::MakeWritableAndDelete;

namespace rux::mapferry {

namespace {

// Copies the attached file into a new file of the working folder, adds the
// copy to the package and deletes it. A file that cannot be copied or added is
// left out: the map still names it. What is no longer a plain file when it is
// added (a link put in its place) is left out too, as it could lead anywhere.
void AddAttachmentEntry(rux::zip::ZipWriter& zip, rux::common::InstanceFolder& working, IAttachment* attachment,
                        const std::string& entry)
{
    const std::string name = entry.substr(entry.find('/') + 1);
    rux::files::NewFile file;
    const std::filesystem::path copy =
        working.CreateFreeFile(SafeFileName(std::wstring(name.begin(), name.end())), file);
    if (copy.empty())
        return;
    if (!file.Close()) {
        MakeWritableAndDelete(copy);
        return;
    }
    std::error_code error;
    if (SUCCEEDED(attachment->SaveAs(CComBSTR(WideFromPath(copy).c_str()))) &&
        std::filesystem::symlink_status(copy, error).type() == std::filesystem::file_type::regular)
        zip.AddFile(entry, copy);
    MakeWritableAndDelete(copy);
}

HRESULT WriteFailed(IDocumentData* document, const std::filesystem::path& path, const std::string& why)
{
    return ReportMapError(E_FAIL, document, L"sMapExportFailed", WideFromPath(path), why);
}

} // namespace

HRESULT ExportMap(IDocumentData* document, const std::filesystem::path& path, rux::common::InstanceFolder& working,
                  const OIdSource& oids)
{
    if (document == nullptr)
        return S_FALSE;
    rux::zip::ZipWriter zip;
    if (!zip.Create(path))
        return WriteFailed(document, path, zip.ErrorText());
    std::string text;
    text.reserve(1 << 16);
    MapTextWriter writer(document, oids, [&](IAttachment* attachment, const std::string& entry) {
        AddAttachmentEntry(zip, working, attachment, entry);
    });
    if (HRESULT hr = writer.Write(text); FAILED(hr))
        return hr; // the unfinished package is abandoned; the chosen file stays as it was
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // The text repeats itself topic after topic: the fastest level packs it nearly as
    // well in a fraction of the time, as the map program's own saves do.
    if (!zip.AddEntry("Document.xml", bytes, rux::zip::Compression::Fastest) || !zip.Commit())
        return WriteFailed(document, path, zip.ErrorText());
    return S_OK;
}

} // namespace rux::mapferry
