#pragma once
// Missing task dates completed before a topic's task data is applied to a task.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

namespace rux::mm6adapter {

// start and end are OLE dates, 0 for none:
// - both 0: a subtask starts with its parent (end stays 0); a root task spans
//   its subtasks, or starts today at 00:00 when they give no start;
// - start 0 and end set: start becomes end;
// - start set: an end that is 0 or before it becomes start.
// today is the local date at 00:00.
void CheckTaskDates(ITask* task, DATE& start, DATE& end, DATE today);
// As above, with today's local date.
void CheckTaskDates(ITask* task, DATE& start, DATE& end);

} // namespace rux::mm6adapter
