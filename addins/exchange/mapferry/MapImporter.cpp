/*
 * Turns a map package into tasks of the open document. Import and ImportText both go through Run,
 * which prepares the document side, opens and bounds the package, gets the map text and hands it
 * to ReadText while the package is still open, because attached files and ink come from its
 * entries. S_OK carries Run from one step to the next; S_FALSE or an error skips the remaining
 * ones. The tree, the resources and the package are members shared by these steps, so the helpers
 * that set values, attach files or link topics need Begin and OpenPackage to have succeeded first.
 */
#include "addins/exchange/mapferry/MapImporter.h"

#include "addins/exchange/mapferry/MapTaskValues.h"
#include "addins/exchange/mapferry/MapferryTexts.h"
#include "common/files/InstanceFolder.h"
#include "common/files/TaskNestingBound.h"
#include "common/files/WidePath.h"
#include "common/text/Base64.h"
#include "platform/base/TextEncoding.h"
#include "platform/files/NewFile.h"
#include "platform/zip/MapPackageBounds.h"

#include <algorithm>

using rux::common::Base64Encode;
using rux::common::InstanceFolder;
using rux::common::WideFromPath;
using rux::files::MakeWritableAndDelete;
using rux::zip::BoundMapPackage;
using rux::zip::kMaxMapEntryBytes;
using rux::zip::kMaxMapTextBytes;

