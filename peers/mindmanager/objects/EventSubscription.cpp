/*
 * Connects map events to automation clients: a registration makes subscription objects, and each
 * one enters itself in the session when built and leaves it when destroyed. Raise drops the events
 * a subscription does not hear and hands the rest to the sinks on its connection point. The
 * session is held weakly, so a client that keeps one of these objects does not keep the session
 * alive.
 */
#include "peers/mindmanager/objects/EventSubscription.h"

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/ObjectHelpers.h"

namespace rux::mindmap {

SubscriptionObject::SubscriptionObject(std::weak_ptr<MapSession> session, LONG kindMask)
    : session_(std::move(session)), kindMask_(kindMask), events_(AddConnectionPoint(_IMindMapEvents::iid))
{
    if (auto held = session_.lock())
        held->AddSubscription(this);
}

SubscriptionObject::~SubscriptionObject()
{
    if (auto held = session_.lock())
        held->RemoveSubscription(this);
}

void SubscriptionObject::Raise(MapEventKind kind, MapEventPhase phase, IDispatch* object, VARIANT* data)
{
    // With kindMask_ 6, a kind of value 2 passes because 6 & 2 is 2, while value 1 gives 0 and
    // stops here.
    if (!Hears(kind))
        return;
    events_.ForEachSink<IDispatch>(
        [&](IDispatch* sink) { return _IMindMapEventsCall::OnEvent(sink, LONG(kind), SHORT(phase), object, data); });
}

HRESULT SubscriptionObject::get_Enabled(VARIANT_BOOL* value)
{
    return PutBool(value, enabled_);
}

HRESULT SubscriptionObject::put_Enabled(VARIANT_BOOL value)
{
    enabled_ = value != VARIANT_FALSE;
    return S_OK;
}

HRESULT SubscriptionObject::get_Deferred(VARIANT_BOOL* value)
{
    return PutBool(value, deferred_);
}

HRESULT SubscriptionObject::put_Deferred(VARIANT_BOOL value)
{
    deferred_ = value != VARIANT_FALSE;
    return S_OK;
}

HRESULT SubscriptionObject::get_KindMask(LONG* value)
{
    return PutValue(value, kindMask_);
}

HRESULT RegistrationObject::Subscribe(LONG kindMask, LONG, LONG, IDispatch*, IMindMapSubscription** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    // Without a session the constructor would register nowhere, leaving the client a silent
    // subscription.
    if (session_.expired())
        return Gone();
    return PutObject(value, MakeComObject<SubscriptionObject>(session_, kindMask));
}

} // namespace rux::mindmap
