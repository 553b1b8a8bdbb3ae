#pragma once
// A mind map kept as the DOM of its "Document.xml" inside a .mmap package.
// Topics, relationships and the rest are handles to elements of that DOM, so
// whatever the model does not understand stays where it stood and is written
// back unchanged; package entries other than "Document.xml" are copied into
// every save. Saves replace the file only when the new package is complete.
//
// Elements the map schema of 2003 defines are read and written in that schema;
// what it has no element for (attributes per namespace, notes, hyperlinks,
// colours, collapsed and filtered state, task text and unit) is kept in
// elements and attributes of our own namespace (kStandinNamespace).
//
// Every edit tells the listeners: a topic or relationship added (after), deleted
// (before and after) or modified (before and after); the map saved (before and
// after), closed, reloaded or dropped. Removed elements stay allocated until the
// document goes, so handles to them never dangle; IsLive tells them apart.

#include "peers/mindmanager/map/MapNames.h"
#include "peers/mindmanager/map/TaskInfo.h"
#include "platform/base/WideTextHash.h"
#include "platform/base/WinTypes.h"
#include "platform/xml/XmlDocument.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rux::mindmap {

class MapPackage;

// Topics by Guid, found by a view of the Guid's text without building a key.
using TopicIndex = WideTextMap<_xmlNode*>;

enum class MapEventKind : LONG {
    Added = 1,
    Deleted = 2,
    Modified = 4,
    Saved = 32,
    Closed = 64,
    Reloaded = 128,
    Dropped = 256,
};
enum class MapEventPhase : SHORT { Before = 1, After = 2 };

// Hears every change of a map. A handler may edit the map (a save's first
// phase is the place to add what the file should hold); those edits are heard in turn.
class MapListener {
public:
    virtual ~MapListener() = default;
    // object is a topic or a relationship element.
    virtual void MapObjectEvent(MapEventKind kind, MapEventPhase phase, xml::XmlNode object, bool attachments) = 0;
    virtual void MapDocumentEvent(MapEventKind kind, MapEventPhase phase) = 0;
};

// One attachment of a topic, as its element describes it.
struct AttachmentInfo {
    std::wstring name;
    std::uint64_t size = 0;
    DATE created = 0;
    DATE modified = 0;
    std::string entry; // the package entry holding the bytes
};

// What a holder of an element keeps of the answer to IsLive: the tree revision
// it was found at and the answer, which stands while the tree does.
struct LiveMemo {
    std::uint64_t treeRevision = ~std::uint64_t(0);
    bool live = false;
};

class MapDocument {
public:
    // Bounds for maps from anywhere; the package's sizes are bounded where it is read (MapPackage).
    static constexpr int kMaxTopicDepth = 400;

    MapDocument();
    ~MapDocument();
    MapDocument(const MapDocument&) = delete;
    MapDocument& operator=(const MapDocument&) = delete;

    // A new map holding only its central topic; it has no file until SaveAs.
    void CreateNew(std::wstring_view centralText = L"Central Topic");
    // Reads a package; on failure the document is left as it was and error names the file and the cause.
    bool Open(const std::filesystem::path& file, std::wstring* error);
    // Reads the document's own file again (event Reloaded).
    bool Reload(std::wstring* error);
    bool Save(std::wstring* error);
    bool SaveAs(const std::filesystem::path& file, std::wstring* error);
    void Close(); // event Closed; the document is then empty
    void Drop();  // event Dropped, for a map taken away from its window
    const std::filesystem::path& FilePath() const { return path_; }
    bool IsOpen() const { return bool(central_); }
    bool IsModified() const { return modified_; }
    // Moves on whenever the whole tree is replaced or dropped (open, reload,
    // close): handles taken before then are no longer valid.
    std::uint64_t Generation() const { return generation_; }
    // Moves on with every change the listeners hear (before they hear it) and
    // whenever the tree is replaced: what was read of a topic at one revision
    // stands while the revision does.
    std::uint64_t Revision() const { return revision_; }
    // Moves on whenever a topic is added, moved, removed, replaced with its
    // XML, shown or hidden, a relationship (with its label topics) is added or
    // removed, and whenever the tree is replaced: a list of topics read at one
    // tree revision stands while it does, whatever else is written meanwhile.
    std::uint64_t TreeRevision() const { return treeRevision_; }
    // Moves on whenever the topic's task information is written (SetTask with
    // a change, SetTopicXml); 0 for a topic never written. With the generation
    // it tells whether what was read of the task information stands.
    std::uint64_t TaskRevision(xml::XmlNode topic) const;

