// Cell types: what typed-in text becomes and how the value shows, through the control's properties.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/spread/control/SpreadControl.h"

#include "platform/oleaut/text/tests/DecimalCommaScope.h"

#include <gtest/gtest.h>

#include <span>

namespace rux::spread {
namespace {

using namespace testing;

struct TypeCase {
    LONG cellType;
    DISPID formatProperty; // 0: none
    LONG formatValue;
    const wchar_t* input;
    const wchar_t* shown;
    CellValue::Kind stored;
};

// Each case typed into a cell of its own, of the case's type and format.
void CheckTypes(std::span<const TypeCase> cases);

TEST(CellTypeTest, InputAndDisplayFollowTheCellType)
{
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
        {3, 0, 0, L"7.6", L"8", CellValue::Kind::Number},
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
    ASSERT_TRUE(german.Active()) << german.Why();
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

void CheckTypes(std::span<const TypeCase> cases)
{
    int row = 0;
    for (const TypeCase& item : cases) {
        ++row;
        CComPtr<SpreadControl> control = MakeComObject<SpreadControl>();
        IDispatch* dispatch = control.p;
        Put(dispatch, 22, CComVariant(1));
        Put(dispatch, 102, CComVariant(row));
        ASSERT_EQ(Put(dispatch, 18, CComVariant(static_cast<int>(item.cellType))), S_OK) << row;
        if (item.formatProperty == 353) {
            Put(dispatch, 353, CComVariant(L""));
        } else if (item.formatProperty == 148) {
            Put(dispatch, 148, CComVariant(L"one\ttwo"));
        } else if (item.formatProperty != 0) {
            ASSERT_EQ(Put(dispatch, item.formatProperty, CComVariant(static_cast<int>(item.formatValue))), S_OK) << row;
        }
        ASSERT_EQ(Put(dispatch, -517, CComVariant(item.input)), S_OK) << row;
        EXPECT_EQ(AsText(Get(dispatch, -517)), item.shown) << "case " << row;
        EXPECT_EQ(control->Book().ValueAt(0, 1, row).kind, item.stored) << "case " << row;
    }
}

TEST(CellTypeTest, ChangingTheTypeReadsHeldTextsAgain)
{
    CComPtr<SpreadControl> control = MakeComObject<SpreadControl>();
    IDispatch* dispatch = control.p;
    Put(dispatch, 22, CComVariant(2));
    Put(dispatch, 102, CComVariant(3));
    Put(dispatch, 18, CComVariant(5));
    Put(dispatch, -517, CComVariant(L"25/12/24"));
    EXPECT_EQ(control->Book().ValueAt(0, 2, 3).kind, CellValue::Kind::Text);
    Put(dispatch, 151, CComVariant(1));
    Put(dispatch, 18, CComVariant(0));
    CellValue date = control->Book().ValueAt(0, 2, 3);
    ASSERT_EQ(date.kind, CellValue::Kind::Number);
    EXPECT_EQ(date.number, 45651.0); // 25 December 2024
    EXPECT_EQ(Get(dispatch, 151).lVal, 1);
}

} // namespace
} // namespace rux::spread
