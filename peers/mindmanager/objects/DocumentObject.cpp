#include "peers/mindmanager/objects/DocumentObject.h"

#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/ObjectHelpers.h"
#include "peers/mindmanager/objects/RelationshipObject.h"
#include "peers/mindmanager/objects/TopicCollections.h"
#include "peers/mindmanager/objects/TopicFieldObjects.h"
#include "peers/mindmanager/objects/TopicObject.h"

namespace rux::mindmap {

DocumentObject::DocumentObject(std::weak_ptr<MapSession> session) : session_(std::move(session))
{
    map_.AddListener(this);
}

DocumentObject::~DocumentObject()
{
    map_.RemoveListener(this);
}

void DocumentObject::DropStaleObjects()
{
    // After the tree was replaced the old objects stay stale on their own; the
    // new tree's elements hold no topic object yet.
    if (objectsGeneration_ != map_.Generation()) {
        relationships_.clear();
        objectsGeneration_ = map_.Generation();
    }
}

CComPtr<TopicObject> DocumentObject::TopicFor(xml::XmlNode topic)
{
    if (!topic)
        return {};
    DropStaleObjects();
    // The element holds its object, so a lookup reads only the element it is about.
    if (auto* held = static_cast<TopicObject*>(topic.UserData()))
        return CComPtr<TopicObject>(held);
    CComPtr<TopicObject> made = MakeComObject<TopicObject>(this, topic);
    topic.SetUserData(made.p);
    return made;
}

CComPtr<RelationshipObject> DocumentObject::RelationshipFor(xml::XmlNode relationship)
{
    if (!relationship)
        return {};
    DropStaleObjects();
    if (auto found = relationships_.find(relationship.Raw()); found != relationships_.end())
        return CComPtr<RelationshipObject>(found->second);
    CComPtr<RelationshipObject> made = MakeComObject<RelationshipObject>(this, relationship);
    relationships_[relationship.Raw()] = made.p;
    return made;
}

void DocumentObject::Forget(TopicObject* topic)
{
    // The element of a tree since replaced is gone with it; any other element,
    // in the tree or taken out of it, stays allocated while its tree stands.
    xml::XmlNode node = topic->Node();
    if (topic->Generation() == map_.Generation() && node.UserData() == topic)
        node.SetUserData(nullptr);
}

void DocumentObject::Forget(RelationshipObject* relationship)
{
    if (auto found = relationships_.find(relationship->Node().Raw());
        found != relationships_.end() && found->second == relationship)
        relationships_.erase(found);
}

xml::XmlNode DocumentObject::Primary() const
{
    return map_.IsLive(primary_) ? primary_ : map_.CentralTopic();
}

void DocumentObject::MapObjectEvent(MapEventKind kind, MapEventPhase phase, xml::XmlNode object, bool attachments)
{
    std::shared_ptr<MapSession> session = session_.lock();
    // With every subscription paused or deaf to the kind (the adapter writing a
    // map), no object is made for an event that no one hears.
    if (!session || !session->AnyHears(kind))
        return;
    if (object.NameIs(L"ap:Relationship"))
        session->Fire(kind, phase, RelationshipFor(object).p, attachments);
    else
        session->Fire(kind, phase, TopicFor(object).p, attachments);
}

void DocumentObject::MapDocumentEvent(MapEventKind kind, MapEventPhase phase)
{
    if (std::shared_ptr<MapSession> session = session_.lock())
        session->Fire(kind, phase, static_cast<IMindMapDocument*>(this), false);
}

HRESULT DocumentObject::get_CentralTopic(IMindMapTopic** value)
{
    if (!map_.IsOpen())
        return Gone();
    return PutObject(value, TopicFor(map_.CentralTopic()));
}

HRESULT DocumentObject::get_FullName(BSTR* value)
{
    return PutText(value, map_.FilePath().wstring());
}

HRESULT DocumentObject::Save()
{
    std::wstring error;
    if (!map_.IsOpen())
        return Gone();
    return map_.Save(&error) ? S_OK : Failed(error);
}

HRESULT DocumentObject::SaveAs(BSTR path, LONG format)
{
    std::wstring error;
    if (!map_.IsOpen())
        return Gone();
    if (format != 0)
        return Failed(L"Maps are saved only as map packages (format 0).");
    return map_.SaveAs(TextOf(path), &error) ? S_OK : Failed(error);
}

HRESULT DocumentObject::Close()
{
    if (!map_.IsOpen())
        return S_OK;
    CComPtr<DocumentObject> keep = this;
    map_.Close();
    if (std::shared_ptr<MapSession> session = session_.lock())
        session->Remove(this);
    return S_OK;
}

HRESULT DocumentObject::get_Description(BSTR* value)
{
    return PutText(value, map_.Description());
}

HRESULT DocumentObject::put_Description(BSTR value)
{
    return map_.SetDescription(TextOf(value)) ? S_OK : Gone();
}

HRESULT DocumentObject::get_Range(LONG kind, VARIANT_BOOL includeFiltered, IMindMapRange** value)
{
    if (!map_.IsOpen())
        return Gone();
    if (kind != 1)
        return E_INVALIDARG;
    return PutObject(value, MakeComObject<RangeObject>(this, includeFiltered != VARIANT_FALSE));
}

HRESULT DocumentObject::get_Selection(IMindMapSelection** value)
{
    if (!map_.IsOpen())
        return Gone();
    return PutObject(value, MakeComObject<SelectionObject>(this));
}

HRESULT DocumentObject::get_IsModified(VARIANT_BOOL* value)
{
    return PutBool(value, map_.IsModified());
}

} // namespace rux::mindmap
