/*
 * Implements the collections through which callers count, fetch, add and move the parts of a map.
 * A call first makes sure that its owner topic, relationship, map or session is still there, then
 * works on the map and wraps the resulting elements as automation objects. Getters by position
 * share ItemAt for the range check and then subtract 1 to index the list. The collections inside a
 * map hold counted references to their owners, while the document list holds its session weakly.
 */
#include "peers/mindmanager/objects/TopicCollections.h"

#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/ObjectHelpers.h"
#include "peers/mindmanager/objects/TopicFieldObjects.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::mindmap {

namespace {

// Checks the request and clears the result, but leaves fetching to the caller. For three items,
// indexes 1 to 3 pass, and 0 or 4 gives E_INVALIDARG with a null result.
template <class I, class T>
HRESULT ItemAt(const std::vector<T>& items, LONG index, I** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    if (index < 1 || std::size_t(index) > items.size())
        return E_INVALIDARG;
    return S_OK;
}

TopicObject* AsTopic(IMindMapTopic* topic)
{
    // Our own objects only: a topic from elsewhere has no element in this map.
    return static_cast<TopicObject*>(topic);
}

} // namespace

TopicsObject::TopicsObject(CComPtr<TopicObject> owner, bool includeFiltered)
    : owner_(std::move(owner)), includeFiltered_(includeFiltered)
{
}

TopicsObject::TopicsObject(CComPtr<RelationshipObject> labelled) : labelled_(std::move(labelled)) {}

const std::vector<xml::XmlNode>* TopicsObject::Members()
{
    // Each constructor sets just one of the two owners, so a null topic means that this is a label
    // list.
    MapDocument* map = owner_ ? owner_->Live() : labelled_->Live();
    if (!map)
        return nullptr;
    // The map and its tree revision together identify the cached list. The pointer returned below
    // leads into that cache, so its contents hold only until a later call reads the list again.
    if (map != membersMap_ || map->TreeRevision() != membersRevision_) {
        members_ = owner_ ? map->SubTopics(owner_->Node(), includeFiltered_) : map->LabelTopics(labelled_->Node());
        membersMap_ = map;
        membersRevision_ = map->TreeRevision();
    }
    return &members_;
}

HRESULT TopicsObject::get_Count(LONG* value)
{
    const std::vector<xml::XmlNode>* members = Members();
    return members ? PutValue(value, LONG(members->size())) : Gone();
}

HRESULT TopicsObject::get_Item(LONG index, IMindMapTopic** value)
{
    const std::vector<xml::XmlNode>* members = Members();
    if (!members)
        return Gone();
    if (HRESULT hr = ItemAt(*members, index, value); FAILED(hr))
        return hr;
    const xml::XmlNode item = (*members)[std::size_t(index - 1)];
    // A label list has no owner topic, so its document is reached through the relationship
    // instead.
    DocumentObject* document = owner_ ? owner_->Owner() : nullptr;
    if (!document)
        return PutObject(value, labelled_->Owner()->TopicFor(item));
    return PutObject(value, document->TopicFor(item));
}

HRESULT TopicsObject::Insert(IMindMapTopic* topic, LONG position)
{
    // A label list has no parent topic to move anything under.
    if (!owner_ || !topic)
        return E_INVALIDARG;
    MapDocument* map = owner_->Live();
    TopicObject* moved = AsTopic(topic);
    // Elements belong to one map's tree, so the moved topic must come from the same document and
    // still be live there.
    if (!map || moved->Owner() != owner_->Owner() || !moved->Live())
        return Gone();
    // Positions below 1 are raised to 1 before the cast, since a negative number would turn into a
    // huge unsigned one.
    return map->MoveTopic(moved->Node(), owner_->Node(), std::size_t(std::max<LONG>(position, 1))) ? S_OK
                                                                                                   : E_INVALIDARG;
}

HRESULT TopicsObject::AddSubTopic(BSTR text, IMindMapTopic** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    if (!owner_)
        return E_NOTIMPL; // labels are made with their relationship
    MapDocument* map = owner_->Live();
    if (!map)
        return Gone();
    // A null text becomes an empty string in TextOf, so the topic is still requested, with no
    // text.
    return PutObject(value, owner_->Owner()->TopicFor(map->AddSubTopic(owner_->Node(), TextOf(text))));
}

HRESULT RelationshipsObject::get_Count(LONG* value)
{
    MapDocument* map = owner_->Live();
    return map ? PutValue(value, LONG(map->TopicRelationships(owner_->Node()).size())) : Gone();
}

HRESULT RelationshipsObject::get_Item(LONG index, IMindMapRelationship** value)
{
    MapDocument* map = owner_->Live();
    if (!map)
        return Gone();
    // One copy of the list serves both the range check and the fetch, so the two cannot disagree.
    const std::vector<xml::XmlNode> all = map->TopicRelationships(owner_->Node());
    if (HRESULT hr = ItemAt(all, index, value); FAILED(hr))
        return hr;
    return PutObject(value, owner_->Owner()->RelationshipFor(all[std::size_t(index - 1)]));
}