namespace rux::mapferry {

namespace {

// The "mmarch://" before an entry name in a map's references.
constexpr std::size_t kUriPrefixLength = 9;

std::string EntryName(const std::wstring& uri)
{
    const std::wstring name = uri.size() > kUriPrefixLength ? uri.substr(kUriPrefixLength) : std::wstring();
    return rux::Utf8FromWide(name).value_or(std::string());
}

} // namespace

// The document is kept as a bare pointer and the folder as a reference, so both must outlive the
// importer.
MapImporter::MapImporter(IDocumentData* document, InstanceFolder& working) : document_(document), working_(working) {}

HRESULT MapImporter::Begin()
{
    // What an earlier run held is let go first, the name table included, since resources may have
    // changed between two imports.
    tree_.Release();
    resources_.Release();
    resourcesByName_.clear();
    resourcesRead_ = false;
    // With no document the result is S_FALSE and the message stays empty; Run then opens nothing.
    if (document_ == nullptr)
        return S_FALSE;
    if (HRESULT hr = document_->get_TaskTree(&tree_); FAILED(hr) || !tree_)
        return FAILED(hr) ? hr : E_FAIL;
    // A failure here does not stop the import: FindOrAddResource then returns null and the tasks
    // get no resources.
    document_->get_Resources(&resources_);
    return S_OK;
}

HRESULT MapImporter::OpenPackage(const std::filesystem::path& path, std::wstring& message)
{
    package_.Close();
    if (!package_.Open(path)) {
        message = MapMessage(document_, L"sErrorZip", WideFromPath(path), package_.ErrorText());
        return S_FALSE;
    }
    // The bounds must be set before the first entry is read, so they belong directly after a
    // successful open.
    BoundMapPackage(package_);
    return S_OK;
}

HRESULT MapImporter::ReadMapText(const std::filesystem::path& path, std::vector<std::uint8_t>& text,
                                 std::wstring& message)
{
    if (!package_.Contains("Document.xml")) {
        message = MapMessage(document_, L"sUncorrectZip", WideFromPath(path), {});
        return S_FALSE;
    }
    // The text bound holds for this one read. The entry bound is put back whether or not the read
    // worked, because ink and attached files are read later from the same package.
    package_.SetMaxEntrySize(kMaxMapTextBytes);
    const bool read = package_.ReadEntry("Document.xml", &text);
    package_.SetMaxEntrySize(kMaxMapEntryBytes);
    if (!read)
        message = MapMessage(document_, L"sMapNotReadable", WideFromPath(path), package_.ErrorText());
    return read ? S_OK : S_FALSE;
}

HRESULT MapImporter::Import(const std::filesystem::path& path, std::wstring& message)
{
    return Run(path, nullptr, message);
}

HRESULT MapImporter::ImportText(std::span<const std::uint8_t> text, const std::filesystem::path& path,
                                std::wstring& message)
{
    return Run(path, &text, message);
}

HRESULT MapImporter::Run(const std::filesystem::path& path, const std::span<const std::uint8_t>* given,
                         std::wstring& message)
{
    message.clear();
    HRESULT hr = Begin();
    if (hr == S_OK)
        hr = OpenPackage(path, message);
    // The span below may point into this vector, so it is declared here to live until ReadText
    // returns. Only these own bytes are passed on to be released; a given text belongs to the
    // caller.
    std::vector<std::uint8_t> read;
    if (hr == S_OK && given == nullptr)
        hr = ReadMapText(path, read, message);
    // The text ends at its first zero byte, as a text the map program reads does.
    std::span<const std::uint8_t> text = given != nullptr ? *given : std::span<const std::uint8_t>(read);
    text = text.first(static_cast<std::size_t>(std::find(text.begin(), text.end(), std::uint8_t(0)) - text.begin()));
    if (hr == S_OK)
        hr = ReadText(text, given == nullptr ? &read : nullptr, path, message);
    // Closing comes last, after the entries named by the map were read, and happens after a failed
    // step too.
    package_.Close();
    return hr;
}

// An absent or empty attribute leaves the task's value alone. Setter results are ignored, so one
// refused value does not stop the others.
void MapImporter::ReadTaskAttributes(const AttributeLookup& attribute, ITask* task)
{
    if (const std::wstring text = attribute("TaskPercentage"); !text.empty())
        task->put_PercentComplete(LeadingNumber(text));
    if (const std::wstring text = attribute("TaskPriority"); !text.empty())
        task->put_Priority(static_cast<RuxPriority>(PriorityDigit(text)));
    // A date that is no date leaves the task's date as it is.
    if (const std::optional<DATE> date = ParseMapDate(attribute("StartDate")))
        task->put_StartDate(*date);
    if (const std::optional<DATE> date = ParseMapDate(attribute("DeadlineDate")))
        task->put_EndDate(*date);
    if (const std::wstring text = attribute("Resources"); !text.empty())
        AssignResources(task, text);
    // The map counts whole hours and the task days: "36" gives 1.5. Digits end at the first other
    // character, so "36.5" gives 1.5 too.
    if (const std::wstring text = attribute("DurationHours"); !text.empty())
        task->put_Duration(LeadingNumber(text) / 24.0);
}

// Names are the pieces between commas, untrimmed; an empty piece is a name like any other.
void MapImporter::AssignResources(ITask* task, const std::wstring& text)
{
    CComPtr<ITaskResources> assignments;
    if (FAILED(task->get_Resources(&assignments)) || !assignments)
        return;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(L',', start);
        // "Ann, Bob" gives "Ann" and " Bob" with its space. After a trailing comma start equals
        // the text's length, which substr still accepts, giving one last empty name.
        const std::wstring_view name =
            std::wstring_view(text).substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        if (CComPtr<IResource> resource = FindOrAddResource(name)) {
            CComPtr<ITaskResource> assignment;
            assignments->Add(resource, &assignment);
        }
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
}

// The first resource named exactly so (letter case counts), or a new one.
CComPtr<IResource> MapImporter::FindOrAddResource(std::wstring_view name)
{
    if (!resources_)
        return {};
    if (!resourcesRead_) {
        // Set before the loop, so the document's resources are listed once per import even when
        // some cannot be read.
        resourcesRead_ = true;
        LONG count = 0;
        resources_->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IResource> resource;
            CComBSTR text;
            // A null name counts as empty. emplace leaves an existing key alone, which keeps the
            // first of several equal names.
            if (SUCCEEDED(resources_->Item(i, &resource)) && resource && SUCCEEDED(resource->get_Name(&text)))
                resourcesByName_.emplace(text.m_str == nullptr ? L"" : text.m_str, resource);
        }
    }
    if (const auto found = resourcesByName_.find(name); found != resourcesByName_.end())
        return found->second;
    CComPtr<IResource> added;
    if (FAILED(resources_->Add(CComBSTR(name), &added)) || !added)
        return {};
    // The list is not read again, so a new resource must be entered here or the next task naming
    // it would add a second one.
    resourcesByName_.emplace(std::wstring(name), added);
    return added;
}

