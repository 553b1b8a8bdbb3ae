/*
 * Owns an object's connection points and gives them to clients, either by interface id or as an
 * enumeration. What it hands out is counted, and a reference on a point keeps the whole object
 * alive.
 */
#include "platform/com/connections/ConnectionPointContainerImpl.h"

#include "platform/com/objects/SnapshotEnumerator.h"

namespace {

using PointEnumerator = SnapshotEnumerator<IEnumConnectionPoints, IConnectionPoint*, CComPtr<IConnectionPoint>,
                                           InterfaceCopy<IConnectionPoint>>;

} // namespace

HRESULT ConnectionPointContainerImpl::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (points == nullptr)
        return E_POINTER;
    PointEnumerator::Items items;
    items.reserve(points_.size());
    for (const auto& point : points_)
        items.emplace_back(point.get());
    return PointEnumerator::Create(std::move(items), points);
}

HRESULT ConnectionPointContainerImpl::FindConnectionPoint(REFIID riid, IConnectionPoint** point)
{
    if (point == nullptr)
        return E_POINTER;
    *point = nullptr;
    // Points are searched in the order they were added, so the first one wins if two share an
    // interface id.
    for (const auto& candidate : points_)
        if (candidate->InterfaceId() == riid)
            return candidate->QueryInterface(IID_IConnectionPoint, reinterpret_cast<void**>(point));
    return CONNECT_E_NOCONNECTION;
}

ConnectionPoint& ConnectionPointContainerImpl::AddConnectionPoint(REFIID riid, ULONG sinkLimit)
{
    // Each point has its own allocation, so the reference returned here stays valid when the
    // vector grows for a later point.
    points_.push_back(std::make_unique<ConnectionPoint>(this, riid, sinkLimit));
    return *points_.back();
}
