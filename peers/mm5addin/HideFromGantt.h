#pragma once
// The hide-from-Gantt mark of a map's topics: the attribute "Filtered" in
// RuxGantt's namespace, "TRUE" or "FALSE"; a topic without it is not hidden.
// RuxGantt's map adapter leaves marked topics out of the Gantt chart.
//
// Maps come from anyone and may nest without bound, so the walks over a
// subtree keep their own stack instead of recursing once per level.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "platform/com/activation/ComPtr.h"

#include <string>

namespace rux::mm5addin {

// The topic's "Filtered" value; empty when it has none or it cannot be read.
std::wstring FilteredValue(IMindMapTopic* topic);
HRESULT SetFilteredValue(IMindMapTopic* topic, const wchar_t* value);

// The selected topic of the active map; null when there is no map or no selection.
CComPtr<IMindMapTopic> SelectedTopic(IMindMapApplication5* application);

// The filter command's state: always enabled; checked exactly when the selected
// topic's value is "TRUE" (case counts).
void GetHideFromGanttState(IMindMapApplication5* application, VARIANT_BOOL* enabled, VARIANT_BOOL* checked);
// The filter command's click: a hidden selected topic is shown with its
// parents and its whole subtree; any other is hidden with its subtree. Without
// a selected topic nothing changes.
void ToggleHideFromGantt(IMindMapApplication5* application);

// Marks every topic below the topic "TRUE", each after its own sub-topics, then the topic itself.
void HideTopicTree(IMindMapTopic* topic);
// Marks every topic below the topic "FALSE", each before its own sub-topics; the topic keeps its value.
void ShowSubTopics(IMindMapTopic* topic);
// Marks the topic and its parents "FALSE" where they read "TRUE", the top first.
void ShowTopicAndParents(IMindMapTopic* topic);

} // namespace rux::mm5addin