void MapImporter::PutInk(ITask* task, bool uri, std::wstring ink)
{
    // With uri set, ink holds a reference and is replaced by the entry's bytes in base64;
    // otherwise it is the data already. An unreadable entry leaves it empty, and the task is still
    // marked as an ink task.
    if (!ink.empty() && uri)
        ink = ReadEntryAsBase64(ink);
    task->put_TabletData(CComBSTR(ink.c_str()));
    task->put_BitmappedTask(VARIANT_TRUE);
}

std::wstring MapImporter::ReadEntryAsBase64(const std::wstring& uri)
{
    std::vector<std::uint8_t> bytes;
    if (!package_.ReadEntry(EntryName(uri), &bytes))
        return {};
    std::wstring text;
    Base64Encode(bytes.data(), static_cast<int>(bytes.size()), text);
    return text;
}

// Copies the entry to the new file a part at a time, within the package's bounds.
bool MapImporter::ExtractEntry(const std::string& entry, rux::files::NewFile& file)
{
    if (!package_.OpenEntryStream(entry))
        return false;
    std::vector<std::uint8_t> part(std::size_t(16) << 10);
    long long read = 0;
    while ((read = package_.ReadEntryStream(part.data(), part.size())) > 0)
        if (!file.Write(part.data(), static_cast<std::size_t>(read)))
            break;
    package_.CloseEntryStream();
    // Close runs first in this test, so the file is closed on failure as well, before Attach
    // deletes it. A failed write leaves read positive and a failed read leaves it negative; 0
    // means the entry was copied to its end.
    return file.Close() && read == 0;
}

// Each attached file is extracted into a new file of the working folder under
// the base of its name, attached under that name and deleted again. A group
// ends at the first file that cannot be read, written or attached; what was
// attached stays.
bool MapImporter::Attach(IAttachments* list, const std::wstring& name, const std::wstring& uri)
{
    const std::string entry = EntryName(uri);
    if (entry.empty() || !package_.Contains(entry))
        return false;
    rux::files::NewFile file;
    const std::filesystem::path target = working_.CreateFreeFile(name, file);
    if (target.empty())
        return false;
    if (!ExtractEntry(entry, file)) {
        MakeWritableAndDelete(target);
        return false;
    }
    CComPtr<IAttachment> attachment;
    const HRESULT added = list->Add(CComBSTR(WideFromPath(target).c_str()), CComBSTR(name.c_str()), &attachment);
    // The working copy goes whether or not Add succeeded, so Add must be finished with the file
    // when it returns.
    MakeWritableAndDelete(target);
    return SUCCEEDED(added);
}

// Both topics must already be in topics_, so links can be made only after the tasks they join. The
// result of DependencyLink is ignored: a refused link is dropped and the import goes on.
void MapImporter::LinkTopics(std::wstring_view predecessor, std::wstring_view successor, std::wstring_view label)
{
    const auto from = topics_.find(predecessor);
    const auto to = topics_.find(successor);
    if (predecessor.empty() || successor.empty() || from == topics_.end() || to == topics_.end())
        return; // an end that no topic of the map had: nothing to link
    tree_->DependencyLink(from->second, to->second, DependencyTypeOfLabel(label));
}

} // namespace rux::mapferry
