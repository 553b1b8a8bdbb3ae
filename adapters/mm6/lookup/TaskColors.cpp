/*
 * Carries map colours over to the bars of a task tree. UpdateGdTaskColors goes through the
 * collection depth first; ColorTask gets from a task's ID to its topic, reads the colour that
 * state.matchColorsMode selects and writes the converted value to the task's appearance. The task
 * IDs must already be mapped in state.taskTopics.
 */
#include "adapters/mm6/lookup/TaskColors.h"

#include "adapters/mm6/lookup/TopicLookup.h"

namespace rux::mm6adapter {

namespace {

constexpr LONG kDefaultBarColor = 0x2000000;

HRESULT TopicColor(IMindMapTopic* topic, LONG mode, CComPtr<IMindMapColor>& color)
{
    switch (mode) {
    case 1: return topic->get_TextColor(&color);
    case 2: return topic->get_FillColor(&color);
    case 3: return topic->get_LineColor(&color);
    default: return E_INVALIDARG;
    }
}

HRESULT ColorTask(const AdapterState& state, ITask* task)
{
    LONG id = 0;
    CComPtr<ITaskAppearance> appearance;
    CComPtr<IMindMapTopic> topic;
    CComPtr<IMindMapColor> color;
    VARIANT_BOOL automatic = VARIANT_FALSE;
    LONG value = 0;
    HRESULT hr = task->get_ID(&id);
    if (SUCCEEDED(hr))
        hr = task->get_Appearance(&appearance);
    if (SUCCEEDED(hr))
        hr = GetMmTopicByGdTaskID(state, id, topic);
    if (SUCCEEDED(hr))
        hr = TopicColor(topic, state.matchColorsMode, color);
    if (SUCCEEDED(hr))
        hr = color->get_IsAutomatic(&automatic);
    // An automatic colour's value is not read: value stays 0 and BarColorFromMapColor ignores it.
    if (SUCCEEDED(hr) && automatic == VARIANT_FALSE)
        hr = color->get_Value(&value);
    if (SUCCEEDED(hr))
        hr = appearance->put_Color(BarColorFromMapColor(value, automatic != VARIANT_FALSE));
    return hr;
}

} // namespace

LONG BarColorFromMapColor(LONG mapColor, bool automatic)
{
    if (automatic)
        return kDefaultBarColor;
    // Red and blue change places and alpha is dropped: 0xFF336699 gives red 0x33, green 0x66 and
    // blue 0x99, so the result is 0x00996633.
    const auto argb = static_cast<unsigned long>(static_cast<unsigned>(mapColor));
    const unsigned long red = (argb >> 16) & 0xFF;
    const unsigned long green = (argb >> 8) & 0xFF;
    const unsigned long blue = argb & 0xFF;
    return LONG(red | (green << 8) | (blue << 16));
}

void UpdateGdTaskColors(const AdapterState& state, ITasks* tasks)
{
    if (tasks == nullptr || state.matchColorsMode < 1 || state.matchColorsMode > 3)
        return;
    LONG count = 0;
    if (FAILED(tasks->get_Count(&count)))
        return;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        if (FAILED(tasks->Item(i, &task)) || !task || FAILED(ColorTask(state, task)))
            return;
        CComPtr<ITasks> subtasks;
        if (FAILED(task->get_Subtasks(&subtasks)))
            return;
        // The recursion reports nothing back, so a failure among the subtasks does not stop this
        // loop; a null collection returns at the guard above.
        UpdateGdTaskColors(state, subtasks);
    }
}

} // namespace rux::mm6adapter
