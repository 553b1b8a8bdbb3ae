// The date field's formats, its blank state and the keys and drop-down that
// leave or enter it, on a fixed locale and a fixed clock.

#include "controls/datetimefield/RuxDateTimeCtrl.h"

#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include <gtest/gtest.h>

namespace rux::datetimefield {
namespace {

constexpr DATE NewYearsEve2007 = 39447.0; // 31 December 2007
constexpr DATE Now = 39183.75;            // 11 April 2007, 18:00

class DateFieldTest : public ::testing::Test {
protected:
    DateFieldTest() : picker(DTS_SHORTDATEFORMAT, nullptr), field([] { return Now; }) { field.Attach(&picker); }

    std::string Shown() const { return picker.text().toStdString(); }
    void Press(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&picker, &press);
    }
    // A show event sent to the calendar stands in for the popup opening, so no window appears.
    void DropDown()
    {
        QShowEvent shown;
        QApplication::sendEvent(picker.calendarWidget(), &shown);
    }

    // Members are built in this order: the locale must be in force before the picker is made, and
    // the field comes last because it attaches to the picker. Destruction runs the other way, so
    // the field goes before its picker.
    test::LocaleScope locale{test::GermanProfile()};
    dialogs::DateTimeControl picker;
    RuxDateTimeCtrl field;
};

TEST_F(DateFieldTest, EachFormatCodeShowsItsPattern)
{
    struct Case {
        int code;
        const char* shown;
    };
    // The order matters. Code 7 keeps the pattern left by code 0; placed after code 3 it would
    // show "2007.12.31".
    const Case cases[] = {
        {1, "31.12.2007"}, {2, "12.31.2007"}, {3, "2007.12.31"}, {0, "31.12.2007"}, // the locale's short date
        {7, "31.12.2007"}, // an unknown code leaves the format as it was
    };
    field.LoadDate({NewYearsEve2007});
    for (const Case& c : cases) {
        field.dateFormat = c.code;
        field.SetDateShown();
        EXPECT_EQ(Shown(), c.shown) << "code " << c.code;
        EXPECT_FALSE(field.EmptyShown());
    }
    test::LocaleScope american{EnglishUnitedStatesProfile()};
    // The short date is applied again because the locale changed after it was last set.
    field.ApplyDateFormat(0);
    EXPECT_EQ(Shown(), "12/31/2007");
}

TEST_F(DateFieldTest, LoadingKeepsTheDayOnly)
{
    struct Case {
        DATE loaded;
        const char* shown;
    };
    // 39183.999 is about 23:58 and must not round up to the 12th. In -1.25 the whole part gives 29
    // December 1899 and the quarter means 06:00 on that day, not a step back to the 28th.
    const Case cases[] = {
        {39183.75, "11.04.2007"},
        {39183.999, "11.04.2007"},
        {-1.25, "29.12.1899"}, // before 1899-12-30 the fraction still counts forward
    };
    field.dateFormat = 1;
    field.SetDateShown();
    for (const Case& c : cases) {
        field.LoadDate({c.loaded});
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(picker.Value().time(), QTime(0, 0));
    }
    // The conversion fails for this number, so the picker keeps the date left by the last case of
    // the loop.
    field.LoadDate({1e9});
    EXPECT_EQ(Shown(), "29.12.1899") << "a date out of range leaves the field";
    // The number is a good date, but a status other than Valid is enough to have it ignored.
    field.LoadDate({NewYearsEve2007, DateStatus::Null});
    EXPECT_EQ(Shown(), "29.12.1899");
    const DateWithStatus saved = field.SaveDate();
    EXPECT_EQ(saved.status, DateStatus::Valid);
    // 29 December 1899 is one day before day 0 of the OLE calendar, and loading removed the time.
    EXPECT_DOUBLE_EQ(saved.value, -1.0);
}

TEST_F(DateFieldTest, DeleteBlanksOnlyAFieldThatMayBeBlank)
{
    field.dateFormat = 1;
    field.SetDateShown();
    field.LoadDate({NewYearsEve2007});
    Press(Qt::Key_Delete);
    EXPECT_EQ(Shown(), "31.12.2007") << "a field never set empty ignores Delete";
    EXPECT_FALSE(field.EmptyShown());

    field.SetEmpty();
    EXPECT_EQ(Shown(), " ");
    EXPECT_TRUE(field.EmptyShown());
    // Showing the date does not take back the permission to be blank, which is why the next Delete
    // works.
    field.SetDateShown();
    EXPECT_EQ(Shown(), "31.12.2007") << "the date was kept under the blank";
    Press(Qt::Key_Delete);
    EXPECT_EQ(Shown(), " ");
    EXPECT_TRUE(field.EmptyShown());
}

TEST_F(DateFieldTest, AFieldSetEmptyLoadsBlankOverToday)
{
    field.dateFormat = 2;
    field.SetEmpty();
    // The field shows a date again but may still be blank, and that permission alone makes the
    // loads below ignore their values.
    field.SetDateShown();
    for (DATE loaded : {NewYearsEve2007, 12.5, 50000.0}) {
        field.LoadDate({loaded});
        EXPECT_EQ(Shown(), " ");
        EXPECT_TRUE(field.EmptyShown()) << "a blank field is never read as a date";
        EXPECT_EQ(picker.Value(), QDateTime(QDate(2007, 4, 11), QTime(0, 0)));
    }
}

TEST_F(DateFieldTest, DroppingDownABlankFieldShowsToday)
{
    field.dateFormat = 2;
    // The picker holds a date other than today before it is blanked, so the drop-down has to
    // replace it.
    field.LoadDate({NewYearsEve2007});
    field.SetEmpty();
    DropDown();
    EXPECT_EQ(Shown(), "04.11.2007");
    EXPECT_FALSE(field.EmptyShown());
    EXPECT_EQ(picker.calendarWidget()->selectedDate(), QDate(2007, 4, 11));

    // Setting dateFormat does not reformat the field by itself. The stored code is used when a
    // date is next shown.
    field.dateFormat = 1;
    DropDown();
    EXPECT_EQ(Shown(), "04.11.2007") << "a field that shows a date keeps it and its format";
    field.LoadDate({NewYearsEve2007});
    DropDown();
    EXPECT_EQ(Shown(), "11.04.2007") << "loaded blank again, it drops down in the stored format";
}

TEST_F(DateFieldTest, TheCalendarIsMadeWhenItFirstDropsDownAndStillStartsTheBlankFieldOnToday)
{
    // findChild merely looks for a calendar, so the check cannot bring one into being.
    EXPECT_EQ(picker.findChild<QCalendarWidget*>(), nullptr) << "a field that never drops down makes no calendar";
    field.dateFormat = 2;
    field.LoadDate({NewYearsEve2007});
    field.SetEmpty();
    // A click on the field's arrow, at its right end, drops the calendar down.
    picker.resize(160, 24);
    // The point is 8 pixels from the right edge of the 160-pixel field and at half its height.
    const QPointF arrow(152, 12);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, picker.mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&picker, &press);
    QCalendarWidget* calendar = picker.findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(Shown(), "04.11.2007");
    EXPECT_EQ(calendar->selectedDate(), QDate(2007, 4, 11));
    // The click really opened the popup, so it is closed before the fixture destroys the picker.
    calendar->window()->close();
}

} // namespace
} // namespace rux::datetimefield