    void AddListener(MapListener* listener);
    void RemoveListener(MapListener* listener);

    // -- Topics ---------------------------------------------------------------
    xml::XmlNode CentralTopic() const { return central_; }
    // The 24-character identifier; a topic without one is given one now.
    std::wstring Guid(xml::XmlNode topic);
    xml::XmlNode FindTopic(std::wstring_view guid) const;
    bool IsLive(xml::XmlNode object) const;
    // The same, asked again only when the tree changed since the memo was written.
    bool IsLive(xml::XmlNode object, LiveMemo& memo) const;
    // Every topic of the tree, the central one first, in document order.
    std::vector<xml::XmlNode> AllTopics(bool includeFiltered) const;
    std::vector<xml::XmlNode> SubTopics(xml::XmlNode topic, bool includeFiltered) const;
    xml::XmlNode ParentTopic(xml::XmlNode topic) const;
    xml::XmlNode NextSibling(xml::XmlNode topic) const;
    bool IsCentral(xml::XmlNode topic) const { return topic && topic.Raw() == central_.Raw(); }
    bool IsFloating(xml::XmlNode topic) const;
    bool IsCallout(xml::XmlNode topic) const;
    // The relationship a callout (label) topic belongs to, or null.
    xml::XmlNode CalloutRelationship(xml::XmlNode topic) const;

    xml::XmlNode AddSubTopic(xml::XmlNode parent, std::wstring_view text);
    // Moves a topic below a parent, to position (from 1; past the end appends).
    bool MoveTopic(xml::XmlNode topic, xml::XmlNode parent, std::size_t position);
    bool DeleteTopic(xml::XmlNode topic);

    // -- Topic fields -----------------------------------------------------------
    std::wstring Text(xml::XmlNode topic) const;
    bool SetText(xml::XmlNode topic, std::wstring_view text);
    TaskInfo Task(xml::XmlNode topic) const;
    // Writes only the fields that differ from what the topic holds.
    bool SetTask(xml::XmlNode topic, const TaskInfo& task);
    // The same for a caller that holds what the topic has now (before), read since the last change.
    bool SetTask(xml::XmlNode topic, const TaskInfo& before, const TaskInfo& task);
    std::wstring AttributeValue(xml::XmlNode topic, std::wstring_view ns, std::wstring_view name) const;
    bool SetAttributeValue(xml::XmlNode topic, std::wstring_view ns, std::wstring_view name, std::wstring_view value);
    std::wstring Notes(xml::XmlNode topic) const;
    bool SetNotes(xml::XmlNode topic, std::wstring_view text);
    Hyperlink Link(xml::XmlNode topic) const;
    bool SetLink(xml::XmlNode topic, const Hyperlink& link); // an empty address removes it
    // Colour as 0xAARRGGBB, or nullopt for automatic.
    std::optional<ULONG> Color(xml::XmlNode topic, TopicColor which) const;
    bool SetColor(xml::XmlNode topic, TopicColor which, std::optional<ULONG> value);
    bool Flag(xml::XmlNode topic, TopicFlag which) const;
    bool SetFlag(xml::XmlNode topic, TopicFlag which, bool value);