HRESULT RelationshipsObject::Add(IMindMapTopic* target, BSTR label, IMindMapRelationship** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    MapDocument* map = owner_->Live();
    // A vanished owner is reported ahead of a missing target.
    if (!map || !target)
        return map ? E_INVALIDARG : Gone();
    TopicObject* to = AsTopic(target);
    // Both ends must be live topics of one document, because the relationship is written into that
    // document's map.
    if (to->Owner() != owner_->Owner() || !to->Live())
        return E_INVALIDARG;
    xml::XmlNode made = map->AddRelationship(owner_->Node(), to->Node(), TextOf(label));
    // A null element means that the map refused the relationship, which is reported as a bad
    // argument.
    return made ? PutObject(value, owner_->Owner()->RelationshipFor(made)) : E_INVALIDARG;
}

HRESULT AttachmentsObject::get_Count(LONG* value)
{
    MapDocument* map = owner_->Live();
    return map ? PutValue(value, LONG(map->Attachments(owner_->Node()).size())) : Gone();
}

HRESULT AttachmentsObject::get_Item(LONG index, IMindMapAttachment** value)
{
    MapDocument* map = owner_->Live();
    if (!map)
        return Gone();
    if (HRESULT hr = ItemAt(map->Attachments(owner_->Node()), index, value); FAILED(hr))
        return hr;
    // The attachment object is given its topic and a position from 0, so index 1 becomes position
    // 0.
    return PutObject(value, MakeComObject<AttachmentObject>(owner_, std::size_t(index - 1)));
}

HRESULT AttachmentsObject::Add(BSTR path, IMindMapAttachment** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    MapDocument* map = owner_->Live();
    if (!map)
        return Gone();
    std::wstring error;
    // The map's own reason for refusing the file is passed on as the error text.
    if (!map->AddAttachment(owner_->Node(), TextOf(path), &error))
        return Failed(error);
    // Relies on the map adding new attachments at the end: if the list now holds three, the new
    // one is at position 2.
    const std::size_t last = map->Attachments(owner_->Node()).size() - 1;
    return PutObject(value, MakeComObject<AttachmentObject>(owner_, last));
}

HRESULT AttachmentsObject::Remove(LONG index)
{
    MapDocument* map = owner_->Live();
    if (!map)
        return Gone();
    // The lower bound is tested before the subtraction, as index 0 would wrap round to a huge
    // position. The upper bound is left to the map, whose refusal becomes E_INVALIDARG.
    return index >= 1 && map->RemoveAttachment(owner_->Node(), std::size_t(index - 1)) ? S_OK : E_INVALIDARG;
}

HRESULT RangeObject::get_Count(LONG* value)
{
    MapDocument& map = document_->Map();
    // This collection belongs to the whole map rather than a topic, so an open map is all it
    // needs.
    return map.IsOpen() ? PutValue(value, LONG(map.AllTopics(includeFiltered_).size())) : Gone();
}

HRESULT RangeObject::get_Item(VARIANT index, IMindMapTopic** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    MapDocument& map = document_->Map();
    if (!map.IsOpen())
        return Gone();
    // A string is always taken as an identifier, never as a number: "3" looks for a topic of that
    // name, not the third one.
    if (index.vt == VT_BSTR) {
        xml::XmlNode found = map.FindTopic(ViewOf(index.bstrVal));
        // A filtered topic is treated as not found when the range leaves such topics out, in
        // keeping with the count and the positions.
        if (!found || (!includeFiltered_ && map.Flag(found, TopicFlag::Filtered)))
            return E_INVALIDARG;
        return PutObject(value, document_->TopicFor(found));
    }
    CComVariant position;
    // Scripts may pass positions in other numeric types, so a double 2.0 is accepted as 2; what
    // cannot be converted is a type mismatch.
    if (FAILED(VariantChangeType(&position, &index, 0, VT_I4)))
        return DISP_E_TYPEMISMATCH;
    const std::vector<xml::XmlNode> all = map.AllTopics(includeFiltered_);
    if (HRESULT hr = ItemAt(all, position.lVal, value); FAILED(hr))
        return hr;
    return PutObject(value, document_->TopicFor(all[std::size_t(position.lVal - 1)]));
}

HRESULT DocumentsObject::get_Count(LONG* value)
{
    std::shared_ptr<MapSession> session = session_.lock();
    return session ? PutValue(value, LONG(session->Documents().size())) : Gone();
}

HRESULT DocumentsObject::get_Item(LONG index, IMindMapDocument** value)
{
    // The locked pointer keeps the session alive until the call returns, even if its other owners
    // let go meanwhile.
    std::shared_ptr<MapSession> session = session_.lock();
    if (!session)
        return Gone();
    if (HRESULT hr = ItemAt(session->Documents(), index, value); FAILED(hr))
        return hr;
    return PutObject(value, session->Documents()[std::size_t(index - 1)]);
}

HRESULT DocumentsObject::Add(VARIANT_BOOL, IMindMapDocument** value)
{
    std::shared_ptr<MapSession> session = session_.lock();
    return session ? PutObject(value, session->AddNew()) : Gone();
}

HRESULT DocumentsObject::Open(BSTR path, BSTR, VARIANT_BOOL, IMindMapDocument** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    std::shared_ptr<MapSession> session = session_.lock();
    if (!session)
        return Gone();
    std::wstring error;
    CComPtr<DocumentObject> opened = session->Open(TextOf(path), &error);
    // A map that opened is already listed and active in the session; on failure the result stays
    // null and the reason becomes the error text.
    return opened ? PutObject(value, opened) : Failed(error);
}

} // namespace rux::mindmap
