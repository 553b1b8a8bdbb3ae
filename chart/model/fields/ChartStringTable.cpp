/*
 * Maps entry numbers to translation keys with a binary search over a constant array. The search
 * relies on ascending numbers, so a check at compile time stops the build when an entry is out of
 * place. The numbers have gaps, and a number in a gap gives an empty string just as one beyond
 * either end does.
 */
#include "chart/model/fields/ChartStringTable.h"

#include <algorithm>
#include <iterator>

namespace rux::model {

namespace {

struct Entry {
    LONG number;
    const wchar_t* key;
};

// Sorted by number: the keys of the field list.
constexpr Entry Entries[] = {
    {152, L"sVarTaskStartDate"},
    {153, L"sCaptionStartDate"},
    {155, L"sVarTaskEndDate"},
    {156, L"sCaptionEndDate"},
    {158, L"sVarTaskPriority"},
    {159, L"sCaptionPriority"},
    {161, L"sVarDuration"},
    {162, L"sCaptionDuration"},
    {164, L"sVarPercentDone"},
    {165, L"sCaptionPercentDone"},
    {166, L"sTextPercentDone"},
    {167, L"sVarTaskUser1"},
    {168, L"sCaptionTaskUser1"},
    {169, L"sTextTaskUser1"},
    {170, L"sVarTaskUser2"},
    {171, L"sCaptionTaskUser2"},
    {172, L"sVarResName"},
    {173, L"sVarTaskUser3"},
    {174, L"sCaptionTaskUser3"},
    {175, L"sTextTaskUser3"},
    {176, L"sVarTaskUser4"},
    {177, L"sCaptionTaskUser4"},
    {178, L"sTextTaskUser4"},
    {179, L"sVarTaskCost"},
    {180, L"sVarTaskDepend"},
    {181, L"sVarTaskLink"},
    {182, L"sVarTaskResources"},
    {183, L"sTaskCaptionCost"},
    {184, L"sTaskCaptionDepend"},
    {185, L"sTaskCaptionLink"},
    {186, L"sTaskCaptionResources"},
    {192, L"sTaskNameCaption"},
    {193, L"sVarResCost"},
    {194, L"sVarResUnit"},
    {196, L"sVarResEMail"},
    {197, L"sVarResGroup"},
    {198, L"sVarResCode"},
    {199, L"sVarResUser1"},
    {200, L"sVarResUser2"},
    {201, L"sVarResUser3"},
    {202, L"sVarResUser4"},
    {203, L"sCaptionResName"},
    {204, L"sCaptionResCost"},
    {205, L"sCaptionResUnit"},
    {207, L"sCaptionResEMail"},
    {208, L"sCaptionGroup"},
    {209, L"sCaptionCode"},
    {210, L"sCaptionUser1"},
    {211, L"sCaptionUser2"},
    {213, L"sCaptionUser4"},
    {214, L"sCaptionUser3"},
    {217, L"sVarTaskName"},
    {225, L"sTextResUnit"},
    {230, L"sVarCalendar"},
    {236, L"sVarTaskNotes"},
    {237, L"sVarTaskAttachments"},
    {238, L"sTaskNotesCaption"},
    {239, L"sTaskAttachmentsCaption"},
    {306, L"sLoad"},
    {395, L"sVarResLoad"},
    {615, L"sCaptionCalendar"},
};

// Compares each entry with the one before it. The test is >= so that a repeated number fails too;
// the search would reach only the first of the two.
constexpr bool IsSorted()
{
    for (std::size_t i = 1; i < std::size(Entries); ++i)
        if (Entries[i - 1].number >= Entries[i].number)
            return false;
    return true;
}
static_assert(IsSorted(), "string table entries must be sorted by number");

} // namespace

namespace ChartStringTable {

std::wstring Load(LONG number)
{
    // Finds the first entry whose number is not below the wanted one: 155 for 154, and the end for
    // 616.
    auto found = std::lower_bound(std::begin(Entries), std::end(Entries), number,
                                  [](const Entry& entry, LONG wanted) { return entry.number < wanted; });
    // The end must be ruled out before the entry is read. The second test refuses a neighbour,
    // such as 155 when 154 was asked for.
    if (found == std::end(Entries) || found->number != number)
        return {};
    return found->key;
}

} // namespace ChartStringTable

} // namespace rux::model
