#include "addins/exchange/mapferry/MapImporter.h"

#include "addins/exchange/mapferry/MapPackageBounds.h"
#include "addins/exchange/mapferry/MapTaskValues.h"
#include "addins/exchange/mapferry/MapferryTexts.h"
#include "common/files/InstanceFolder.h"
#include "common/files/TaskNestingBound.h"
#include "common/files/WidePath.h"
#include "common/text/Base64.h"
#include "platform/base/TextEncoding.h"

#include <algorithm>
#include <fstream>

using rux::common::Base64Encode;
using rux::common::InstanceFolder;
using rux::common::MakeWritableAndDelete;
using rux::common::SafeFileName;
using rux::common::WideFromPath;
using rux::xml::XmlNode;

namespace rux::mapferry {

namespace {

// The "mmarch://" before an entry name in a map's references.
constexpr std::size_t kUriPrefixLength = 9;

std::string EntryName(const std::wstring& uri)
{
    const std::wstring name = uri.size() > kUriPrefixLength ? uri.substr(kUriPrefixLength) : std::wstring();
    return rux::Utf8FromWide(name).value_or(std::string());
}

XmlNode FirstChildNamed(const XmlNode& node, std::wstring_view name)
{
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling())
        if (child.NameIs(name))
            return child;
    return {};
}

// The "OIdRef" of the object reference inside a connection group's connection; empty when a node is missing.
std::wstring ReadObjectReference(const XmlNode& group)
{
    const XmlNode connection = group.FirstChild();
    const XmlNode reference = connection ? connection.FirstChild() : XmlNode();
    return reference ? reference.AttributeText(L"OIdRef") : std::wstring();
}

// The label of a relationship's floating topic: the first "ap:Text" of its first child.
std::wstring ReadFloatingTopicText(const XmlNode& node)
{
    const XmlNode topic = node.FirstChild();
    const XmlNode text = topic ? FirstChildNamed(topic, L"ap:Text") : XmlNode();
    return text ? text.AttributeText(L"PlainText") : std::wstring();
}

} // namespace

MapImporter::MapImporter(IDocumentData* document, InstanceFolder& working) : document_(document), working_(working) {}

HRESULT MapImporter::Begin()
{
    tree_.Release();
    resources_.Release();
    resourcesByName_.clear();
    resourcesRead_ = false;
    if (document_ == nullptr)
        return S_FALSE;
    if (HRESULT hr = document_->get_TaskTree(&tree_); FAILED(hr) || !tree_)
        return FAILED(hr) ? hr : E_FAIL;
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
    BoundMapPackage(package_);
    return S_OK;
}

HRESULT MapImporter::LoadText(std::span<const std::uint8_t> text, const std::filesystem::path& path,
                              std::wstring& message)
{
    // The text ends at its first zero byte, as a text the map program reads does.
    const auto end = std::find(text.begin(), text.end(), std::uint8_t(0));
    if (map_.LoadBytes(text.first(static_cast<std::size_t>(end - text.begin()))))
        return S_OK;
    const rux::xml::SaxError& error = map_.LastError();
    message = MapMessage(document_, L"sMapNotReadable", WideFromPath(path),
                         "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": " +
                             rux::Utf8FromWide(error.message).value_or(std::string()));
    return S_FALSE;
}

HRESULT MapImporter::ReadMapText(const std::filesystem::path& path, std::vector<std::uint8_t>& text,
                                 std::wstring& message)
{
    if (!package_.Contains("Document.xml")) {
        message = MapMessage(document_, L"sUncorrectZip", WideFromPath(path), {});
        return S_FALSE;
    }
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
    std::vector<std::uint8_t> read;
    if (hr == S_OK && given == nullptr)
        hr = ReadMapText(path, read, message);
    if (hr == S_OK)
        hr = LoadText(given != nullptr ? *given : std::span<const std::uint8_t>(read), path, message);
    if (hr == S_OK) {
        // The chart is drawn once at the end, not after every task the map adds.
        document_->SetRedraw(VARIANT_FALSE);
        ReadMap(map_.DocumentElement());
        document_->SetRedraw(VARIANT_TRUE);
    }
    package_.Close();
    return hr;
}

