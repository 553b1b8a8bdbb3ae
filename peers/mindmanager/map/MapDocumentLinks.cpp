// Relationships and attachments of MapDocument, in the map schema's shape.

#include "peers/mindmanager/map/MapDocument.h"

#include "peers/mindmanager/map/MapPackage.h"
#include "peers/mindmanager/map/MapXml.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFile.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/zip/MapPackageBounds.h"

#include <chrono>

namespace rux::mindmap {

namespace {

// A declared size that is no whole count of bytes (negative, too large, not a
// number) is unknown, as a missing one is.
std::uint64_t DeclaredSize(std::optional<double> value)
{
    // Written as !(>= 0) so that a NaN is refused along with negative numbers. The upper bound is
    // 2^64, the first value a uint64_t cannot hold; converting it or more would be undefined. A
    // fraction is cut off: 12.7 gives 12, while -1 gives 0.
    if (!value || !(*value >= 0) || *value >= 18446744073709551616.0)
        return 0;
    return std::uint64_t(*value);
}

// Index "0" is the end a relationship starts from and "1" the end it leads to. The first group
// with the index decides, and the result is the element whose OIdRef names the topic.
xml::XmlNode ConnectionReference(xml::XmlNode relationship, std::wstring_view index)
{
    for (xml::XmlNode group = relationship.FirstChild(); group; group = group.NextSibling())
        if (IsNamed(group, "ap:ConnectionGroup") && group.PlainAttributeText("Index") == index)
            return ChildNamed(ChildNamed(group, "ap:Connection"), "ap:ObjectReference");
    return {};
}

// The nesting of group, connection and reference is the path ConnectionReference walks, so the two
// have to change together. target is a topic's Guid.
void AddConnection(xml::XmlNode relationship, const wchar_t* index, const wchar_t* cy, std::wstring_view target)
{
    xml::XmlNode group = relationship.AppendElement(L"ap:ConnectionGroup");
    group.SetAttribute(L"Index", index);
    xml::XmlNode connection = group.AppendElement(L"ap:Connection");
    connection.SetAttribute(L"Dirty", L"0000000000000001");
    connection.SetAttribute(L"CX", L"25.");
    connection.SetAttribute(L"CY", cy);
    connection.AppendElement(L"ap:ObjectReference").SetAttribute(L"OIdRef", target);
}

// Each wide character gives exactly one byte and those outside ASCII become '_', so "bin/é.bin"
// turns into "bin/_.bin". Different texts can therefore give the same result.
std::string Narrow(std::wstring_view text)
{
    std::string result;
    for (wchar_t c : text)
        result += c < 0x80 ? char(c) : '_';
    return result;
}

DATE FileDate(const std::filesystem::path& file)
{
    std::error_code ignored;
    const auto written = std::filesystem::last_write_time(file, ignored);
    const auto system = std::chrono::file_clock::to_sys(written);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch());
    // Whole seconds since 1970 become days with a fraction: noon UTC on 2 January 1970 is 129600
    // seconds, or 1.5 days, which gives 25570.5.
    return 25569.0 + double(seconds.count()) / 86400.0; // 1970-01-01 is OLE day 25569
}

} // namespace

std::vector<xml::XmlNode> MapDocument::Relationships() const
{
    return ChildrenNamed(ChildNamed(MapRoot(), "ap:Relationships"), "ap:Relationship");
}

// Answered from the index and not by walking all relationships. The result is a copy, so a caller
// may delete relationships while going through it, although each deletion changes the indexed
// list.
std::vector<xml::XmlNode> MapDocument::TopicRelationships(xml::XmlNode topic) const
{
    std::vector<xml::XmlNode> found;
    const std::wstring id = topic.AttributeText(L"OId");
    if (const auto listed = relationshipsByTopic_.find(id); !id.empty() && listed != relationshipsByTopic_.end())
        for (_xmlNode* relationship : listed->second)
            found.emplace_back(relationship);
    return found;
}

