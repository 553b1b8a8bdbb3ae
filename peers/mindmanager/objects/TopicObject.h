#pragma once
// A topic of an open map as an automation object: a handle to its element
// that checks, on every call, that the element is still part of its map.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "peers/mindmanager/objects/DocumentObject.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

namespace rux::mindmap {

class TopicObject : public ComObject<DispatchImpl<IMindMapTopic>> {
public:
    TopicObject(DocumentObject* document, xml::XmlNode node);
    ~TopicObject() override;

    xml::XmlNode Node() const { return node_; }
    DocumentObject* Owner() const { return document_; }
    // The map's generation the object was made in.
    std::uint64_t Generation() const { return generation_; }
    // The map when the topic is still in it, else null.
    MapDocument* Live() const;

    // The task information as the topic's task objects last read or wrote it,
    // shared by them: a reader that takes a new task object per call reads the
    // element once while nothing writes it.
    struct TaskCache {
        TaskInfo info;
        bool valid = false;
        std::uint64_t taskRevision = 0; // the map's TaskRevision of the topic then
    };
    TaskCache& CachedTask() { return taskCache_; }

    HRESULT get_Guid(BSTR* value) override;
    HRESULT get_Attributes(BSTR namespaceUri, IMindMapAttributes** value) override;
    HRESULT get_Text(BSTR* value) override;
    HRESULT put_Text(BSTR value) override;
    HRESULT Delete() override;
    HRESULT get_IsCentral(VARIANT_BOOL* value) override;
    HRESULT get_IsFloating(VARIANT_BOOL* value) override;
    HRESULT get_IsCallout(VARIANT_BOOL* value) override;
    HRESULT get_ParentTopic(IMindMapTopic** value) override;
    HRESULT get_NextSibling(IMindMapTopic** value) override;
    HRESULT get_SubTopics(VARIANT_BOOL includeFiltered, IMindMapTopics** value) override;
    HRESULT get_Relationships(IMindMapRelationships** value) override;
    HRESULT get_Attachments(IMindMapAttachments** value) override;
    HRESULT get_TextColor(IMindMapColor** value) override;
    HRESULT get_FillColor(IMindMapColor** value) override;
    HRESULT get_LineColor(IMindMapColor** value) override;
    HRESULT get_Task(IMindMapTask** value) override;
    HRESULT get_Notes(IMindMapNotes** value) override;
    HRESULT get_Hyperlink(IMindMapHyperlink** value) override;
    HRESULT get_Collapsed(VARIANT_BOOL* value) override;
    HRESULT put_Collapsed(VARIANT_BOOL value) override;
    HRESULT get_IsFiltered(VARIANT_BOOL* value) override;
    HRESULT put_IsFiltered(VARIANT_BOOL value) override;
    HRESULT get_Xml(BSTR* value) override;
    HRESULT put_Xml(BSTR value) override;
    HRESULT get_Document(IMindMapDocument** value) override;
    HRESULT get_ObjectType(LONG* value) override;
    HRESULT get_CalloutRelationship(IMindMapRelationship** value) override;

private:
    HRESULT Color(TopicColor which, IMindMapColor** value);

    CComPtr<DocumentObject> document_;
    xml::XmlNode node_;
    std::uint64_t generation_;
    mutable LiveMemo liveMemo_; // whether the element stood in the tree when last asked
    TaskCache taskCache_;
};

} // namespace rux::mindmap
