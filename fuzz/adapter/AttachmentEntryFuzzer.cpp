// An attachment element and its package entry from the input: the first line
// is the attachment's display name, the second its entry name, the rest the
// entry's bytes. Whatever the names, no file is written outside the
// adapter's attachments folder.

#include "fuzz/adapter/FuzzDocument.h"

#include "adapters/xml/DocumentFile.h"
#include "common/files/WidePath.h"
#include "platform/xml/SaxWriter.h"
#include "platform/zip/ZipWriter.h"

#include <cstdlib>
#include <string>

using rux::common::WideFromPath;

namespace {

std::wstring WideOf(const std::string& bytes)
{
    return std::wstring(bytes.begin(), bytes.end());
}

// Cuts the first line off rest and returns it: "a\nb\nxyz" gives "a" and leaves "b\nxyz". Without
// a line break the whole text is the line and rest ends up empty, so an input of one line has an
// empty entry name and no content.
std::string NextLine(std::string& rest)
{
    const std::size_t end = rest.find('\n');
    std::string line = rest.substr(0, end);
    // npos + 1 wraps to 0, and substr(0) would hand the same text back as the rest.
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    return line;
}

// A folder that cannot be opened gives the end iterator at once and counts as 0 files.
std::size_t FilesBelow(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSetting setting;
    std::string rest(reinterpret_cast<const char*>(data), size);
    // The declarators are initialised left to right, which is what gives the first line to
    // displayName.
    const std::string displayName = NextLine(rest), entryName = NextLine(rest);

    rux::xml::SaxWriter xml;
    rux::xml::SaxAttributes none, task, attachment;
    task.Add({L"id", L"id", {}, L"1"});
    attachment.Add({L"file_name", L"file_name", {}, WideOf(entryName)});
    attachment.Add({L"attachment_name", L"attachment_name", {}, WideOf(displayName)});
    xml.StartDocument();
    xml.StartElement(L"project", none);
    xml.StartElement(L"tasks", none);
    xml.StartElement(L"task", task);
    xml.StartElement(L"attachments", none);
    xml.StartElement(L"attachment", attachment);
    xml.EndElement(L"attachment");
    xml.EndElement(L"attachments");
    xml.EndElement(L"task");
    xml.EndElement(L"tasks");
    xml.EndElement(L"project");
    xml.EndDocument();
    const std::vector<std::uint8_t> documentXml = xml.Utf16LeBytes();

    const std::filesystem::path file = setting.folder / "input.rux3";
    {
        rux::zip::ZipWriter zip;
        zip.Create(file);
        zip.AddEntry("Document.xml", documentXml);
        zip.AddEntry("rux_attachments/" + entryName, {reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size()});
        zip.Commit();
    }
    // Counted once the package is written, so input.rux3 is in both differences. In an otherwise
    // empty folder, two restored attachments give 1 - 0 before and 3 - 2 after, which are equal;
    // one file beside the package gives 2 - 0.
    const std::size_t outsideBefore = FilesBelow(setting.folder) - FilesBelow(setting.attachments.Folder());
    rux::xmladapter::OpenDocumentFile(setting.Document(), setting.attachments, WideFromPath(file));
    const std::size_t outsideAfter = FilesBelow(setting.folder) - FilesBelow(setting.attachments.Folder());
    if (outsideAfter != outsideBefore)
        std::abort(); // a restored file landed outside the attachments folder
    setting.Clear();
    return 0;
}