MapDocument::RelationshipIndex MapDocument::IndexRelationships(xml::XmlNode root)
{
    RelationshipIndex index;
    const xml::XmlNode list = ChildNamed(root, "ap:Relationships");
    std::size_t count = 0;
    // Counts every child, whatever its name, so the number is an upper bound for the
    // relationships: ten children reserve room for twenty keys.
    for (xml::XmlNode child = list.FirstChild(); child; child = child.NextSibling())
        ++count;
    index.reserve(2 * count); // two ends each: the index grows without rehashing
    for (xml::XmlNode relationship = list.FirstChild(); relationship; relationship = relationship.NextSibling())
        if (IsNamed(relationship, "ap:Relationship"))
            IndexRelationship(index, relationship);
    return index;
}

// A relationship with only one readable end is still listed under that end, and one with the same
// Guid at both ends is listed once. Appending keeps document order only because callers pass
// relationships in that order, or a new one that stands last.
void MapDocument::IndexRelationship(RelationshipIndex& index, xml::XmlNode relationship)
{
    const std::wstring from = ConnectionReference(relationship, L"0").PlainAttributeText("OIdRef");
    const std::wstring to = ConnectionReference(relationship, L"1").PlainAttributeText("OIdRef");
    if (!from.empty())
        index[from].push_back(relationship.Raw());
    if (!to.empty() && to != from)
        index[to].push_back(relationship.Raw());
}

// The lists to clean are found through the references in the element, so these must still name the
// ends it was indexed under. An end without a list is skipped, which also covers a second pass
// over the same Guid. Emptied lists are dropped so that the index holds no keys without
// relationships.
void MapDocument::UnindexRelationship(xml::XmlNode relationship)
{
    for (const wchar_t* end : {L"0", L"1"}) {
        const auto listed = relationshipsByTopic_.find(ConnectionReference(relationship, end).AttributeText(L"OIdRef"));
        if (listed == relationshipsByTopic_.end())
            continue;
        std::erase(listed->second, relationship.Raw());
        if (listed->second.empty())
            relationshipsByTopic_.erase(listed);
    }
}

// With create false the result is null in a map that has no relationships element yet;
// AddRelationship asks for it to be made.
xml::XmlNode MapDocument::RelationshipsElement(bool create)
{
    xml::XmlNode element = ChildNamed(MapRoot(), "ap:Relationships");
    if (!element && create) {
        element = MapRoot().AppendElement(L"ap:Relationships");
        // After the topics, where the map schema has it.
        MapRoot().InsertChildBefore(element, ChildNamed(MapRoot(), "ap:OneTopic").NextSibling());
    }
    return element;
}

// Refuses, with a null result and no event, a missing end, a topic joined to itself, an end no
// longer in the tree and an end that is not an ap:Topic, such as another relationship.
xml::XmlNode MapDocument::AddRelationship(xml::XmlNode from, xml::XmlNode to, std::wstring_view label)
{
    if (!from || !to || from.Raw() == to.Raw() || !IsLive(from) || !IsLive(to) || !IsNamed(from, "ap:Topic") ||
        !IsNamed(to, "ap:Topic"))
        return {};
    // Guid gives a topic an identifier if it has none, which has to happen before the connections
    // are written: they refer to the topics by that text alone.
    const std::wstring fromId = Guid(from), toId = Guid(to);
    xml::XmlNode relationship = RelationshipsElement(true).AppendElement(L"ap:Relationship");
    relationship.SetAttribute(L"OId", NewObjectId());
    AddConnection(relationship, L"0", L"3.", fromId);
    AddConnection(relationship, L"1", L"-3.", toId);
    if (!label.empty()) {
        AppendTopicText(relationship.AppendElement(L"ap:FloatingTopics").AppendElement(L"ap:Topic"), label);
    }
    // Indexing reads the ends back from the element, so it comes after both connections are in
    // place. The index and the revisions are settled before the event, because a listener may ask
    // for the topic's relationships at once.
    IndexRelationship(relationshipsByTopic_, relationship);
    modified_ = true;
    ++treeRevision_;
    FireObject(MapEventKind::Added, MapEventPhase::After, relationship);
    return relationship;
}

