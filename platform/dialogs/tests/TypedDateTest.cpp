// Dates typed as a whole text into a date field, read in the order of the
// field's format.

#include "platform/dialogs/TypedDate.h"

#include <gtest/gtest.h>

namespace rux::dialogs {

TEST(TypedDateTest, NumbersAreTakenInTheFormatsOrder)
{
    // The format sets only the order of day, month and year; the typed separators may differ, as
    // in 3-4-2026, and the year 26 is read as 2026. Too few or too many numbers are refused, and
    // so are impossible dates: 13/1 is not turned round into January 13.
    struct Case {
        const char* text;
        const char* format;
        QDate date; // invalid: refused
    } cases[] = {
        {"12/17/2026", "M/d/yyyy", QDate(2026, 12, 17)},
        {"3/4/2026", "M/d/yyyy", QDate(2026, 3, 4)},
        {"03/04/26", "M/d/yyyy", QDate(2026, 3, 4)},
        {" 3-4-2026 ", "M/d/yyyy", QDate(2026, 3, 4)},
        {"17.12.2026", "dd.MM.yyyy", QDate(2026, 12, 17)},
        {"2026.12.17", "yyyy.MM.dd", QDate(2026, 12, 17)},
        {"2/30/2026", "M/d/yyyy", QDate()},
        {"13/1/2026", "M/d/yyyy", QDate()},
        {"12/17", "M/d/yyyy", QDate()},
        {"12/17/2026/1", "M/d/yyyy", QDate()},
        {"soon", "M/d/yyyy", QDate()},
        {"", "M/d/yyyy", QDate()},
        {"1/1/99999", "M/d/yyyy", QDate()},
        {"Thursday, December 17, 2026", "dddd, MMMM d, yyyy", QDate(2026, 12, 17)},
        {"December 17", "dddd, MMMM d, yyyy", QDate()},
    };
    for (const Case& c : cases) {
        const std::optional<QDate> read = ReadTypedDate(QString::fromUtf8(c.text), QString::fromUtf8(c.format));
        EXPECT_EQ(read.value_or(QDate()), c.date) << c.text << " in " << c.format;
        // An empty result and an invalid date look alike in the check above, so this one insists
        // that a refusal is an empty optional.
        EXPECT_EQ(read.has_value(), c.date.isValid()) << c.text;
    }
}

} // namespace rux::dialogs
