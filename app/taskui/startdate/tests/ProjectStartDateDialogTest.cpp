// The project start date dialog driven as the user would: OK with the picker
// untouched, OK after picking another day, Cancel, the date it opens on, and
// a date typed in another order than the picker shows.

#include "app/taskui/startdate/ProjectStartDateDialog.h"

#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/tests/RecordingBoxes.h"
#include "platform/dialogs/tests/TypedKeys.h"
#include "platform/win/services/DialogServices.h"

#include <gtest/gtest.h>

#include <functional>

namespace rux::startdate {
namespace {

constexpr DATE Now = 39183.75; // 11 April 2007, 18:00

// Runs the dialog; user acts on it while it is open. The result of DoModal.
int RunDialog(ProjectStartDateDialog& dialog, const std::function<void(ProjectStartDateDialog&)>& user)
{
    dialogs::ScopedModalRunner runner([&](QWidget&) { user(dialog); });
    return dialog.DoModal();
}

dialogs::DateTimeControl& Picker(ProjectStartDateDialog& dialog)
{
    return *dialog.ItemAs<dialogs::DateTimeControl>(ProjectStartDateDialog::kPickerId);
}

TEST(ProjectStartDate, OkWithoutATouchGivesBackTheDateSetToTheLastFraction)
{
    // A start with a time of day that is no whole second.
    const DATE start = 39200.123456789;
    ProjectStartDateDialog dialog([] { return Now; });
    dialog.SetDate(start);
    EXPECT_EQ(RunDialog(dialog, [](ProjectStartDateDialog& open) { open.PressEnter(); }), IDOK);
    EXPECT_EQ(dialog.Date(), start);
}

TEST(ProjectStartDate, OkTakesTheDayPickedAndCancelKeepsTheDateSet)
{
    const DATE start = 39200.5; // 28 April 2007, noon
    struct Case {
        bool ok;
        DATE expected;
    };
    for (const Case& c : {Case{true, start + 3}, Case{false, start}}) {
        ProjectStartDateDialog dialog([] { return Now; });
        dialog.SetDate(start);
        const int result = RunDialog(dialog, [&](ProjectStartDateDialog& open) {
            Picker(open).SetValue(Picker(open).Value().addDays(3));
            c.ok ? open.PressEnter() : open.PressEscape();
        });
        EXPECT_EQ(result, c.ok ? IDOK : IDCANCEL);
        EXPECT_DOUBLE_EQ(dialog.Date(), c.expected) << (c.ok ? "OK" : "Cancel");
    }
}

TEST(ProjectStartDate, WithoutADateItOpensOnToday)
{
    ProjectStartDateDialog dialog([] { return Now; });
    QDate shown;
    RunDialog(dialog, [&](ProjectStartDateDialog& open) {
        shown = Picker(open).Value().date();
        open.PressEnter();
    });
    EXPECT_EQ(shown, QDate(2007, 4, 11));
    EXPECT_EQ(dialog.Date(), Now);
}

// A month-first date typed into a day-first picker is refused at OK by name: the dialog stays open, and the
// start is kept.
TEST(ProjectStartDate, ADateTypedInAnotherOrderIsRefusedAtOkAndTheDialogStaysOpen)
{
    dialogs::test::RecordingBoxes boxes;
    win::ScopedDialogProvider provider(boxes);
    const dialogs::ScopedTranslator words(
        [](std::wstring_view key) { return key == L"sBoxNotDate" ? std::wstring(L"%1: \"%2\"") : std::wstring(key); });
    const DATE start = 39200.5; // 28 April 2007, noon
    ProjectStartDateDialog dialog([] { return Now; });
    dialog.SetDate(start);
    bool stayedOpen = false;
    const int result = RunDialog(dialog, [&](ProjectStartDateDialog& open) {
        dialogs::DateTimeControl& picker = Picker(open);
        picker.SetFormat(L"dd.MM.yyyy");
        picker.setFocus();
        picker.selectAll();
        dialogs::test::TypeKeys(picker, L"04/30/2007");
        open.ClickItem(IDOK);
        stayedOpen = open.Result() != IDOK;
        open.PressEscape();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(L"04/30/2007"), std::wstring::npos) << "the text typed is named";
    EXPECT_EQ(dialog.Date(), start);
}

} // namespace
} // namespace rux::startdate
