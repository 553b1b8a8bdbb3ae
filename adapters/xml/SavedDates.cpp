#include "adapters/xml/SavedDates.h"

#include "common/text/DateText.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cmath>

using rux::common::ParseDateText;

namespace rux::xmladapter {

namespace {

// A saved date is rounded to the nearest hour: the date computed again may differ by that much.
constexpr double kSavedPrecision = 1.0 / 24 + 1.0 / (24 * 60);

bool Differs(DATE computed, DATE saved)
{
    return std::fabs(computed - saved) > kSavedPrecision;
}

} // namespace

void SavedDates::Note(long id, const std::wstring& start, const std::wstring& end)
{
    Saved saved{id, 0, 0};
    if (ParseDateText(start.c_str(), saved.start) && ParseDateText(end.c_str(), saved.end))
        saved_.push_back(saved);
}

std::vector<std::wstring> SavedDates::Moved(ITaskTree* tree) const
{
    std::vector<std::wstring> names;
    for (const Saved& saved : saved_) {
        CComPtr<ITask> task;
        VARIANT_BOOL summary = VARIANT_FALSE;
        DATE start = 0;
        DATE end = 0;
        // A summary task follows its subtasks, which are checked themselves.
        if (FAILED(tree->GetTask(saved.id, &task)) || !task || FAILED(task->get_HasSubtasks(&summary)) ||
            summary != VARIANT_FALSE || FAILED(task->get_StartDate(&start)) || FAILED(task->get_EndDate(&end)))
            continue;
        if (!Differs(start, saved.start) && !Differs(end, saved.end))
            continue;
        CComBSTR name;
        task->get_Name(&name);
        names.emplace_back(name.m_str != nullptr ? std::wstring(name.m_str, name.Length()) : std::wstring());
    }
    return names;
}

} // namespace rux::xmladapter
