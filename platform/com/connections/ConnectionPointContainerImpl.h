#pragma once
// IConnectionPointContainer for an object with connection points. The object
// lists it among its interfaces and adds its points while being constructed:
//
//     class Control : public ComObject<IControl, ConnectionPointContainerImpl> {
//         Control() : events_(AddConnectionPoint(uuidof<_IControlEvents>())) {}
//         ConnectionPoint& events_;
//     };

#include "platform/com/connections/ConnectionPoint.h"

#include <memory>
#include <vector>

class ConnectionPointContainerImpl : public IConnectionPointContainer {
public:
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

protected:
    // The point lives as long as the object.
    ConnectionPoint& AddConnectionPoint(REFIID riid, ULONG sinkLimit = ConnectionPoint::Unlimited);

private:
    std::vector<std::unique_ptr<ConnectionPoint>> points_;
};
