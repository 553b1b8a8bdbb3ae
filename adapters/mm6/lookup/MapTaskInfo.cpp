/*
 * Resets a topic's task fields to their empty values through the task object the topic hands out.
 */
#include "adapters/mm6/lookup/MapTaskInfo.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::mm6adapter {

void ClearMmTaskInfo(IMindMapTopic* topic)
{
    CComPtr<IMindMapTask> info;
    if (topic == nullptr || FAILED(topic->get_Task(&info)) || !info)
        return;
    // One empty string serves both text fields; the && chain keeps the writes in order and stops
    // at a failure.
    const CComBSTR empty(L"");
    (void)(SUCCEEDED(info->put_StartDate(0)) && SUCCEEDED(info->put_DueDate(0)) &&
           SUCCEEDED(info->put_DurationHours(0)) && SUCCEEDED(info->put_Priority(0)) &&
           SUCCEEDED(info->put_Complete(-1)) && SUCCEEDED(info->put_Text(empty)) &&
           SUCCEEDED(info->put_Resources(empty)));
}

} // namespace rux::mm6adapter
