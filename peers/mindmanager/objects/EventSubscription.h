#pragma once
// Event subscriptions: the registration makes them, each holds a kind mask,
// an enable switch and a connection point for the map event interface. A
// change reaches a subscription's sinks only while it is enabled.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "peers/mindmanager/map/MapDocument.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <memory>

namespace rux::mindmap {

class MapSession;

class SubscriptionObject : public ComObject<DispatchImpl<IMindMapSubscription>, ConnectionPointContainerImpl> {
public:
    SubscriptionObject(std::weak_ptr<MapSession> session, LONG kindMask);
    ~SubscriptionObject() override;

    void Raise(MapEventKind kind, MapEventPhase phase, IDispatch* object, VARIANT* data);
    // Whether Raise passes an event of the kind on now.
    bool Hears(MapEventKind kind) const { return enabled_ && (kindMask_ & LONG(kind)) != 0; }

    HRESULT get_Enabled(VARIANT_BOOL* value) override;
    HRESULT put_Enabled(VARIANT_BOOL value) override;
    HRESULT get_Deferred(VARIANT_BOOL* value) override;
    HRESULT put_Deferred(VARIANT_BOOL value) override;
    HRESULT get_KindMask(LONG* value) override;

private:
    std::weak_ptr<MapSession> session_;
    LONG kindMask_;
    bool enabled_ = true;
    bool deferred_ = true;
    ConnectionPoint& events_;
};

class RegistrationObject : public ComObject<DispatchImpl<IMindMapEventRegistration>> {
public:
    explicit RegistrationObject(std::weak_ptr<MapSession> session) : session_(std::move(session)) {}

    HRESULT Subscribe(LONG kindMask, LONG objectKinds, LONG details, IDispatch* filter,
                      IMindMapSubscription** value) override;

private:
    std::weak_ptr<MapSession> session_;
};

} // namespace rux::mindmap
