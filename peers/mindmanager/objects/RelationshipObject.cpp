/*
 * Wraps one relationship element of a map and answers questions about its ends, labels and
 * document. Calls that read or change the element first go through Live, which yields the map or
 * null, and null becomes the stale-object error.
 */
#include "peers/mindmanager/objects/RelationshipObject.h"

#include "peers/mindmanager/objects/ObjectHelpers.h"
#include "peers/mindmanager/objects/TopicCollections.h"
#include "peers/mindmanager/objects/TopicObject.h"

namespace rux::mindmap {

RelationshipObject::RelationshipObject(DocumentObject* document, xml::XmlNode node)
    : document_(document), node_(node), generation_(document->Map().Generation())
{
}

RelationshipObject::~RelationshipObject()
{
    // The counted document pointer is released only after this body, so the document still exists
    // here.
    document_->Forget(this);
}

MapDocument* RelationshipObject::Live() const
{
    MapDocument& map = document_->Map();
    // The generation is compared first, so an element recorded under another generation is never
    // looked up in the present tree.
    return map.Generation() == generation_ && map.IsLive(node_, liveMemo_) ? &map : nullptr;
}

HRESULT RelationshipObject::get_IsValid(VARIANT_BOOL* value)
{
    MapDocument* map = Live();
    // A stale object is an ordinary answer here, false with S_OK, unlike the other calls, which
    // fail. A live one also needs both ends to be found.
    if (!map)
        return PutBool(value, false);
    const auto [from, to] = map->Ends(node_);
    return PutBool(value, from && to);
}

HRESULT RelationshipObject::get_ConnectedObject1(IMindMapTopic** value)
{
    MapDocument* map = Live();
    return map ? PutObject(value, document_->TopicFor(map->Ends(node_).first)) : Gone();
}

HRESULT RelationshipObject::get_ConnectedObject2(IMindMapTopic** value)
{
    MapDocument* map = Live();
    return map ? PutObject(value, document_->TopicFor(map->Ends(node_).second)) : Gone();
}

HRESULT RelationshipObject::Delete()
{
    MapDocument* map = Live();
    return map ? (map->DeleteRelationship(node_) ? S_OK : E_FAIL) : Gone();
}

HRESULT RelationshipObject::get_LabelTopics(IMindMapTopics** value)
{
    // The collection takes a counted reference to this object, which therefore lives at least as
    // long as the collection.
    return Live() ? PutObject(value, MakeComObject<TopicsObject>(CComPtr<RelationshipObject>(this))) : Gone();
}

HRESULT RelationshipObject::get_Document(IMindMapDocument** value)
{
    // No liveness check: the document can be reached even from a relationship that is gone.
    return PutObject(value, document_);
}

HRESULT RelationshipObject::get_ObjectType(LONG* value)
{
    return PutValue(value, LONG(2));
}

} // namespace rux::mindmap