    // The topic's element with its subtree, as text that parses alone. The text
    // stands until the next call: the room of a large subtree's text is kept
    // for the next one instead of taken afresh each time.
    std::wstring_view TopicXml(xml::XmlNode topic) const;
    // Replaces the topic's attributes and content by those of an ap:Topic element
    // in text; the topic keeps its Guid when the text gives none.
    bool SetTopicXml(xml::XmlNode topic, std::wstring_view text, std::wstring* error);

    // -- Relationships ----------------------------------------------------------
    std::vector<xml::XmlNode> Relationships() const;
    // The relationships that have the topic at either end, in document order.
    std::vector<xml::XmlNode> TopicRelationships(xml::XmlNode topic) const;
    // An empty label makes a plain relationship.
    xml::XmlNode AddRelationship(xml::XmlNode from, xml::XmlNode to, std::wstring_view label);
    // The two topics it connects (null where the reference names no topic).
    std::pair<xml::XmlNode, xml::XmlNode> Ends(xml::XmlNode relationship) const;
    std::vector<xml::XmlNode> LabelTopics(xml::XmlNode relationship) const;
    bool DeleteRelationship(xml::XmlNode relationship);

    // -- Attachments ------------------------------------------------------------
    std::vector<AttachmentInfo> Attachments(xml::XmlNode topic) const;
    // Copies the file into the map under its base name.
    bool AddAttachment(xml::XmlNode topic, const std::filesystem::path& file, std::wstring* error);
    bool RemoveAttachment(xml::XmlNode topic, std::size_t index); // from 0
    bool RenameAttachment(xml::XmlNode topic, std::size_t index, std::wstring_view name);
    bool SaveAttachmentAs(xml::XmlNode topic, std::size_t index, const std::filesystem::path& file,
                          std::wstring* error);

    // The description of the map (our own element under the map).
    std::wstring Description() const;
    bool SetDescription(std::wstring_view text);

    // The text of Document.xml as a save writes it.
    std::string DocumentText() const;

private:
    void Reset();
    bool Adopt(std::unique_ptr<xml::XmlDocument> dom, std::unique_ptr<MapPackage> package,
               const std::filesystem::path& file, std::wstring* error);
    void EnsureStandinNamespace();
    // The topics below a topic, at any depth, not counting itself.
    std::vector<xml::XmlNode> AllTopicsBelow(xml::XmlNode topic) const;
    void Detach(xml::XmlNode node);
    // Relationships by the Guid of either end, each list in document order.
    using RelationshipIndex = std::unordered_map<std::wstring, std::vector<_xmlNode*>>;
    static RelationshipIndex IndexRelationships(xml::XmlNode root);
    static void IndexRelationship(RelationshipIndex& index, xml::XmlNode relationship);
    void UnindexRelationship(xml::XmlNode relationship);
    xml::XmlNode MapRoot() const;
    xml::XmlNode RelationshipsElement(bool create);
    xml::XmlNode StandinElement(xml::XmlNode parent, std::wstring_view name, bool create);
    void FireObject(MapEventKind kind, MapEventPhase phase, xml::XmlNode object, bool attachments = false);
    void FireDocument(MapEventKind kind, MapEventPhase phase);
    void Touch(xml::XmlNode topic, bool attachments, const std::function<void()>& edit);

    std::unique_ptr<xml::XmlDocument> dom_;
    std::unique_ptr<MapPackage> package_;
    std::filesystem::path path_;
    xml::XmlNode central_;
    TopicIndex topicsByGuid_;
    RelationshipIndex relationshipsByTopic_;
    std::vector<xml::XmlNode> detached_; // removed subtrees, freed with the document
    std::vector<MapListener*> listeners_;
    bool modified_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t revision_ = 0;
    std::uint64_t treeRevision_ = 0;
    std::unordered_map<const void*, std::uint64_t> taskRevisions_; // topic -> its last task write
    std::uint64_t taskWrites_ = 0;
    mutable std::string topicXmlUtf8_; // the last TopicXml, as written and as handed out
    mutable std::wstring topicXml_;
};

} // namespace rux::mindmap
