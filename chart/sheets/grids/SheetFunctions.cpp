/*
 * Ties the project's figures to the formulas of the sheets. Register makes the function names
 * known to the spreadsheet; when a formula calls one, Answer matches the name, fetches arguments
 * with call 229 where it needs them and sets the result with call 233. A cost or duration that
 * cannot be computed is answered as 0, while an unknown name sets no result at all.
 */
#include "chart/sheets/grids/SheetFunctions.h"

#include "chart/model/tasks/tree/RuxTaskTree.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwctype>

using rux::model::RuxTaskTree;

namespace rux::sheets {

namespace SheetFunctions {

void Register(const SpreadCalls& calls)
{
    calls.Call(224, {CComVariant(L"DateDiff"), CComVariant(short(2))});
    calls.Call(224, {CComVariant(L"ProjectCost"), CComVariant(short(0))});
    calls.Call(224, {CComVariant(L"ProjectDuration"), CComVariant(short(0))});
    calls.Call(224, {CComVariant(L"ResourceCost"), CComVariant(short(1))});
}

namespace {

// Arguments are numbered from 1; one that cannot be read as an integer counts as 0.
LONG LongArgument(const SpreadCalls& calls, short number)
{
    CComVariant value;
    calls.Call(229, {CComVariant(number)}, &value);
    return VariantAsLong(value, 0);
}

} // namespace

void Answer(const std::wstring& name, const SpreadCalls& calls, RuxTaskTree* tree, ICalendar* calendar)
{
    const std::wstring upper = UpperText(name);
    if (upper == L"DATEDIFF") {
        // Widened before subtracting so that distant days cannot overflow; the sign is dropped, so
        // 5 and 8 give 3 in either order.
        const long long difference = static_cast<long long>(LongArgument(calls, 1)) - LongArgument(calls, 2);
        // Day numbers far apart would not fit the integer result: it stops at its largest value.
        const long long days = std::min<long long>(std::llabs(difference), INT32_MAX);
        calls.Call(233, {CComVariant(static_cast<int>(days))});
    } else if (upper == L"PROJECTCOST") {
        double cost = 0.0;
        if (tree != nullptr && FAILED(tree->GetProjectCost(&cost)))
            cost = 0.0;
        calls.Call(233, {CComVariant(cost)});
    } else if (upper == L"PROJECTDURATION") {
        DATE start = 0.0, end = 0.0;
        if (tree != nullptr)
            tree->ComputeDateRange(&start, &end);
        double days = 0.0;
        if (calendar == nullptr || FAILED(calendar->GetDurationFromStartEndDate(start, end, &days)))
            days = 0.0;
        // The calendar's days become hours: 1.5 is answered as 36.
        calls.Call(233, {CComVariant(days * 24.0)});
    }
}

} // namespace SheetFunctions

} // namespace rux::sheets
