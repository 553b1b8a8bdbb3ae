#pragma once
// Small steps that the reading, the Gantt edits and the map events share:
// a topic's Guid, the maps between tasks and topics, names compared
// without case, and the undo step that a map event becomes.

#include "adapters/mm6/AdapterState.h"
#include "adapters/mm6/map/ResourceTexts.h"
#include "platform/oleaut/text/Bstr.h"

#include <string>
#include <string_view>

namespace rux::mm6adapter {

// The masks with which the Gantt dates of a task are written back to its topic.
inline constexpr LONG kDatesMask = tpStartDate | tpEndDate | tpDuration | tpDurationUnit;
inline constexpr LONG kNewTopicMask = tpName | kDatesMask | tpPercentComplete;
inline constexpr LONG kAllTaskProperties = tpAll;

// A text handed over by the object model; a null text is empty.
inline std::wstring_view TextOf(BSTR text)
{
    return text == nullptr ? std::wstring_view() : std::wstring_view(text, SysStringLen(text));
}

// The topic's Guid text; empty when it cannot be read.
std::wstring TopicGuid(IMindMapTopic* topic);
// The name as the resource maps key it.
std::wstring UpperName(std::wstring_view name);
// Recognises a resource name of the maps in the form the resource text reader
// gives it (";" as ","); answers the name as the maps key it.
KnownResourceName KnownResourceNameIn(const AdapterState& state);
// The task of a topic, 0 when the topic is no task.
LONG TaskOfTopic(const AdapterState& state, IMindMapTopic* topic);
void RecordTaskTopic(AdapterState& state, LONG taskId, IMindMapTopic* topic);

// One undo step of the Gantt document, closed on every way out.
class UndoStep {
public:
    UndoStep(IDocumentData* document, const wchar_t* captionKey);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    IDocumentData* document_;
};

} // namespace rux::mm6adapter
