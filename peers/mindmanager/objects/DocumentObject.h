#pragma once
// A map as an automation object. It owns the map model, hears its changes and
// raises them through the program's subscriptions, and hands out one object
// per topic and relationship, so that the same element always gives the same
// pointer while anyone holds it.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "peers/mindmanager/map/MapDocument.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <memory>
#include <unordered_map>

namespace rux::mindmap {

class MapSession;
class TopicObject;
class RelationshipObject;

class DocumentObject : public ComObject<DispatchImpl<IMindMapDocument>>, private MapListener {
public:
    explicit DocumentObject(std::weak_ptr<MapSession> session);
    ~DocumentObject() override;

    MapDocument& Map() { return map_; }
    std::shared_ptr<MapSession> Session() const { return session_.lock(); }
    // The object of a topic or relationship element of this map (null for null).
    CComPtr<TopicObject> TopicFor(xml::XmlNode topic);
    CComPtr<RelationshipObject> RelationshipFor(xml::XmlNode relationship);
    void Forget(TopicObject* topic);
    void Forget(RelationshipObject* relationship);
    // The topic the user works on, for the selection.
    void SetPrimary(xml::XmlNode topic) { primary_ = topic; }
    xml::XmlNode Primary() const;

    HRESULT get_CentralTopic(IMindMapTopic** value) override;
    HRESULT get_FullName(BSTR* value) override;
    HRESULT Save() override;
    HRESULT SaveAs(BSTR path, LONG format) override;
    HRESULT Close() override;
    HRESULT get_Description(BSTR* value) override;
    HRESULT put_Description(BSTR value) override;
    HRESULT get_Range(LONG kind, VARIANT_BOOL includeFiltered, IMindMapRange** value) override;
    HRESULT get_Selection(IMindMapSelection** value) override;
    HRESULT get_IsModified(VARIANT_BOOL* value) override;

private:
    void MapObjectEvent(MapEventKind kind, MapEventPhase phase, xml::XmlNode object, bool attachments) override;
    void MapDocumentEvent(MapEventKind kind, MapEventPhase phase) override;

    std::weak_ptr<MapSession> session_;
    MapDocument map_;
    void DropStaleObjects();

    // Not counted: each object forgets itself when it goes. A topic's object is
    // held by its element (XmlNode::UserData).
    std::unordered_map<_xmlNode*, RelationshipObject*> relationships_;
    std::uint64_t objectsGeneration_ = 0;
    xml::XmlNode primary_;
};

} // namespace rux::mindmap
