#pragma once
// The collections of the map's object model. Each reads the map on every
// call, so it always shows the map as it is; positions count from 1.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "peers/mindmanager/objects/DocumentObject.h"
#include "peers/mindmanager/objects/RelationshipObject.h"
#include "peers/mindmanager/objects/TopicObject.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <memory>

namespace rux::mindmap {

class MapSession;

// The sub-topics of a topic, or the label topics of a relationship (which take no new topics).
class TopicsObject : public ComObject<DispatchImpl<IMindMapTopics>> {
public:
    TopicsObject(CComPtr<TopicObject> owner, bool includeFiltered);
    explicit TopicsObject(CComPtr<RelationshipObject> labelled);

    HRESULT get_Count(LONG* value) override;
    HRESULT get_Item(LONG index, IMindMapTopic** value) override;
    HRESULT Insert(IMindMapTopic* topic, LONG position) override;
    HRESULT AddSubTopic(BSTR text, IMindMapTopic** value) override;

private:
    // The members as the map has them now, or null when the owner is gone. The
    // list is read again only when the map's tree has changed since, so walking
    // the items by position costs one read, not one per item, even while the
    // walker writes to them.
    const std::vector<xml::XmlNode>* Members();

    CComPtr<TopicObject> owner_;
    CComPtr<RelationshipObject> labelled_;
    bool includeFiltered_ = true;
    std::vector<xml::XmlNode> members_;
    const MapDocument* membersMap_ = nullptr;
    std::uint64_t membersRevision_ = 0;
};

class RelationshipsObject : public ComObject<DispatchImpl<IMindMapRelationships>> {
public:
    explicit RelationshipsObject(CComPtr<TopicObject> owner) : owner_(std::move(owner)) {}

    HRESULT get_Count(LONG* value) override;
    HRESULT get_Item(LONG index, IMindMapRelationship** value) override;
    HRESULT Add(IMindMapTopic* target, BSTR label, IMindMapRelationship** value) override;

private:
    CComPtr<TopicObject> owner_;
};

class AttachmentsObject : public ComObject<DispatchImpl<IMindMapAttachments>> {
public:
    explicit AttachmentsObject(CComPtr<TopicObject> owner) : owner_(std::move(owner)) {}

    HRESULT get_Count(LONG* value) override;
    HRESULT get_Item(LONG index, IMindMapAttachment** value) override;
    HRESULT Add(BSTR path, IMindMapAttachment** value) override;
    HRESULT Remove(LONG index) override;

private:
    CComPtr<TopicObject> owner_;
};

// Every topic of a map; an item is found by position or, through an index, by Guid.
class RangeObject : public ComObject<DispatchImpl<IMindMapRange>> {
public:
    RangeObject(DocumentObject* document, bool includeFiltered) : document_(document), includeFiltered_(includeFiltered)
    {
    }

    HRESULT get_Count(LONG* value) override;
    HRESULT get_Item(VARIANT index, IMindMapTopic** value) override;

private:
    CComPtr<DocumentObject> document_;
    bool includeFiltered_;
};

class DocumentsObject : public ComObject<DispatchImpl<IMindMapDocuments>> {
public:
    explicit DocumentsObject(std::weak_ptr<MapSession> session) : session_(std::move(session)) {}

    HRESULT get_Count(LONG* value) override;
    HRESULT get_Item(LONG index, IMindMapDocument** value) override;
    HRESULT Add(VARIANT_BOOL visible, IMindMapDocument** value) override;
    HRESULT Open(BSTR path, BSTR password, VARIANT_BOOL readOnly, IMindMapDocument** value) override;

private:
    std::weak_ptr<MapSession> session_;
};

} // namespace rux::mindmap
