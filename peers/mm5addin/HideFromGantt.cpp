/*
 * Reads and writes the mark that hides topics from the chart, and carries out the filter command
 * on the selected topic. A click goes from SelectedTopic through a locale comparison either to
 * HideTopicTree or to ShowTopicAndParents followed by ShowSubTopics. Both subtree walks keep a
 * stack of Level entries, one for each topic between the start and the current position. A failed
 * write to one topic is ignored, so the rest of the tree is still marked.
 */
#include "peers/mm5addin/HideFromGantt.h"

#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/VarCompare.h"

#include <vector>

namespace rux::mm5addin {

namespace {

constexpr const wchar_t* kFiltered = L"Filtered";
constexpr const wchar_t* kHidden = L"TRUE";
constexpr const wchar_t* kShown = L"FALSE";

// The toggle compares as the user's locale does, without flags.
bool ReadsHiddenInLocale(IMindMapTopic* topic)
{
    // A topic without the attribute gives an empty text, which differs from "TRUE" and so counts
    // as shown.
    CComBSTR value(FilteredValue(topic).c_str());
    CComBSTR hidden(kHidden);
    return VarBstrCmp(value, hidden, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

// A topic's sub-topics, the filtered ones included, and how far a walk got through them.
struct Level {
    CComPtr<IMindMapTopic> topic;
    CComPtr<IMindMapTopics> subTopics;
    LONG count = 0;
    // Items are numbered from 1, so the level is finished once next exceeds count.
    LONG next = 1;
};

// When the sub-topics cannot be had, count stays 0. NextSubTopic then ends at once and never
// touches the null collection.
Level Open(IMindMapTopic* topic)
{
    Level level;
    level.topic = topic;
    if (SUCCEEDED(topic->get_SubTopics(VARIANT_TRUE, &level.subTopics)) && level.subTopics &&
        FAILED(level.subTopics->get_Count(&level.count)))
        level.count = 0;
    return level;
}

// The next sub-topic of the level, skipping those that cannot be had; null at the end.
CComPtr<IMindMapTopic> NextSubTopic(Level& level)
{
    while (level.next <= level.count) {
        CComPtr<IMindMapTopic> sub;
        // The position moves on even when the item fails, otherwise the loop would ask for the
        // same one forever. With three items of which the second fails, successive calls give item
        // 1, item 3 and null.
        if (SUCCEEDED(level.subTopics->get_Item(level.next++, &sub)) && sub)
            return sub;
    }
    return {};
}

} // namespace

std::wstring FilteredValue(IMindMapTopic* topic)
{
    CComPtr<IMindMapAttributes> attributes;
    if (!topic || FAILED(topic->get_Attributes(CComBSTR(kProductNamespace), &attributes)) || !attributes)
        return {};
    CComBSTR value;
    if (FAILED(attributes->GetAttributeValue(CComBSTR(kFiltered), &value)) || !value.m_str)
        return {};
    return std::wstring(value.m_str, value.Length());
}

HRESULT SetFilteredValue(IMindMapTopic* topic, const wchar_t* value)
{
    CComPtr<IMindMapAttributes> attributes;
    // Success without an attributes object is turned into E_POINTER, so a caller does not take an
    // unwritten value for a written one.
    if (HRESULT hr = topic->get_Attributes(CComBSTR(kProductNamespace), &attributes); FAILED(hr) || !attributes)
        return FAILED(hr) ? hr : E_POINTER;
    return attributes->SetAttributeValue(CComBSTR(kFiltered), CComBSTR(value));
}

CComPtr<IMindMapTopic> SelectedTopic(IMindMapApplication5* application)
{
    CComPtr<IMindMapDocument> document;
    if (!application || FAILED(application->get_ActiveDocument(&document)) || !document)
        return {};
    CComPtr<IMindMapSelection> selection;
    if (FAILED(document->get_Selection(&selection)) || !selection)
        return {};
    CComPtr<IMindMapTopic> topic;
    if (FAILED(selection->get_PrimaryTopic(&topic)))
        return {};
    return topic;
}

void GetHideFromGanttState(IMindMapApplication5* application, VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    *enabled = VARIANT_TRUE;
    CComPtr<IMindMapTopic> topic = SelectedTopic(application);
    // Without a selected topic only the enabled flag has been written; the check mark keeps
    // whatever value the caller put there.
    if (!topic)
        return;
    *checked = FilteredValue(topic) == kHidden ? VARIANT_TRUE : VARIANT_FALSE;
}

void ToggleHideFromGantt(IMindMapApplication5* application)
{
    CComPtr<IMindMapTopic> topic = SelectedTopic(application);
    if (!topic)
        return;
    // Only a value that reads "TRUE" leads to showing. A missing or any other value leads to
    // hiding, so the first click on an unmarked topic hides it.
    if (ReadsHiddenInLocale(topic)) {
        ShowTopicAndParents(topic);
        ShowSubTopics(topic);
    } else {
        HideTopicTree(topic);
    }
}

void HideTopicTree(IMindMapTopic* topic)
{
    // Post-order: a topic is marked when the walk comes back up from its last sub-topic.
    std::vector<Level> stack;
    stack.push_back(Open(topic));
    while (!stack.empty()) {
        // For a topic A with sub-topics B and D, and C below B, the marks are written in the order
        // C, B, D, A. The reference to the top level is used up before the push below, which may
        // move the stack's contents.
        if (CComPtr<IMindMapTopic> sub = NextSubTopic(stack.back())) {
            stack.push_back(Open(sub));
            continue;
        }
        SetFilteredValue(stack.back().topic, kHidden);
        stack.pop_back();
    }
}

void ShowSubTopics(IMindMapTopic* topic)
{
    // Pre-order: each sub-topic is marked before the walk goes below it.
    std::vector<Level> stack;
    stack.push_back(Open(topic));
    while (!stack.empty()) {
        // For the same tree the order here is B, C, D. A only opens the first level and is never
        // written.
        CComPtr<IMindMapTopic> sub = NextSubTopic(stack.back());
        if (!sub) {
            stack.pop_back();
            continue;
        }
        SetFilteredValue(sub, kShown);
        stack.push_back(Open(sub));
    }
}

void ShowTopicAndParents(IMindMapTopic* topic)
{
    // The chain starts at the topic and grows upwards, so the reverse loop below begins at the
    // top. With C under B under A it holds C, B, A and is handled as A, B, C; a parent that does
    // not read as hidden is left alone.
    std::vector<CComPtr<IMindMapTopic>> chain{CComPtr<IMindMapTopic>(topic)};
    for (;;) {
        CComPtr<IMindMapTopic> parent;
        if (FAILED(chain.back()->get_ParentTopic(&parent)) || !parent)
            break;
        chain.push_back(parent);
    }
    for (auto each = chain.rbegin(); each != chain.rend(); ++each)
        if (ReadsHiddenInLocale(*each))
            SetFilteredValue(*each, kShown);
}

} // namespace rux::mm5addin