// The starting topic comes first. The ends are looked up by Guid at every call, so an end whose
// topic has left the index comes back null while the relationship itself remains.
std::pair<xml::XmlNode, xml::XmlNode> MapDocument::Ends(xml::XmlNode relationship) const
{
    return {FindTopic(ConnectionReference(relationship, L"0").AttributeText(L"OIdRef")),
            FindTopic(ConnectionReference(relationship, L"1").AttributeText(L"OIdRef"))};
}

std::vector<xml::XmlNode> MapDocument::LabelTopics(xml::XmlNode relationship) const
{
    return ChildrenNamed(ChildNamed(relationship, "ap:FloatingTopics"), "ap:Topic");
}

bool MapDocument::DeleteRelationship(xml::XmlNode relationship)
{
    if (!IsNamed(relationship, "ap:Relationship") || !IsLive(relationship))
        return false;
    // The first event comes while the relationship is still in the tree and indexed, so listeners
    // can ask for its ends and labels. The second comes when it is out of both; its element is
    // kept, so the handle they receive still works.
    FireObject(MapEventKind::Deleted, MapEventPhase::Before, relationship);
    UnindexRelationship(relationship);
    Detach(relationship);
    modified_ = true;
    ++treeRevision_;
    FireObject(MapEventKind::Deleted, MapEventPhase::After, relationship);
    return true;
}

// -- Attachments ----------------------------------------------------------------

std::vector<AttachmentInfo> MapDocument::Attachments(xml::XmlNode topic) const
{
    std::vector<AttachmentInfo> found;
    // Each ap:AttachmentData gives one entry here, even with fields missing or unreadable, so a
    // position in this list is the same position in the element lists that RemoveAttachment and
    // RenameAttachment work on. Skipping a damaged one would shift the index of those after it.
    for (xml::XmlNode data : ChildrenNamed(ChildNamed(topic, "ap:AttachmentGroup"), "ap:AttachmentData")) {
        AttachmentInfo info;
        info.name = data.AttributeText(L"FileName");
        info.size = DeclaredSize(LeadingNumber(data.AttributeText(L"FileSize")));
        info.created = ParseMapDate(data.AttributeText(L"FileCreated")).value_or(0);
        info.modified = ParseMapDate(data.AttributeText(L"FileModified")).value_or(0);
        std::wstring uri = ChildNamed(data, "cor:Uri").Text();
        // Only a Uri that starts with the archive prefix names an entry of the package; the rest
        // of it is the entry's name. With another Uri, entry stays empty and the attachment is
        // still listed.
        if (uri.starts_with(kArchiveUriPrefix))
            info.entry = Narrow(std::wstring_view(uri).substr(kArchiveUriPrefix.size()));
        found.push_back(std::move(info));
    }
    return found;
}

