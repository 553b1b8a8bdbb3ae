// Cell types: what typed-in text becomes and how the value shows, through the control's properties.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/spread/control/SpreadControl.h"

#include "platform/oleaut/text/tests/CalendarDay.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/spread/workbook/CellFormat.h"

#include <gtest/gtest.h>

#include <span>

namespace rux::spread {
namespace {

using namespace testing;

// One row of the tables: a cell type, at most one format property, the text typed in, and what
// must come of it.
struct TypeCase {
    LONG cellType;
    DISPID formatProperty; // 0: none
    LONG formatValue;
    const wchar_t* input;
    const wchar_t* shown;
    // The shown text alone cannot tell the outcomes apart: "12.5" looks the same whether type 1
    // stored a number or type 5 kept a text.
    CellValue::Kind stored;
};

// Each case typed into a cell of its own, of the case's type and format.
void CheckTypes(std::span<const TypeCase> cases);

TEST(CellTypeTest, InputAndDisplayFollowTheCellType)
{
    // Text that does not fit its type is kept as typed, so 31/02/24 stays a text in a date cell.
    // Numbers are rounded for show only, halves away from zero: with no decimals 2.5 shows as 3,
    // with one decimal -0.25 shows as -0.3.
    const TypeCase cases[] = {
        {1, 0, 0, L"abc", L"abc", CellValue::Kind::Text},
        {1, 0, 0, L"12.5", L"12.5", CellValue::Kind::Number},
        {1, 0, 0, L" -12 ", L"-12", CellValue::Kind::Number},
        {1, 0, 0, L" -1 2 ", L" -1 2 ", CellValue::Kind::Text},
        {1, 0, 0, L"1 2.5", L"1 2.5", CellValue::Kind::Text},
        {1, 0, 0, L"3/4", L"3/4", CellValue::Kind::Text},
        {1, 0, 0, L"12:30", L"12:30", CellValue::Kind::Text},
        {1, 0, 0, L"inf", L"inf", CellValue::Kind::Text},
        {1, 0, 0, L"1.5x", L"1.5x", CellValue::Kind::Text},
        {1, 0, 0, L"FS12", L"FS12", CellValue::Kind::Text},
        {1, 0, 0, L"2E3", L"2000", CellValue::Kind::Number},
        {1, 0, 0, L"14.12.2026", L"14.12.2026", CellValue::Kind::Text},
        {1, 0, 0, L"1,2,3", L"1,2,3", CellValue::Kind::Text},
        {1, 0, 0, L"0x1A", L"26", CellValue::Kind::Number},
        {1, 0, 0, L"2.5G", L"2.5G", CellValue::Kind::Text},
        {1, 0, 0, L"\t7", L"7", CellValue::Kind::Number},
        {1, 0, 0, L"7\u00e9", L"7\u00e9", CellValue::Kind::Text},
        {5, 0, 0, L"12.5", L"12.5", CellValue::Kind::Text},
        {13, 365, 2, L"3.14159", L"3.14", CellValue::Kind::Number},
        {13, 365, 0, L"2.5", L"3", CellValue::Kind::Number},
        {13, 365, 1, L"-0.25", L"-0.3", CellValue::Kind::Number},
        {13, 365, 2, L"not a number", L"not a number", CellValue::Kind::Text},
        {12, 353, 0, L"1234.5", L"1234.50", CellValue::Kind::Number},
        {12, 353, 0, L"1,234.50", L"1234.50", CellValue::Kind::Number},
        {12, 353, 0, L"2,5", L"2,5", CellValue::Kind::Text},
        {3, 0, 0, L"7.6", L"7.6", CellValue::Kind::Text},
        {3, 0, 0, L"-3", L"-3", CellValue::Kind::Number},
        {14, 0, 0, L"50%", L"50.00%", CellValue::Kind::Number},
        {15, 365, 2, L"12345", L"1.23E+04", CellValue::Kind::Number},
        {0, 151, 1, L"25/12/24", L"25/12/24", CellValue::Kind::Number},
        {0, 151, 2, L"12/25/24", L"12/25/24", CellValue::Kind::Number},
        {0, 151, 3, L"24/12/25", L"24/12/25", CellValue::Kind::Number},
        {0, 151, 0, L"25-Dec-24", L"25-DEC-24", CellValue::Kind::Number},
        {0, 151, 1, L"31/02/24", L"31/02/24", CellValue::Kind::Text},
        {8, 148, 0, L"two", L"two", CellValue::Kind::Text},
        {7, 0, 0, L"Next", L"Next", CellValue::Kind::Text},
        {10, 0, 0, L"1", L"1", CellValue::Kind::Number},
    };
    CheckTypes(cases);
}

// Under a user's decimal comma cells show the comma and read it, and what they show reads back as itself.
TEST(CellTypeTest, UnderADecimalCommaCellsShowAndReadTheComma)
{
    const rux::test::DecimalCommaScope german;
    // The expectations below hold only under a decimal comma, so the test stops here if that could
    // not be set up.
    ASSERT_TRUE(german.Active()) << german.Why();
    // The type decides how strict the reading is: 12.5 stays a text in type 1 but becomes 12,50 in
    // type 12, while 1.234 in type 3 is read as 1234 because three digits follow the point.
    const TypeCase cases[] = {
        {1, 0, 0, L"12,5", L"12,5", CellValue::Kind::Number},
        {1, 0, 0, L"12.5", L"12.5", CellValue::Kind::Text},
        {1, 0, 0, L"-0,25", L"-0,25", CellValue::Kind::Number},
        {1, 0, 0, L"1 2", L"1 2", CellValue::Kind::Text},
        {1, 0, 0, L"14.12.2026", L"14.12.2026", CellValue::Kind::Text},
        {13, 365, 2, L"3,14159", L"3,14", CellValue::Kind::Number},
        {13, 365, 2, L"3,14", L"3,14", CellValue::Kind::Number},
        {12, 353, 0, L"350,5", L"350,50", CellValue::Kind::Number},
        {12, 353, 0, L"350,50", L"350,50", CellValue::Kind::Number},
        // Cells of numbers read a typed number whole: a point before other than three digits is a decimal mark,
        // a grouping point parts the thousands, and a text that is no number stays a text.
        {12, 353, 0, L"12.5", L"12,50", CellValue::Kind::Number},
        {12, 353, 0, L"1.234,50", L"1234,50", CellValue::Kind::Number},
        {12, 353, 0, L"12,5,1", L"12,5,1", CellValue::Kind::Text},
        {12, 353, 0, L"12.5x", L"12.5x", CellValue::Kind::Text},
        {13, 365, 2, L"2.5", L"2,50", CellValue::Kind::Number},
        {3, 0, 0, L"1.234", L"1234", CellValue::Kind::Number},
        {14, 0, 0, L"12.5%", L"12,50%", CellValue::Kind::Number},
        {14, 0, 0, L"12,5%", L"12,50%", CellValue::Kind::Number},
        {15, 365, 2, L"12345", L"1,23E+04", CellValue::Kind::Number},
        {15, 365, 2, L"1,23E+04", L"1,23E+04", CellValue::Kind::Number},
    };
    CheckTypes(cases);
}

// Sets up and reads back through dispatch properties, then looks into the workbook for the stored
// kind. The assertions that stop do so for this function only: the remaining cases are skipped,
// but the calling test goes on after the call.
void CheckTypes(std::span<const TypeCase> cases)
{
    int row = 0;
    for (const TypeCase& item : cases) {
        ++row;
        // A fresh control for each case keeps the type and format of one from reaching the next.
        // The row still advances, so it doubles as the case's number, counted from one, in failure
        // messages.
        CComPtr<SpreadControl> control = MakeComObject<SpreadControl>();
        IDispatch* dispatch = control.p;
        Put(dispatch, 22, CComVariant(1));
        // Properties 22 and 102 address the column and row that the later puts and gets act on, so
        // they come first.
        Put(dispatch, 102, CComVariant(row));
        ASSERT_EQ(Put(dispatch, 18, CComVariant(static_cast<int>(item.cellType))), S_OK) << row;
        // The format is set after the type and before the text, so both are in place when the text
        // is read. Properties 353 and 148 take strings, so the case's formatValue is not used for
        // them.
        if (item.formatProperty == 353) {
            Put(dispatch, 353, CComVariant(L""));
        } else if (item.formatProperty == 148) {
            // The list holds two entries parted by a tab, and the case using it types the second.
            Put(dispatch, 148, CComVariant(L"one\ttwo"));
        } else if (item.formatProperty != 0) {
            // The test is on the property and not on the value, because zero is a real setting
            // here: property 365 with 0 shows no decimals.
            ASSERT_EQ(Put(dispatch, item.formatProperty, CComVariant(static_cast<int>(item.formatValue))), S_OK) << row;
        }
        ASSERT_EQ(Put(dispatch, -517, CComVariant(item.input)), S_OK) << row;
        EXPECT_EQ(AsText(Get(dispatch, -517)), item.shown) << "case " << row;
        // The kind is taken from the workbook itself, at sheet 0, column 1, since the property
        // only gives the shown text.
        EXPECT_EQ(control->Book().ValueAt(0, 1, row).kind, item.stored) << "case " << row;
    }
}

TEST(CellTypeTest, ChangingTheTypeReadsHeldTextsAgain)
{
    CComPtr<SpreadControl> control = MakeComObject<SpreadControl>();
    IDispatch* dispatch = control.p;
    Put(dispatch, 22, CComVariant(2));
    Put(dispatch, 102, CComVariant(3));
    // Type 5 keeps whatever is typed as text, which gives the later change of type something to
    // read again.
    Put(dispatch, 18, CComVariant(5));
    Put(dispatch, -517, CComVariant(L"25/12/24"));
    EXPECT_EQ(control->Book().ValueAt(0, 2, 3).kind, CellValue::Kind::Text);
    // The day-first format has to be there before the type changes, because it is the type change
    // that reads the held text: 25/12/24 has no valid month when read month first.
    Put(dispatch, 151, CComVariant(1));
    Put(dispatch, 18, CComVariant(0));
    CellValue date = control->Book().ValueAt(0, 2, 3);
    ASSERT_EQ(date.kind, CellValue::Kind::Number);
    EXPECT_EQ(date.number, 45651.0); // 25 December 2024
    // Changing the type must not reset the date format chosen before it.
    EXPECT_EQ(Get(dispatch, 151).lVal, 1);
}

// A date cell reads a whole date in the order of the format it shows, and nothing else: a date in another
// order, a part missing, a day the month lacks or anything after the date is no date, never another day.
TEST(CellTypeTest, ADateIsReadWholeInTheOrderOfItsFormatOnly)
{
    struct DateCase {
        std::int32_t format;
        const wchar_t* text;
        // Zero can stand for no date because as a date it would be 30 December 1899, which no case
        // uses.
        DATE date; // 0: no date
    };
    using rux::test::CalendarDay;
    // No leap day falls between the two, so march5 - 365 is 5 March 2029. The short-year cases use
    // 29 because a two-digit 30 is read as 1930, as a case below shows.
    const DATE march5 = CalendarDay(2030, 3, 5);
    const DateCase english[] = {
        {1, L"05/03/29", march5 - 365},
        {1, L"5.3.2030", march5},
        {1, L" 05-03-2030 ", march5},
        {1, L"25/03/2030", CalendarDay(2030, 3, 25)},
        {1, L"03/25/2030", 0},
        {1, L"5/3", 0},
        {1, L"05/03/2030x", 0},
        {1, L"31/04/2030", 0},
        {1, L"29/02/2027", 0},
        {1, L"29/02/2028", CalendarDay(2028, 2, 29)},
        {1, L"2,5", 0},
        {1, L"05/03/203", 0},
        {1, L"05/03/30", CalendarDay(1930, 3, 5)},
        {2, L"03/05/29", march5 - 365},
        {2, L"25/03/2030", 0},
        {3, L"29/03/05", march5 - 365},
        {3, L"2030.03.05", march5},
        {3, L"05/03/2030", 0},
        {0, L"05-MAR-29", march5 - 365},
        {0, L"5-mar-2030", march5},
        {0, L"05/03/2030", march5},
        {0, L"05-MRZ-30", 0},
        {kDateFormatDefault, L"3/5/2030", march5},
        {kDateFormatDefault, L"abc", 0},
    };
    // The day is compared only when a date was both expected and read, so a wrong refusal or
    // acceptance is reported once and not also as a wrong day.
    const auto check = [](const char* locale, std::span<const DateCase> cases) {
        for (const DateCase& item : cases) {
            double date = 0;
            const bool read = ReadDateOfFormat(item.text, item.format, &date);
            EXPECT_EQ(read, item.date != 0) << locale << " " << item.format << " \"" << item.text << "\"";
            if (read && item.date != 0) {
                EXPECT_EQ(date, item.date) << locale << " " << item.format << " \"" << item.text << "\"";
            }
        }
    };
    check("English", english);
    // Made only after the English cases have run, since those expect the default format to read
    // 3/5/2030 month first, while under this one 05.03.2030 is read day first.
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    const DateCase germanCases[] = {
        {1, L"05.03.29", march5 - 365},
        {1, L"2,5", 0},
        {kDateFormatDefault, L"05.03.2030", march5},
    };
    check("German", germanCases);
}

// What the date box hands back reads as the same day in every format, whatever its century.
TEST(CellTypeTest, ADateWrittenForItsFormatReadsBackAsTheSameDay)
{
    // The two dates lie on either side of the two-digit year limit. A text ending in 30 would come
    // back as 1930, so for 2030 the written text has to carry enough of the year to keep its
    // century.
    for (const DATE date : {rux::test::CalendarDay(2030, 3, 5), rux::test::CalendarDay(1955, 12, 31)})
        for (const std::int32_t format : {0, 1, 2, 3, kDateFormatDefault}) {
            double read = 0;
            // The text is made and read with the same format number, and the result must equal the
            // date exactly, with no part of a day added.
            const std::wstring text = DateEditText(date, format);
            EXPECT_TRUE(ReadDateOfFormat(text, format, &read)) << format;
            EXPECT_EQ(read, date) << format;
        }
}

} // namespace
} // namespace rux::spread
