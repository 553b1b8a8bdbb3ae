#include "peers/mindmanager/map/MapDocument.h"

#include "peers/mindmanager/map/MapPackage.h"
#include "peers/mindmanager/map/MapXml.h"

#include <algorithm>

namespace rux::mindmap {

namespace {

constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>  ";

std::wstring NewMapText()
{
    const std::wstring a(kApplicationNamespace), c(kCoreNamespace), p(kPrimitiveNamespace), d(kDeltaNamespace);
    return L"<ap:Map xmlns:ap=\"" + a + L"\" xmlns:cor=\"" + c + L"\" xmlns:pri=\"" + p + L"\" xmlns:xsi=\"" +
           std::wstring(kSchemaInstanceNamespace) + L"\" xsi:schemaLocation=\"" + a + L" " + a + L" " + c + L" " + c +
           L" " + d + L" " + d + L" " + p + L" " + p +
           L"\"><ap:OneTopic><ap:Topic><ap:Text PlainText=\"\"><ap:Font /></ap:Text></ap:Topic></ap:OneTopic>"
           L"<ap:Relationships /></ap:Map>";
}

std::vector<xml::XmlNode> TopicChildren(xml::XmlNode topic)
{
    std::vector<xml::XmlNode> topics;
    for (xml::XmlNode sub : ChildrenNamed(topic, "ap:SubTopics"))
        for (xml::XmlNode child : ChildrenNamed(sub, "ap:Topic"))
            topics.push_back(child);
    return topics;
}

} // namespace

MapDocument::MapDocument() = default;

MapDocument::~MapDocument()
{
    Reset();
}

void MapDocument::Reset()
{
    // Removed subtrees go before their document: their names live in its dictionary.
    for (xml::XmlNode& node : detached_)
        node.Remove();
    detached_.clear();
    topicsByGuid_.clear();
    relationshipsByTopic_.clear();
    taskRevisions_.clear();
    central_ = {};
    dom_.reset();
    package_.reset();
    path_.clear();
    modified_ = false;
    ++generation_;
    ++revision_;
    ++treeRevision_;
}

void MapDocument::CreateNew(std::wstring_view centralText)
{
    auto dom = std::make_unique<xml::XmlDocument>();
    dom->LoadText(NewMapText());
    std::wstring ignored;
    Adopt(std::move(dom), std::make_unique<MapPackage>(), {}, &ignored);
    SetText(central_, centralText);
    Guid(central_);
    modified_ = false;
}

bool MapDocument::Open(const std::filesystem::path& file, std::wstring* error)
{
    auto package = std::make_unique<MapPackage>();
    std::vector<std::uint8_t> bytes;
    if (!package->Read(file, &bytes, error))
        return false;
    auto dom = std::make_unique<xml::XmlDocument>();
    if (!dom->LoadBytes(bytes)) {
        const xml::SaxError& e = dom->LastError();
        *error = MapFileError(file, L"holds a \"Document.xml\" that is not well-formed XML (line " +
                                        std::to_wstring(e.line) + L", column " + std::to_wstring(e.column) + L": " +
                                        e.message + L")");
        return false;
    }
    return Adopt(std::move(dom), std::move(package), file, error);
}

bool MapDocument::Adopt(std::unique_ptr<xml::XmlDocument> dom, std::unique_ptr<MapPackage> package,
                        const std::filesystem::path& file, std::wstring* error)
{
    xml::XmlNode root = dom->DocumentElement();
    xml::XmlNode central = ChildNamed(ChildNamed(root, "ap:OneTopic"), "ap:Topic");
    if (!IsNamed(root, "ap:Map") || !central) {
        *error = MapFileError(file, L"holds no map: \"Document.xml\" has no ap:Map with an ap:OneTopic topic");
        return false;
    }
    // Index the new tree before anything of the old one goes.
    TopicIndex index;
    std::vector<std::pair<xml::XmlNode, int>> pending{{central, 0}};
    while (!pending.empty()) {
        auto [topic, depth] = pending.back();
        pending.pop_back();
        if (depth > kMaxTopicDepth) {
            *error = MapFileError(file, L"nests topics deeper than " + std::to_wstring(kMaxTopicDepth) + L" levels");
            return false;
        }
        if (std::wstring id = topic.PlainAttributeText("OId"); !id.empty())
            index.emplace(std::move(id), topic.Raw());
        // TopicChildren's walk, without a list made for each topic.
        for (xml::XmlNode sub = topic.FirstChild(); sub; sub = sub.NextSibling())
            if (IsNamed(sub, "ap:SubTopics"))
                for (xml::XmlNode child = sub.FirstChild(); child; child = child.NextSibling())
                    if (IsNamed(child, "ap:Topic"))
                        pending.emplace_back(child, depth + 1);
    }
    RelationshipIndex relationships = IndexRelationships(root);
    Reset();
    dom_ = std::move(dom);
    package_ = std::move(package);
    path_ = file;
    central_ = central;
    topicsByGuid_ = std::move(index);
    relationshipsByTopic_ = std::move(relationships);
    return true;
}

bool MapDocument::Reload(std::wstring* error)
{
    if (path_.empty()) {
        *error = L"The map has no file to read again.";
        return false;
    }
    const std::filesystem::path file = path_;
    if (!Open(file, error))
        return false;
    FireDocument(MapEventKind::Reloaded, MapEventPhase::After);
    return true;
}

bool MapDocument::Save(std::wstring* error)
{
    if (path_.empty()) {
        *error = L"The map has no file yet: save it under a name first.";
        return false;
    }
    return SaveAs(path_, error);
}

bool MapDocument::SaveAs(const std::filesystem::path& file, std::wstring* error)
{
    if (!dom_) {
        *error = L"There is no map to save.";
        return false;
    }
    FireDocument(MapEventKind::Saved, MapEventPhase::Before);
    if (!package_->Write(file, DocumentText(), error))
        return false;
    path_ = file;
    modified_ = false;
    FireDocument(MapEventKind::Saved, MapEventPhase::After);
    return true;
}

void MapDocument::Close()
{
    if (dom_)
        FireDocument(MapEventKind::Closed, MapEventPhase::Before);
    Reset();
}

void MapDocument::Drop()
{
    if (dom_)
        FireDocument(MapEventKind::Dropped, MapEventPhase::Before);
}

std::string MapDocument::DocumentText() const
{
    return dom_ ? dom_->ToUtf8(kHead) : std::string();
}

void MapDocument::AddListener(MapListener* listener)
{
    listeners_.push_back(listener);
}

void MapDocument::RemoveListener(MapListener* listener)
{
    std::erase(listeners_, listener);
}

void MapDocument::FireObject(MapEventKind kind, MapEventPhase phase, xml::XmlNode object, bool attachments)
{
    ++revision_;
    for (MapListener* listener : std::vector<MapListener*>(listeners_))
        listener->MapObjectEvent(kind, phase, object, attachments);
}

void MapDocument::FireDocument(MapEventKind kind, MapEventPhase phase)
{
    ++revision_;
    for (MapListener* listener : std::vector<MapListener*>(listeners_))
        listener->MapDocumentEvent(kind, phase);
}

void MapDocument::Touch(xml::XmlNode topic, bool attachments, const std::function<void()>& edit)
{
    FireObject(MapEventKind::Modified, MapEventPhase::Before, topic, attachments);
    edit();
    modified_ = true;
    FireObject(MapEventKind::Modified, MapEventPhase::After, topic, attachments);
}

xml::XmlNode MapDocument::MapRoot() const
{
    return dom_ ? dom_->DocumentElement() : xml::XmlNode();
}

void MapDocument::EnsureStandinNamespace()
{
    MapRoot().DeclareNamespace(kStandinPrefix, kStandinNamespace);
}

// -- Topics -------------------------------------------------------------------

std::wstring MapDocument::Guid(xml::XmlNode topic)
{
    if (!topic)
        return {};
    std::wstring id = topic.AttributeText(L"OId");
    if (id.empty()) {
        id = NewObjectId();
        topic.SetAttribute(L"OId", id);
        topicsByGuid_.emplace(id, topic.Raw());
    }
    return id;
}

xml::XmlNode MapDocument::FindTopic(std::wstring_view guid) const
{
    auto found = topicsByGuid_.find(guid);
    return found == topicsByGuid_.end() ? xml::XmlNode() : xml::XmlNode(found->second);
}

bool MapDocument::IsLive(xml::XmlNode object) const
{
    const xml::XmlNode root = MapRoot();
    for (xml::XmlNode up = object; up; up = up.Parent())
        if (up.Raw() == root.Raw())
            return true;
    return false;
}

bool MapDocument::IsLive(xml::XmlNode object, LiveMemo& memo) const
{
    // Only a change of the tree takes an element out of it or puts it back.
    if (memo.treeRevision != treeRevision_) {
        memo.live = IsLive(object);
        memo.treeRevision = treeRevision_;
    }
    return memo.live;
}

std::vector<xml::XmlNode> MapDocument::AllTopics(bool includeFiltered) const
{
    std::vector<xml::XmlNode> topics;
    std::vector<xml::XmlNode> pending{central_};
    while (!pending.empty()) {
        xml::XmlNode topic = pending.back();
        pending.pop_back();
        if (includeFiltered || !Flag(topic, TopicFlag::Filtered))
            topics.push_back(topic);
        std::vector<xml::XmlNode> children = TopicChildren(topic);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return topics;
}

std::vector<xml::XmlNode> MapDocument::AllTopicsBelow(xml::XmlNode topic) const
{
    std::vector<xml::XmlNode> below = TopicChildren(topic);
    for (std::size_t i = 0; i < below.size(); ++i)
        for (xml::XmlNode child : TopicChildren(below[i]))
            below.push_back(child);
    return below;
}

std::vector<xml::XmlNode> MapDocument::SubTopics(xml::XmlNode topic, bool includeFiltered) const
{
    std::vector<xml::XmlNode> topics = TopicChildren(topic);
    if (!includeFiltered)
        std::erase_if(topics, [this](xml::XmlNode t) { return Flag(t, TopicFlag::Filtered); });
    return topics;
}

xml::XmlNode MapDocument::ParentTopic(xml::XmlNode topic) const
{
    xml::XmlNode sub = topic.Parent();
    return IsNamed(sub, "ap:SubTopics") ? sub.Parent() : xml::XmlNode();
}

xml::XmlNode MapDocument::NextSibling(xml::XmlNode topic) const
{
    for (xml::XmlNode next = topic.NextSibling(); next; next = next.NextSibling())
        if (IsNamed(next, "ap:Topic"))
            return next;
    return {};
}

bool MapDocument::IsFloating(xml::XmlNode topic) const
{
    return IsNamed(topic.Parent(), "ap:FloatingTopics") && !IsCallout(topic);
}

bool MapDocument::IsCallout(xml::XmlNode topic) const
{
    return bool(CalloutRelationship(topic));
}

xml::XmlNode MapDocument::CalloutRelationship(xml::XmlNode topic) const
{
    xml::XmlNode floating = topic.Parent();
    xml::XmlNode owner = floating.Parent();
    return IsNamed(floating, "ap:FloatingTopics") && IsNamed(owner, "ap:Relationship") ? owner : xml::XmlNode();
}

xml::XmlNode MapDocument::AddSubTopic(xml::XmlNode parent, std::wstring_view text)
{
    if (!parent || !IsLive(parent) || !IsNamed(parent, "ap:Topic"))
        return {};
    xml::XmlNode sub = ChildNamed(parent, "ap:SubTopics");
    if (!sub) {
        // Sub-topics stand first in a topic, as the map schema writes them.
        sub = parent.AppendElement(L"ap:SubTopics");
        parent.InsertChildBefore(sub, parent.FirstChild());
    }
    xml::XmlNode topic = sub.AppendElement(L"ap:Topic");
    Guid(topic);
    AppendTopicText(topic, text);
    modified_ = true;
    ++treeRevision_;
    FireObject(MapEventKind::Added, MapEventPhase::After, topic);
    return topic;
}

bool MapDocument::MoveTopic(xml::XmlNode topic, xml::XmlNode parent, std::size_t position)
{
    if (!topic || IsCentral(topic) || !IsLive(topic) || !IsLive(parent) || !IsNamed(parent, "ap:Topic"))
        return false;
    for (xml::XmlNode up = parent; up; up = up.Parent())
        if (up.Raw() == topic.Raw())
            return false; // not below itself
    bool moved = false;
    Touch(topic, false, [&] {
        xml::XmlNode sub = EnsureChild(parent, L"ap:SubTopics");
        std::vector<xml::XmlNode> siblings = ChildrenNamed(sub, "ap:Topic");
        std::erase_if(siblings, [&](xml::XmlNode t) { return t.Raw() == topic.Raw(); });
        xml::XmlNode before = position >= 1 && position <= siblings.size() ? siblings[position - 1] : xml::XmlNode();
        xml::XmlNode oldSub = topic.Parent();
        moved = sub.InsertChildBefore(topic, before);
        if (moved && oldSub.Raw() != sub.Raw() && !ChildNamed(oldSub, "ap:Topic"))
            Detach(oldSub);
        ++treeRevision_;
    });
    return moved;
}

bool MapDocument::DeleteTopic(xml::XmlNode topic)
{
    if (!topic || IsCentral(topic) || !IsLive(topic) || IsCallout(topic))
        return false;
    // Relationships to the subtree would point at nothing: they go first.
    std::vector<xml::XmlNode> subtree = AllTopicsBelow(topic);
    subtree.insert(subtree.begin(), topic);
    for (xml::XmlNode each : subtree)
        for (xml::XmlNode relationship : TopicRelationships(each))
            DeleteRelationship(relationship);
    FireObject(MapEventKind::Deleted, MapEventPhase::Before, topic);
    for (xml::XmlNode each : subtree)
        topicsByGuid_.erase(each.AttributeText(L"OId"));
    xml::XmlNode sub = topic.Parent();
    Detach(topic);
    if (IsNamed(sub, "ap:SubTopics") && !ChildNamed(sub, "ap:Topic"))
        Detach(sub);
    modified_ = true;
    ++treeRevision_;
    FireObject(MapEventKind::Deleted, MapEventPhase::After, topic);
    return true;
}

void MapDocument::Detach(xml::XmlNode node)
{
    node.Unlink();
    detached_.push_back(node);
    ++treeRevision_;
}

} // namespace rux::mindmap
