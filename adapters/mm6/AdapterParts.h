#pragma once
// The adapter's work on the map and on the Gantt document, one function per
// member of the adapter object, each taking the adapter's state. The object
// (object/RuxMm5Adapter) forwards its interface members here.

#include "adapters/mm6/AdapterState.h"

namespace rux::mm6adapter {

// -- Map attributes: the document's own data in the map's attributes --------
HRESULT SaveAttributes(AdapterState& state);
HRESULT DocumentViewUpdate(AdapterState& state);
HRESULT RestoreAttributes(AdapterState& state);

// -- Dependencies and task order, written to the map -------------------------
HRESULT TaskMove(AdapterState& state, LONG taskId);
HRESULT TaskDependencyLink(AdapterState& state, LONG fromTaskId, LONG toTaskId, RuxDependencyType type);
HRESULT TaskDependencyUnlink(AdapterState& state, LONG fromTaskId, LONG toTaskId);
HRESULT TaskDependencyUpdate(AdapterState& state, LONG fromTaskId, LONG toTaskId);

// -- Reading the map into the Gantt document ---------------------------------
HRESULT FileNew(AdapterState& state, LONG docType);
HRESULT FileOpen(AdapterState& state, LONG docType, BSTR fileName);
HRESULT Refresh(AdapterState& state);
// Rebuilds the Gantt document from the map held in mmDocument (progress shown).
HRESULT UpdateDocumentDataThread(AdapterState& state);

// -- Gantt edits, written to the map -----------------------------------------
HRESULT FilePropertiesUpdate(AdapterState& state);
HRESULT TaskNew(AdapterState& state, LONG taskId);
HRESULT TaskDelete(AdapterState& state, LONG taskId);
HRESULT TaskUpdate(AdapterState& state, LONG taskId, RuxTaskProperty property);
HRESULT TaskResourceNew(AdapterState& state, LONG taskId, LONG resourceId);
HRESULT TaskResourceDelete(AdapterState& state, LONG taskId, LONG resourceId);
HRESULT TaskResourceUpdate(AdapterState& state, LONG taskId, LONG resourceId);
HRESULT ResourceNew(AdapterState& state, LONG resourceId);
HRESULT ResourceDelete(AdapterState& state, LONG resourceId);
HRESULT ResourceUpdate(AdapterState& state, LONG resourceId, RuxResourceProperty property);

// -- Map events, turned into Gantt edits -------------------------------------
// The object events (added, deleted, modified) and the document events of the
// map program: kind, phase (1 before, 2 after), the object, the event's data.
HRESULT DocObjectEvent(AdapterState& state, LONG kind, short phase, IDispatch* object, VARIANT* data);
HRESULT DocumentEvent(AdapterState& state, LONG kind, short phase, IDispatch* object, VARIANT* data);

} // namespace rux::mm6adapter
