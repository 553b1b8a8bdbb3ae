// The map program's events, sorted to their handlers. Object events made by
// the adapter's own writes to the map are dropped; the Gantt document's
// notifications caused by the handlers do not go back to the map.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/sync/SyncParts.h"

#include "common/settings/LogScope.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <string_view>

using rux::common::LogScope;

namespace rux::mm6adapter {

namespace {

// Receives the map program's events through two entry points. DocObjectEvent takes changes to
// topics and relationships: it drops those that arrive during the adapter's own map writes, keeps
// the one phase that matters for each kind, and hands relationships straight to their handlers and
// topics to TopicEvent. There callouts are turned into a remake of the relationship they label,
// and floating topics are ignored. DocumentEvent takes saving, closing, reloading and dropping of
// a whole map, and saves the attributes, clears the Gantt document or rebuilds it.
enum EventKind : LONG {
    kAdded = 1,
    kDeleted = 2,
    kModified = 4,
    kSaved = 32,
    kClosed = 64,
    kReloaded = 128,
    kDropped = 256,
};
enum EventPhase : short { kBefore = 1, kAfter = 2 };

// The event's data names "AttachmentData" when the topic's attachments changed.
bool NamesAttachments(const VARIANT* data)
{
    // Only a one-dimensional array of strings is read. VT_ARRAY | VT_BSTR passes; with VT_BYREF
    // added, the type left after masking is no longer VT_BSTR, so the answer is no.
    if (data == nullptr || (data->vt & VT_ARRAY) == 0 || (data->vt & ~VT_ARRAY) != VT_BSTR || !data->parray ||
        SafeArrayGetDim(data->parray) != 1)
        return false;
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(data->parray, 1, &lower)) || FAILED(SafeArrayGetUBound(data->parray, 1, &upper)))
        return false;
    // Both bounds are inclusive, and the lower one need not be 0.
    for (LONG index = lower; index <= upper; ++index) {
        BSTR name = nullptr;
        if (FAILED(SafeArrayGetElement(data->parray, &index, &name)))
            continue;
        // SafeArrayGetElement hands out a copy of the string, which must be freed here; the
        // comparison therefore comes before SysFreeString.
        const bool found = name != nullptr && std::wstring_view(name, SysStringLen(name)) == L"AttachmentData";
        SysFreeString(name);
        if (found)
            return true;
    }
    return false;
}

// A flag that cannot be read counts as set. In TopicEvent such a topic is then taken for a callout
// or a floating topic and never reaches the ordinary topic handlers.
bool ReadFlag(IMindMapTopic* topic, HRESULT (IMindMapTopic::*read)(VARIANT_BOOL*))
{
    VARIANT_BOOL value = VARIANT_TRUE;
    return FAILED((topic->*read)(&value)) || value != VARIANT_FALSE;
}

// A topic of the followed map, or null.
CComPtr<IMindMapTopic> FollowedTopic(AdapterState& state, IDispatch* object)
{
    CComPtr<IMindMapTopic> topic;
    CComPtr<IMindMapDocument> document;
    LONG type = 0;
    // Events of other open maps end here, because the topic's document must be the same COM object
    // as state.mmDocument.
    if (FAILED(object->QueryInterface(uuidof<IMindMapTopic>(), reinterpret_cast<void**>(&topic))) || !topic ||
        FAILED(topic->get_Document(&document)) || !state.mmDocument.IsEqualObject(document) ||
        FAILED(topic->get_ObjectType(&type)) || type != 1)
        return {};
    return topic;
}

// A callout labels a relationship: its change or deletion may change the dependency's type.
void CalloutEvent(AdapterState& state, LONG kind, IMindMapTopic* callout)
{
    CComPtr<IMindMapRelationship> relationship;
    if (FAILED(callout->get_CalloutRelationship(&relationship)) || !relationship)
        return;
    if (kind == kDeleted) {
        // The deletion is reported before it happens, so the callout is still among the labels;
        // CalloutType skips the one remembered here. Deleting a lone "SS" callout thus relinks as
        // finish-to-start.
        state.deletingTopic = callout;
        // Without a dependency in the Gantt document there is nothing to retype, and remaking it
        // would bring back a removed link.
        if (!ExistGdDependency(state, relationship))
            return;
    } else if (kind != kModified) {
        return;
    }
    OnDeleteMmRelationship(state, relationship);
    OnAddMmRelationship(state, relationship);
}

