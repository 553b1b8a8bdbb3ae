#pragma once
// The adapter's ties to the map program: launching it, the active map, the two
// event subscriptions, the adapter's error, and the process-wide pointer to
// the connected Gantt document through which the event handlers close their
// undo steps.

#include "adapters/mm6/AdapterState.h"

namespace rux::mm6adapter {

// Creates the map program by its ProgID into mmApplication and subscribes to
// its events. A missing program raises error 105 and returns the failure.
HRESULT LaunchMindManager(AdapterState& state);

// Takes the application's active map into mmDocument when none is held. S_OK
// with mmDocument still empty when no map is open; the request's failure otherwise.
HRESULT FetchActiveMap(AdapterState& state);

// The two subscriptions (masks 7, and 96 or 416 in host mode) with the
// adapter's sinks advised; the failure of the first step that failed.
HRESULT AdviseMmEvents(AdapterState& state);
// Unadvises both sinks and drops the subscriptions; copes with either missing.
HRESULT UnadviseMmEvents(AdapterState& state);

// Raises the adapter's error with the text of the string id for callers of
// the adapter interface; returns result.
HRESULT ReportError(unsigned stringId, HRESULT result);

// The connected Gantt document, not counted; null before Connect.
void SetConnectedDocument(IDocumentData* document);
IDocumentData* ConnectedDocument();

} // namespace rux::mm6adapter
