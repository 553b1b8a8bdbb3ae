#pragma once
// The frame of every task and resource notification the Gantt document sends:
// dropped (S_FALSE) while the adapter itself writes to the Gantt document,
// traced, and run with the map's events ignored; a success marks the adapter
// modified.

#include "adapters/mm6/AdapterState.h"

#include <functional>

namespace rux::mm6adapter {

enum class EventsPause { None, BeforeFetch, AfterFetch };

HRESULT RunNotification(AdapterState& state, const wchar_t* traceName, EventsPause pause,
                        const std::function<HRESULT()>& work);

} // namespace rux::mm6adapter
