/*
 * Implements the topic object as a thin handle: a node, the document it belongs to and the map
 * generation the node came from. Calls that depend on the element start with Live, and its null
 * answer becomes Gone(). Simple fields go straight through the map, while tasks, notes, colours,
 * links and lists are handed out as new objects that refer back to this one. Neighbouring topics
 * and relationships are asked of the document, which keeps track of the objects it has handed out.
 */
#include "peers/mindmanager/objects/TopicObject.h"

#include "peers/mindmanager/objects/ObjectHelpers.h"
#include "peers/mindmanager/objects/TopicCollections.h"
#include "peers/mindmanager/objects/TopicFieldObjects.h"

namespace rux::mindmap {

// The generation is read once and then stays fixed, as the mark of the tree this node belongs to.
TopicObject::TopicObject(DocumentObject* document, xml::XmlNode node)
    : document_(document), node_(node), generation_(document->Map().Generation())
{
}

TopicObject::~TopicObject()
{
    // Members are released after this body, so document_ is still there to drop its record of this
    // object. The element may be gone by now, so nothing is read from it here.
    document_->Forget(this);
}

MapDocument* TopicObject::Live() const
{
    MapDocument& map = document_->Map();
    // The order matters. Old nodes go with the old tree when a map is read again, so node_ may
    // reach IsLive only once the generations agree. An object made in generation 3 answers null in
    // generation 4 without its node being touched. The memo lets IsLive reuse its last answer.
    return map.Generation() == generation_ && map.IsLive(node_, liveMemo_) ? &map : nullptr;
}

HRESULT TopicObject::get_Guid(BSTR* value)
{
    MapDocument* map = Live();
    return map ? PutText(value, map->Guid(node_)) : Gone();
}

HRESULT TopicObject::get_Attributes(BSTR namespaceUri, IMindMapAttributes** value)
{
    // Passing this gives the new object its own reference, so it works on after the client
    // releases the topic. Live is checked now and again on each call to that object.
    return Live() ? PutObject(value, MakeComObject<AttributesObject>(this, TextOf(namespaceUri))) : Gone();
}

HRESULT TopicObject::get_Text(BSTR* value)
{
    MapDocument* map = Live();
    return map ? PutText(value, map->Text(node_)) : Gone();
}

HRESULT TopicObject::put_Text(BSTR value)
{
    MapDocument* map = Live();
    return map ? (map->SetText(node_, TextOf(value)) ? S_OK : E_FAIL) : Gone();
}

HRESULT TopicObject::Delete()
{
    MapDocument* map = Live();
    if (!map)
        return Gone();
    // The object outlives its element: after a successful delete Live answers null and the calls
    // that need the element fail.
    return map->DeleteTopic(node_) ? S_OK : Failed(L"The central topic and labels of relationships cannot be deleted.");
}

HRESULT TopicObject::get_IsCentral(VARIANT_BOOL* value)
{
    MapDocument* map = Live();
    return map ? PutBool(value, map->IsCentral(node_)) : Gone();
}

HRESULT TopicObject::get_IsFloating(VARIANT_BOOL* value)
{
    MapDocument* map = Live();
    return map ? PutBool(value, map->IsFloating(node_)) : Gone();
}

HRESULT TopicObject::get_IsCallout(VARIANT_BOOL* value)
{
    MapDocument* map = Live();
    return map ? PutBool(value, map->IsCallout(node_)) : Gone();
}

HRESULT TopicObject::get_ParentTopic(IMindMapTopic** value)
{
    MapDocument* map = Live();
    // Going through the document gives back the object a client already holds for that topic, so
    // pointers can be compared.
    return map ? PutObject(value, document_->TopicFor(map->ParentTopic(node_))) : Gone();
}

HRESULT TopicObject::get_NextSibling(IMindMapTopic** value)
{
    MapDocument* map = Live();
    return map ? PutObject(value, document_->TopicFor(map->NextSibling(node_))) : Gone();
}

HRESULT TopicObject::get_SubTopics(VARIANT_BOOL includeFiltered, IMindMapTopics** value)
{
    // Compared with VARIANT_FALSE, so that 1 counts as true just as VARIANT_TRUE does, which is
    // -1.
    return Live() ? PutObject(value, MakeComObject<TopicsObject>(this, includeFiltered != VARIANT_FALSE)) : Gone();
}

HRESULT TopicObject::get_Relationships(IMindMapRelationships** value)
{
    return Live() ? PutObject(value, MakeComObject<RelationshipsObject>(this)) : Gone();
}

HRESULT TopicObject::get_Attachments(IMindMapAttachments** value)
{
    return Live() ? PutObject(value, MakeComObject<AttachmentsObject>(this)) : Gone();
}

// Shared by the three colour getters, which differ only in the kind they pass. The object is made
// even when no colour is set.
HRESULT TopicObject::Color(TopicColor which, IMindMapColor** value)
{
    return Live() ? PutObject(value, MakeComObject<ColorObject>(this, which)) : Gone();
}

HRESULT TopicObject::get_TextColor(IMindMapColor** value)
{
    return Color(TopicColor::Text, value);
}

HRESULT TopicObject::get_FillColor(IMindMapColor** value)
{
    return Color(TopicColor::Fill, value);
}

HRESULT TopicObject::get_LineColor(IMindMapColor** value)
{
    return Color(TopicColor::Line, value);
}

HRESULT TopicObject::get_Task(IMindMapTask** value)
{
    // A new task object per call costs no new read, since the record is cached in this topic
    // object.
    return Live() ? PutObject(value, MakeComObject<TaskObject>(this)) : Gone();
}

HRESULT TopicObject::get_Notes(IMindMapNotes** value)
{
    return Live() ? PutObject(value, MakeComObject<NotesObject>(this)) : Gone();
}

HRESULT TopicObject::get_Hyperlink(IMindMapHyperlink** value)
{
    return Live() ? PutObject(value, MakeComObject<HyperlinkObject>(this)) : Gone();
}

HRESULT TopicObject::get_Collapsed(VARIANT_BOOL* value)
{
    MapDocument* map = Live();
    return map ? PutBool(value, map->Flag(node_, TopicFlag::Collapsed)) : Gone();
}

HRESULT TopicObject::put_Collapsed(VARIANT_BOOL value)
{
    MapDocument* map = Live();
    return map ? (map->SetFlag(node_, TopicFlag::Collapsed, value != VARIANT_FALSE) ? S_OK : E_FAIL) : Gone();
}

HRESULT TopicObject::get_IsFiltered(VARIANT_BOOL* value)
{
    MapDocument* map = Live();
    return map ? PutBool(value, map->Flag(node_, TopicFlag::Filtered)) : Gone();
}

HRESULT TopicObject::put_IsFiltered(VARIANT_BOOL value)
{
    MapDocument* map = Live();
    return map ? (map->SetFlag(node_, TopicFlag::Filtered, value != VARIANT_FALSE) ? S_OK : E_FAIL) : Gone();
}

HRESULT TopicObject::get_Xml(BSTR* value)
{
    MapDocument* map = Live();
    return map ? PutText(value, map->TopicXml(node_)) : Gone();
}

HRESULT TopicObject::put_Xml(BSTR value)
{
    MapDocument* map = Live();
    if (!map)
        return Gone();
    std::wstring error;
    // The element stays and its content is replaced, so this object goes on working, while objects
    // of topics that were below it fail from then on.
    return map->SetTopicXml(node_, TextOf(value), &error) ? S_OK : Failed(error);
}

HRESULT TopicObject::get_Document(IMindMapDocument** value)
{
    // Needs no Live check: the document is held by reference and can be named for a deleted topic
    // too.
    return PutObject(value, document_);
}

HRESULT TopicObject::get_ObjectType(LONG* value)
{
    // Answers without a Live check, so a listener can still tell a topic from a relationship after
    // the deletion.
    return PutValue(value, LONG(1));
}

HRESULT TopicObject::get_CalloutRelationship(IMindMapRelationship** value)
{
    MapDocument* map = Live();
    return map ? PutObject(value, document_->RelationshipFor(map->CalloutRelationship(node_))) : Gone();
}

} // namespace rux::mindmap