// The callout test must come first, since a callout acts on its relationship and not on a task.
// The last branch means kModified, as DocObjectEvent lets no other kind through.
void TopicEvent(AdapterState& state, LONG kind, IMindMapTopic* topic, bool attachmentsChanged)
{
    if (ReadFlag(topic, &IMindMapTopic::get_IsCallout))
        return CalloutEvent(state, kind, topic);
    if (ReadFlag(topic, &IMindMapTopic::get_IsFloating))
        return;
    if (kind == kAdded)
        OnAddMmTopic(state, topic);
    else if (kind == kDeleted)
        OnDeleteMmTopic(state, topic);
    else
        OnModifyMmTopic(state, topic, attachmentsChanged);
}

template <class Interface>
CComPtr<Interface> As(IDispatch* object)
{
    CComPtr<Interface> result;
    if (object != nullptr)
        object->QueryInterface(uuidof<Interface>(), reinterpret_cast<void**>(&result));
    return result;
}

} // namespace

HRESULT DocObjectEvent(AdapterState& state, LONG kind, short phase, IDispatch* object, VARIANT* data)
{
    // The depth is tested before this call opens its own MapWriteScope, so only a write already
    // under way counts.
    if (state.mapWriteDepth >= 1) {
        LogScope ignored(L"Ignore event");
        return S_OK;
    }
    const bool attachmentsChanged = NamesAttachments(data);
    MapWriteScope mapWrite(state);
    // While this scope is open, TaskNew and TaskDelete turn away the notifications the handlers
    // cause, and TaskUpdate lets only date changes through.
    GanttWriteScope ganttWrite(state);
    if (!state.documentData || object == nullptr || FAILED(FetchActiveMap(state)) || !state.mmDocument)
        return S_OK;
    // Deletions are handled before they happen, while the object and its connections can still be
    // read; additions and modifications once they are complete.
    const bool acted = (kind == kAdded && phase == kAfter) || (kind == kDeleted && phase == kBefore) ||
                       (kind == kModified && phase == kAfter);
    if (!acted)
        return S_OK;
    // A callout remembered from an earlier event would make CalloutType skip a label that may
    // still count.
    state.deletingTopic.Release();
    // A modified relationship needs no action here: its type is in the callouts, whose changes
    // arrive as topic events.
    if (CComPtr<IMindMapRelationship> relationship = As<IMindMapRelationship>(object)) {
        if (kind == kAdded)
            OnAddMmRelationship(state, relationship);
        else if (kind == kDeleted)
            OnDeleteMmRelationship(state, relationship);
        return S_OK;
    }
    if (CComPtr<IMindMapTopic> topic = FollowedTopic(state, object))
        TopicEvent(state, kind, topic, attachmentsChanged);
    return S_OK;
}

HRESULT DocumentEvent(AdapterState& state, LONG kind, short phase, IDispatch* object, VARIANT*)
{
    // There is no write-depth test here, so document events are handled even during the adapter's
    // own map writes.
    CComPtr<IMindMapDocument> document = As<IMindMapDocument>(object);
    if (!document || !state.documentData)
        return S_OK;
    IDocumentData* documentData = state.documentData;
    const CComPtr<IExternalDocEvents> external = As<IExternalDocEvents>(documentData);
    switch (kind) {
    case kSaved:
        // The map-level attributes go into the map before the map program writes it.
        if (phase == kBefore)
            SaveAttributes(state);
        if (!state.hostMode && external)
            external->ExternalDocSaved();
        break;
    case kClosed:
        // The adapter's own close, inside the main program's File > Close: the
        // document is cleared already and the main program makes the next one.
        if (state.closingMap)
            break;
        documentData->DeleteContents(VARIANT_TRUE);
        if (external)
            external->ExternalDocClosed();
        break;
    case kReloaded:
        // Redrawing stays off until the rebuild is complete and DocumentLoaded has been called.
        documentData->SetRedraw(VARIANT_FALSE);
        UpdateDocumentDataThread(state, document);
        documentData->DocumentLoaded();
        documentData->SetRedraw(VARIANT_TRUE);
        break;
    case kDropped:
        // Only the followed map matters. Its attributes are saved while state.mmDocument still
        // refers to it, and the reference is released before the Gantt document is cleared.
        if (state.mmDocument.IsEqualObject(document)) {
            SaveAttributes(state);
            state.mmDocument.Release();
            documentData->DeleteContents(VARIANT_TRUE);
        }
        break;
    default: break;
    }
    return S_OK;
}

} // namespace rux::mm6adapter