void MapImporter::ReadMap(const XmlNode& root)
{
    topics_.clear();
    CComPtr<ITasks> roots;
    if (FAILED(tree_->get_RootTasks(&roots)) || !roots)
        return;
    for (XmlNode child = root ? root.FirstChild() : XmlNode(); child; child = child.NextSibling()) {
        if (child.NameIs(L"ap:OneTopic")) {
            for (XmlNode topic = child.FirstChild(); topic; topic = topic.NextSibling())
                if (topic.NameIs(L"ap:Topic"))
                    for (XmlNode list = topic.FirstChild(); list; list = list.NextSibling())
                        if (list.NameIs(L"ap:SubTopics"))
                            ReadSubTopics(roots, list, 1);
        } else if (child.NameIs(L"ap:Relationships")) {
            for (XmlNode relationship = child.FirstChild(); relationship; relationship = relationship.NextSibling())
                ReadRelationship(relationship);
        }
    }
}

void MapImporter::ReadSubTopics(ITasks* tasks, const XmlNode& node, std::size_t level)
{
    if (tasks == nullptr || level > rux::common::kMaxTaskDepth)
        return; // deeper than a document may nest: the map's deeper topics are not read
    const CComBSTR unnamed(L"");
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
        CComPtr<ITask> task;
        if (FAILED(tasks->Add(-1, unnamed, &task)) || !task)
            return;
        task->put_BitmappedTask(VARIANT_FALSE);
        ReadTopic(task, child, level);
    }
}

void MapImporter::ReadTopic(ITask* task, const XmlNode& node, std::size_t level)
{
    LONG id = 0;
    task->get_ID(&id);
    // A topic without an identifier can be the end of no relationship.
    if (std::wstring oid = node.AttributeText(L"OId"); !oid.empty())
        topics_.insert_or_assign(std::move(oid), id);
    bool named = false;
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
        if (child.NameIs(L"ap:SubTopics")) {
            CComPtr<ITasks> subtasks;
            if (SUCCEEDED(task->get_Subtasks(&subtasks)))
                ReadSubTopics(subtasks, child, level + 1);
        } else if (child.NameIs(L"ap:Text")) {
            task->put_Name(CComBSTR(child.AttributeText(L"PlainText").c_str()));
            named = true;
        } else if (child.NameIs(L"ap:InkGroup")) {
            ReadInk(child, task);
        } else if (child.NameIs(L"ap:Task")) {
            ReadTaskAttributes(child, task);
        } else if (child.NameIs(L"ap:AttachmentGroup")) {
            ReadAttachments(task, child);
        }
    }
    if (!named)
        task->put_Name(CComBSTR(level == 0 ? L"Central Topic" : level == 1 ? L"Main Topic" : L"Subtopic"));
}

void MapImporter::ReadTaskAttributes(const XmlNode& node, ITask* task)
{
    if (const std::wstring text = node.AttributeText(L"TaskPercentage"); !text.empty())
        task->put_PercentComplete(LeadingNumber(text));
    if (const std::wstring text = node.AttributeText(L"TaskPriority"); !text.empty())
        task->put_Priority(static_cast<RuxPriority>(PriorityDigit(text)));
    // A date that is no date leaves the task's date as it is.
    if (const std::optional<DATE> date = ParseMapDate(node.AttributeText(L"StartDate")))
        task->put_StartDate(*date);
    if (const std::optional<DATE> date = ParseMapDate(node.AttributeText(L"DeadlineDate")))
        task->put_EndDate(*date);
    if (const std::wstring text = node.AttributeText(L"Resources"); !text.empty())
        AssignResources(task, text);
    if (const std::wstring text = node.AttributeText(L"DurationHours"); !text.empty())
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
        const std::wstring name = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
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
CComPtr<IResource> MapImporter::FindOrAddResource(const std::wstring& name)
{
    if (!resources_)
        return {};
    if (!resourcesRead_) {
        resourcesRead_ = true;
        LONG count = 0;
        resources_->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IResource> resource;
            CComBSTR text;
            if (SUCCEEDED(resources_->Item(i, &resource)) && resource && SUCCEEDED(resource->get_Name(&text)))
                resourcesByName_.emplace(text.m_str == nullptr ? L"" : text.m_str, resource);
        }
    }
    if (const auto found = resourcesByName_.find(name); found != resourcesByName_.end())
        return found->second;
    CComPtr<IResource> added;
    if (FAILED(resources_->Add(CComBSTR(name.c_str()), &added)) || !added)
        return {};
    resourcesByName_.emplace(name, added);
    return added;
}

