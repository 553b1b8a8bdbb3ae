#pragma once
// A relationship between two topics of an open map as an automation object.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "peers/mindmanager/objects/DocumentObject.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

namespace rux::mindmap {

class RelationshipObject : public ComObject<DispatchImpl<IMindMapRelationship>> {
public:
    RelationshipObject(DocumentObject* document, xml::XmlNode node);
    ~RelationshipObject() override;

    xml::XmlNode Node() const { return node_; }
    DocumentObject* Owner() const { return document_; }
    MapDocument* Live() const;

    HRESULT get_IsValid(VARIANT_BOOL* value) override;
    HRESULT get_ConnectedObject1(IMindMapTopic** value) override;
    HRESULT get_ConnectedObject2(IMindMapTopic** value) override;
    HRESULT Delete() override;
    HRESULT get_LabelTopics(IMindMapTopics** value) override;
    HRESULT get_Document(IMindMapDocument** value) override;
    HRESULT get_ObjectType(LONG* value) override;

private:
    CComPtr<DocumentObject> document_;
    xml::XmlNode node_;
    std::uint64_t generation_;
    mutable LiveMemo liveMemo_; // whether the element stood in the tree when last asked
};

} // namespace rux::mindmap