bool MapDocument::AddAttachment(xml::XmlNode topic, const std::filesystem::path& file, std::wstring* error)
{
    if (!topic || !IsNamed(topic, "ap:Topic") || !IsLive(topic)) {
        *error = L"The topic is no longer in the map.";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // The file is read whole, within the size limit for a map entry, before the map changes. A
    // file that is too large or cannot be read therefore leaves neither an entry nor an element
    // behind.
    if (const files::WholeFileRead read = files::ReadWholeFile(file, bytes, zip::kMaxMapEntryBytes); !read) {
        *error = L"The file \"" + file.wstring() + L"\" " + files::WholeFileErrorText(read.error) + L".";
        return false;
    }
    std::wstring id = NewObjectId();
    // The identifier becomes part of an entry name, where a '/' would start another folder level:
    // "a/b+c=" turns into "a_b_c_".
    for (wchar_t& c : id)
        if (c == L'/' || c == L'+' || c == L'=')
            c = L'_';
    const std::string entry = "bin/" + Narrow(id) + ".bin";
    // Taken before the bytes are moved into the package, since the vector's size cannot be relied
    // on afterwards.
    const std::uint64_t size = bytes.size();
    package_->AddEntry(entry, std::move(bytes));
    const std::wstring stamp = FormatMapDate(FileDate(file));
    Touch(topic, true, [&] {
        xml::XmlNode group = EnsureChild(topic, L"ap:AttachmentGroup");
        xml::XmlNode data = group.AppendElement(L"ap:AttachmentData");
        // The new element is already in the group when it is counted, hence the minus one: the
        // third attachment gets Index 2.
        data.SetAttribute(L"Index", std::to_wstring(ChildrenNamed(group, "ap:AttachmentData").size() - 1));
        data.SetAttribute(L"Dirty", L"0000000000000001");
        data.SetAttribute(L"FileName", file.filename().wstring());
        // Numbers are written here with a trailing point, as in the connections above; a file of
        // 1234 bytes is stored as "1234.".
        data.SetAttribute(L"FileSize", std::to_wstring(size) + L".");
        // Both dates come from the file's last write time; its creation time is not read.
        data.SetAttribute(L"FileCreated", stamp);
        data.SetAttribute(L"FileModified", stamp);
        xml::XmlNode uri = data.AppendElement(L"cor:Uri");
        uri.SetAttribute(L"xsi:nil", L"false");
        uri.AppendText(std::wstring(kArchiveUriPrefix) + std::wstring(entry.begin(), entry.end()));
    });
    return true;
}

bool MapDocument::RemoveAttachment(xml::XmlNode topic, std::size_t index)
{
    std::vector<xml::XmlNode> data = ChildrenNamed(ChildNamed(topic, "ap:AttachmentGroup"), "ap:AttachmentData");
    if (index >= data.size())
        return false;
    // The entry name is read before the edit, while the element still stands at this index;
    // afterwards the same index would name the next attachment or none.
    const std::string entry = Attachments(topic)[index].entry;
    Touch(topic, true, [&] {
        Detach(data[index]);
        // Taking the element out of the list first lets the loop number the rest without a gap: of
        // 0, 1 and 2, removing 1 leaves the old 2 as 1.
        data.erase(data.begin() + std::ptrdiff_t(index));
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i].SetAttribute(L"Index", std::to_wstring(i));
    });
    // The bytes go with the last reference to them.
    for (xml::XmlNode each : AllTopics(true))
        for (const AttachmentInfo& info : Attachments(each))
            if (info.entry == entry)
                return true;
    // Reached only when no topic still names the entry. The search comes after the edit, so the
    // removed element no longer counts, and it includes filtered topics, whose attachments need
    // their bytes although they are hidden.
    package_->DropEntry(entry);
    return true;
}

// Changes only the name shown for the attachment. The package entry is named after an identifier
// and not after the file, so no bytes move and two attachments may bear the same name. An empty
// name is refused.
bool MapDocument::RenameAttachment(xml::XmlNode topic, std::size_t index, std::wstring_view name)
{
    std::vector<xml::XmlNode> data = ChildrenNamed(ChildNamed(topic, "ap:AttachmentGroup"), "ap:AttachmentData");
    if (index >= data.size() || name.empty())
        return false;
    Touch(topic, true, [&] { data[index].SetAttribute(L"FileName", name); });
    return true;
}

bool MapDocument::SaveAttachmentAs(xml::XmlNode topic, std::size_t index, const std::filesystem::path& file,
                                   std::wstring* error)
{
    const std::vector<AttachmentInfo> all = Attachments(topic);
    if (index >= all.size()) {
        *error = L"The topic has no attachment " + std::to_wstring(index + 1) + L".";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // The bytes are fetched before the target is opened for writing, so an entry that cannot be
    // read leaves an existing file at that path as it was.
    if (!package_->EntryBytes(all[index].entry, &bytes, error))
        return false;
    std::string reason;
    if (!files::WriteFileAtomically(file, std::span<const std::uint8_t>(bytes), &reason)) {
        *error = L"The file \"" + file.wstring() + L"\" cannot be written (" +
                 std::wstring(reason.begin(), reason.end()) + L").";
        return false;
    }
    return true;
}

} // namespace rux::mindmap