void MapImporter::ReadInk(const XmlNode& node, ITask* task)
{
    const XmlNode data = node.FirstChild();
    const XmlNode value = data && data.NameIs(L"ap:InkData") ? data.FirstChild() : XmlNode();
    const std::wstring kind = value ? value.Name() : std::wstring();
    if (kind != L"cor:Uri" && kind != L"cor:Base64")
        return;
    std::wstring ink = value.Text();
    if (!ink.empty() && kind == L"cor:Uri")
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

// Copies the entry to the file a part at a time, within the package's bounds.
// The copy lives only until it is attached, so it is written plainly.
bool MapImporter::ExtractEntry(const std::string& entry, const std::filesystem::path& target)
{
    if (!package_.OpenEntryStream(entry))
        return false;
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    std::vector<std::uint8_t> part(std::size_t(16) << 10);
    long long read = 0;
    while (file && (read = package_.ReadEntryStream(part.data(), part.size())) > 0)
        file.write(reinterpret_cast<const char*>(part.data()), static_cast<std::streamsize>(read));
    package_.CloseEntryStream();
    file.close();
    return read == 0 && !file.fail();
}

// Each attached file is extracted into the working folder under the base of
// its name, attached under that name and deleted again. The group ends at the
// first file that cannot be read or attached; what was attached stays.
void MapImporter::ReadAttachments(ITask* task, const XmlNode& group)
{
    CComPtr<IAttachments> list;
    if (FAILED(task->get_Attachments(&list)) || !list)
        return;
    for (XmlNode child = group.FirstChild(); child; child = child.NextSibling()) {
        const std::wstring name = SafeFileName(child.AttributeText(L"FileName"));
        const XmlNode uri = child.FirstChild();
        if (!uri)
            return;
        const std::string entry = EntryName(uri.Text());
        if (entry.empty() || !package_.Contains(entry))
            return;
        const std::filesystem::path target = working_.FreePathFor(name);
        if (!ExtractEntry(entry, target)) {
            MakeWritableAndDelete(target);
            return;
        }
        CComPtr<IAttachment> attachment;
        const HRESULT added = list->Add(CComBSTR(WideFromPath(target).c_str()), CComBSTR(name.c_str()), &attachment);
        MakeWritableAndDelete(target);
        if (FAILED(added))
            return;
    }
}

// A relationship needs its two connection groups; a third child that is a
// floating topic gives the label, any other third child reads as finish-to-start.
void MapImporter::ReadRelationship(const XmlNode& node)
{
    const XmlNode first = node.FirstChild();
    const XmlNode second = first ? first.NextSibling() : XmlNode();
    if (!second)
        return;
    const XmlNode third = second.NextSibling();
    std::wstring label;
    if (third)
        label = third.NameIs(L"ap:FloatingTopics") ? ReadFloatingTopicText(third) : L"FS";
    LinkTopics(ReadObjectReference(first), ReadObjectReference(second), label);
}

void MapImporter::LinkTopics(const std::wstring& predecessor, const std::wstring& successor, const std::wstring& label)
{
    const auto from = topics_.find(predecessor);
    const auto to = topics_.find(successor);
    if (predecessor.empty() || successor.empty() || from == topics_.end() || to == topics_.end())
        return; // an end that no topic of the map had: nothing to link
    tree_->DependencyLink(from->second, to->second, DependencyTypeOfLabel(label));
}

} // namespace rux::mapferry
