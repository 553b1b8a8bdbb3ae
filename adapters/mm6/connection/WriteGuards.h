#pragma once
// The guards that keep the adapter from hearing its own changes. MmEventsPause
// switches the object events off while the adapter writes to the map;
// MapWriteScope and GanttWriteScope raise the depth counters that tell each
// direction the other is writing. All three undo themselves on every way out.

#include "adapters/mm6/AdapterState.h"

namespace rux::mm6adapter {

class MmEventsPause {
public:
    explicit MmEventsPause(AdapterState& state);
    ~MmEventsPause();
    MmEventsPause(const MmEventsPause&) = delete;
    MmEventsPause& operator=(const MmEventsPause&) = delete;

private:
    CComPtr<IMindMapSubscription> source_;
};

class MapWriteScope {
public:
    explicit MapWriteScope(AdapterState& state) : depth_(state.mapWriteDepth) { ++depth_; }
    ~MapWriteScope() { --depth_; }
    MapWriteScope(const MapWriteScope&) = delete;
    MapWriteScope& operator=(const MapWriteScope&) = delete;

private:
    LONG& depth_;
};

class GanttWriteScope {
public:
    explicit GanttWriteScope(AdapterState& state) : depth_(state.ganttWriteDepth) { ++depth_; }
    ~GanttWriteScope() { --depth_; }
    GanttWriteScope(const GanttWriteScope&) = delete;
    GanttWriteScope& operator=(const GanttWriteScope&) = delete;

private:
    LONG& depth_;
};

} // namespace rux::mm6adapter
