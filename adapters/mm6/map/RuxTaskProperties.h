#pragma once
// The data of one task on its way between a topic of the map and a task of the
// Gantt document: filled from a topic (its text, task information, notes,
// hyperlink, attributes in the adapter's namespace and the ink in its XML) or
// from the properties of a task named by a mask, then written to a task or to
// a topic. Made for one transfer and dropped; nothing is kept between them.
//
// What it writes into a topic is a stored format that later readings expect:
// "AlreadyDefined", "IsMilestone", "Link", "LinkName", "LinkArguments",
// "Color", "CountOfAttributes", "NameOfAttribute"N / "ValueOfAttribute"N,
// "UserProp1" to "UserProp4", "Filtered", and the ink elements of the XML.

#include "adapters/mm6/AdapterState.h"

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/ComPtr.h"

#include <string>
#include <utility>
#include <vector>

namespace rux::mm6adapter {

// The colour value that stands for the automatic colour.
inline constexpr LONG kAutomaticColor = 0x2000000;

class RuxTaskProperties {
public:
    RuxTaskProperties(std::wstring namespaceUri, bool autocorrectDates, LONG matchColors);

    // Reads the topic; a step that fails ends the reading and leaves the rest at
    // the defaults. Always S_OK.
    HRESULT LoadFromTopic(IMindMapTopic* topic);
    // Reads the task's properties named by the mask (RuxTaskProperty bits), which
    // is kept as what a later save to a topic writes. Always S_OK.
    HRESULT LoadFromTask(ITask* task, LONG mask);
    void SetFiltered(bool filtered) { vbFiltered = filtered; }

    // Writes the properties named by the mask; the failure of getting the
    // topic's attributes, task information or notes is returned.
    HRESULT SaveToTopic(IMindMapTopic* topic);
    // Writes every property; with flag 1 the task's attachments are replaced by
    // the topic's (through the adapter's working folder: adapterState must be
    // set). The failure of
    // getting the task's attachments or attributes is returned.
    HRESULT SaveToTask(ITask* task, LONG flags);

    std::wstring bsNamespaceUri;
    std::wstring bsNotes, bsName, bsLink, bsLinkName, bsLinkArguments;
    std::wstring bsUserProp[4];
    LONG nPriority = 0;
    DATE dtStart = 0;
    DATE dtEnd = 0;
    double dDuration = 0; // days
    LONG nDurationUnit = duDay;
    LONG nPercentComplete = 0;
    bool vbIsMilestone = false;
    bool vbFiltered = false;
    LONG nColor = -1; // 0x00BBGGRR, or kAutomaticColor
    LONG nProperties = 0;
    bool vbCollapsed = false;
    CComPtr<IMindMapAttachments> pMmAttachments;
    std::wstring bsInkData;
    bool vbHasInk = false;
    bool nXmlChanged = false;
    std::wstring bsSketchData;
    LONG iMatchColors = 0;
    bool fAutocorrectDates = true;
    // Whether the topic's XML may hold ink. A reader that saw the XML of the
    // parent (which holds the subtree) without any ink tag clears it before
    // LoadFromTopic, which then does not take the XML again; LoadFromTopic
    // clears it when the topic's own XML has no ink tag.
    bool subtreeMayHoldInk = true;
    std::vector<std::pair<std::wstring, std::wstring>> lstAttributes;
    // The adapter whose working folder holds the attachments' files (SaveToTask with flag 1).
    AdapterState* adapterState = nullptr;

private:
    void ReadTopicFields(IMindMapTopic* topic, IMindMapTask* information);
    void ReadTopicAttributes(IMindMapTopic* topic);
    void ReadTopicColor(IMindMapTopic* topic);
    void ReadTaskFields(ITask* task, LONG mask);
    void WriteTopicInk(IMindMapTopic* topic);
    void WriteTopicLink(IMindMapTopic* topic);
    void WriteTopicColor(IMindMapTopic* topic, IMindMapAttributes* attributes);
    HRESULT ReplaceAttachments(ITask* task);
    void WriteTaskDates(ITask* task);

    CComPtr<IMindMapTopic> topic_; // the topic read, whose attachments a task may take
};

// The colour as "#rrggbb" (red in the low byte of the value).
std::wstring ColorText(LONG color);
// A task colour 0x00BBGGRR as a map colour 0xAARRGGBB with full alpha.
LONG ArgbFromTaskColor(LONG color);

} // namespace rux::mm6adapter
