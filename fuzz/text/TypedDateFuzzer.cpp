// Dates, costs and times typed into cells and boxes, read under an American
// user and a German one: the Project view's dates in each of the document's
// date formats, a sheet's date cells in each of their formats, a date field's
// text in each of its formats, the Resources sheet's costs and the calendar
// page's working times. Whatever a reader accepts is a finite value, and the
// text the program writes for that value reads back as the same value.

#include "addins/skeleton/TaskDates.h"
#include "app/options/calendarpage/CalendarDayText.h"
#include "chart/sheets/grids/TypedCost.h"
#include "fuzz/text/FuzzedText.h"
#include "platform/dialogs/TypedDate.h"
#include "platform/spread/workbook/CellFormat.h"
#include "platform/spread/workbook/CellStyle.h"

#include <QDate>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using rux::fuzz::Decoded;
using rux::fuzz::Require;

void CheckTaskDates(std::wstring_view text)
{
    for (const LONG format : {1L, 2L, 3L, 99L}) {
        const std::optional<DATE> date = rux::addin::ReadDateAs(format, text);
        if (!date)
            continue;
        Require(std::isfinite(*date) && *date == std::floor(*date));
        // The formats with the year in full show a date that reads back as itself.
        if (format != 99) {
            const CComBSTR shown = rux::addin::FormatDateAs(format, *date);
            const std::optional<DATE> again =
                rux::addin::ReadDateAs(format, std::wstring_view(shown.m_str, shown.Length()));
            Require(again && *again == *date);
        }
    }
}

void CheckCellDates(std::wstring_view text)
{
    for (const std::int32_t format : {0, 1, 2, 3, rux::spread::kDateFormatDefault}) {
        double date = 0;
        if (!rux::spread::ReadDateOfFormat(text, format, &date))
            continue;
        Require(std::isfinite(date));
        const std::wstring edited = rux::spread::DateEditText(date, format);
        double again = 0;
        Require(rux::spread::ReadDateOfFormat(edited, format, &again) && again == std::floor(date));
    }
}

void CheckCosts(std::wstring_view text)
{
    for (const std::wstring_view symbol : {L"$", L"\u20ac", L""}) {
        const std::optional<double> cost = rux::sheets::ReadTypedCost(text, symbol);
        if (!cost)
            continue;
        Require(std::isfinite(*cost));
        if (rux::sheets::IsStorableCost(*cost)) {
            const std::optional<double> again = rux::sheets::ReadTypedCost(rux::sheets::TypedCostText(*cost), L"");
            Require(again && *again == *cost);
        }
    }
}

void CheckFieldDates(std::wstring_view text)
{
    const QString typed = QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
    for (const char* format : {"dd.MM.yyyy", "MM.dd.yyyy", "yyyy.MM.dd", "M/d/yyyy", "d/M/yy"}) {
        const QString shownFormat = QString::fromLatin1(format);
        const std::optional<QDate> date = rux::dialogs::ReadTypedDate(typed, shownFormat);
        if (!date)
            continue;
        Require(date->isValid());
        // A date shown with the year in full reads back as itself.
        if (shownFormat.contains(QLatin1String("yyyy")))
            Require(rux::dialogs::ReadTypedDate(date->toString(shownFormat), shownFormat) == date);
    }
}

void CheckPeriodTimes(std::wstring_view text)
{
    const std::optional<double> time = rux::calendarpage::ParsePeriodText(std::wstring(text));
    if (!time)
        return;
    Require(std::isfinite(*time) && *time >= 0 && *time <= 1);
    const std::wstring shown = *time == 1 ? rux::calendarpage::PeriodEndText(*time)
                                          : rux::calendarpage::PeriodStartText(*time);
    const std::optional<double> again = rux::calendarpage::ParsePeriodText(shown);
    Require(again && *again == *time);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::wstring text = Decoded(data, size);
    rux::fuzz::UnderBothUsers([&] {
        CheckTaskDates(text);
        CheckCellDates(text);
        CheckCosts(text);
        CheckFieldDates(text);
        CheckPeriodTimes(text);
    });
    return 0;
}
