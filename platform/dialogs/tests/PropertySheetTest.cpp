// Property sheets: pages made when first shown, OK, Apply and Cancel reaching
// the pages made, refusals keeping the sheet open, Apply following the
// pages' modified flags.

#include "platform/dialogs/PropertySheet.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogEnvironment.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace rux::dialogs;

namespace {

// Answers message boxes with OK at once, so a page that complains about its input cannot stop a
// test to wait for a user.
class SilentBoxes : public rux::win::IDialogProvider {
public:
    int ShowMessageBox(const rux::win::MessageBoxRequest&) override { return IDOK; }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }
};

// A page with one number field that writes each call it gets to a shared log as "caption:event".
// The tests compare that log to see which pages were made and in what order they were called. The
// log is held by reference and must outlive the page.
class RecordingPage : public PropertyPage {
public:
    // The base class is built before the members, so the lambda making the template reads the
    // parameter caption; name_ does not exist yet at that point.
    RecordingPage(std::wstring caption, std::vector<std::wstring>& log)
        : PropertyPage([&] {
              DialogTemplate page;
              page.caption = caption;
              page.width = 200;
              page.height = 100;
              page.controls = {EditBox(1001, {7, 7, 50, 14})};
              return page;
          }()),
          log_(log), name_(caption)
    {
    }
    int value = 5;
    bool refuseApply = false;

    bool OnSetActive() override { return Note(L"active"), true; }
    bool OnApply() override
    {
        // Noted before the answer is given, so a refused apply shows in the log too.
        Note(L"apply");
        return !refuseApply;
    }
    void OnReset() override { Note(L"reset"); }

protected:
    // "init" in the log marks the moment the page is made, which is how the tests tell a visited
    // page from one never shown.
    bool OnInitDialog() override
    {
        Note(L"init");
        return PropertyPage::OnInitDialog();
    }
    // Ties the field to value in the range 0 to 10: a typed 7 or 9 is stored on apply, while 11 is
    // refused and value keeps what it had.
    void DoDataExchange(DataExchange& exchange) override { exchange.Integer(1001, value, 0, 10); }

private:
    void Note(const std::wstring& what) { log_.push_back(name_ + L":" + what); }
    std::vector<std::wstring>& log_;
    std::wstring name_;
};

// One sheet with two pages and the log they share. The log has to stay declared before the pages,
// because members are built in that order and both pages take a reference to it.
struct SheetRun {
    std::vector<std::wstring> log;
    RecordingPage first{L"pgMain", log};
    RecordingPage second{L"pgFonts", log};
    int result = 0;

    void Run(DWORD flags, const std::function<void(PropertySheet&)>& user)
    {
        PropertySheet sheet(L"diParameters", flags);
        sheet.AddPage(first);
        sheet.AddPage(second);
        // DoModal hands the window to this runner in place of a real modal loop, and the callback
        // plays the user. It must be set before DoModal, and it ends with DoModal returning the
        // sheet's result.
        ScopedModalRunner runner([&](QWidget& window) { user(*PropertySheetOf(&window)); });
        result = sheet.DoModal();
    }
};

using Log = std::vector<std::wstring>;

TEST(PropertySheet, OkAndCancelReachOnlyThePagesMade)
{
    struct Case {
        const char* name;
        std::function<void(PropertySheet&)> user;
        int result;
        Log log;
    };
    // A page never visited gets no call at all, not even on OK. Once both are made, OK applies
    // them in page order, although the second is the one showing.
    const Case cases[] = {
        {"OK on the first page",
         [](PropertySheet& s) { s.PressOK(); },
         IDOK,
         {L"pgMain:init", L"pgMain:active", L"pgMain:apply"}},
        {"OK after visiting both",
         [](PropertySheet& s) {
             s.SetActivePage(1);
             s.PressOK();
         },
         IDOK,
         {L"pgMain:init", L"pgMain:active", L"pgFonts:init", L"pgFonts:active", L"pgMain:apply", L"pgFonts:apply"}},
        {"Cancel",
         [](PropertySheet& s) { s.PressCancel(); },
         IDCANCEL,
         {L"pgMain:init", L"pgMain:active", L"pgMain:reset"}},
        {"close box",
         [](PropertySheet& s) { s.Window()->close(); },
         IDCANCEL,
         {L"pgMain:init", L"pgMain:active", L"pgMain:reset"}},
    };
    for (const Case& c : cases) {
        // Fresh pages and an empty log for each case, since a page made in one run would change
        // what the next one logs.
        SheetRun run;
        run.Run(0, c.user);
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_EQ(run.log, c.log) << c.name;
    }
}

TEST(PropertySheet, ApplyFollowsTheModifiedFlagAndKeepsTheSheetOpen)
{
    SheetRun run;
    run.Run(0, [&](PropertySheet& sheet) {
        ASSERT_TRUE(sheet.HasApplyButton());
        EXPECT_FALSE(sheet.IsApplyEnabled());
        sheet.Page(0)->SetItemText(1001, L"7");
        sheet.Page(0)->SetModified();
        EXPECT_TRUE(sheet.IsApplyEnabled());
        sheet.PressApply();
        EXPECT_EQ(run.first.value, 7);
        EXPECT_FALSE(sheet.IsApplyEnabled());
        EXPECT_TRUE(sheet.Window() != nullptr);
        sheet.PressApply(); // disabled: nothing
        sheet.PressCancel();
    });
    EXPECT_EQ(run.result, IDCANCEL);
    // PressApply was called twice but "apply" stands here once, as the second press met a disabled
    // button. Cancel still resets the page and returns IDCANCEL after an earlier Apply.
    EXPECT_EQ(run.log, (Log{L"pgMain:init", L"pgMain:active", L"pgMain:apply", L"pgMain:reset"}));
}

TEST(PropertySheet, WithoutApplyThereIsNoApplyButton)
{
    SheetRun run;
    run.Run(PSH_NOAPPLYNOW, [](PropertySheet& sheet) {
        EXPECT_FALSE(sheet.HasApplyButton());
        // The modified flag has no button to enable here; OK works without it.
        sheet.Page(0)->SetModified();
        EXPECT_FALSE(sheet.IsApplyEnabled());
        sheet.PressOK();
    });
    EXPECT_EQ(run.result, IDOK);
}

TEST(PropertySheet, ARefusingPageKeepsTheSheetOpenOnIt)
{
    // Declared before the provider that refers to it, so it is destroyed after it.
    SilentBoxes boxes;
    rux::win::ScopedDialogProvider provider(boxes);
    SheetRun run;
    run.second.refuseApply = true;
    run.Run(0, [&](PropertySheet& sheet) {
        // Visiting the second page makes it, so OK will ask it; going back to the first lets the
        // test see the sheet jump to the page that refuses.
        sheet.SetActivePage(1);
        sheet.SetActivePage(0);
        sheet.PressOK();
        EXPECT_EQ(sheet.ActiveIndex(), 1); // the page that refused to apply
        run.second.refuseApply = false;
        // A value out of range keeps the page shown and the tab with it.
        sheet.Page(1)->SetItemText(1001, L"11");
        auto* tabs = sheet.Window()->findChild<QTabWidget*>();
        // Changes the tab widget directly, as a click on the tab would. The sheet has to undo
        // this, so its own index and the tab are both checked.
        tabs->setCurrentIndex(0);
        EXPECT_EQ(sheet.ActiveIndex(), 1);
        EXPECT_EQ(tabs->currentIndex(), 1);
        // OK is refused as well while the field holds 11, so value is still the initial 5 and the
        // sheet stays open for the correction to 9.
        sheet.PressOK();
        EXPECT_EQ(run.second.value, 5);
        sheet.Page(1)->SetItemText(1001, L"9");
        sheet.PressOK();
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.second.value, 9);
}

TEST(PropertySheet, TabsShowThePagesTranslatedCaptions)
{
    ScopedTranslator translator(
        [](std::wstring_view key) { return key == L"pgFonts" ? std::wstring(L"Schriften") : std::wstring(key); });
    SheetRun run;
    run.Run(0, [](PropertySheet& sheet) {
        EXPECT_EQ(sheet.TabText(1), L"Schriften");
        EXPECT_EQ(sheet.Window()->windowTitle(), QString("diParameters"));
        sheet.SetTabText(0, L"Main");
        EXPECT_EQ(sheet.TabText(0), L"Main");
        sheet.PressOK();
    });
}

// A sheet that notes what it finds when its window first shows.
class ShowingSheet : public PropertySheet {
public:
    using PropertySheet::PropertySheet;
    // No page has the index -2, so this value surviving would show that OnShowWindow was never
    // called.
    int activeWhenShown = -2;
    int shownCount = 0;

protected:
    void OnShowWindow() override
    {
        activeWhenShown = ActiveIndex();
        ++shownCount;
    }
};

TEST(PropertySheet, APageChosenBeforeTheRunIsTheOneItOpensOn)
{
    struct Case {
        int chosen;
        int opened;
    };
    // With two pages, 5 is out of range: SetActivePage returns false and the sheet opens on page 0
    // as if nothing had been chosen.
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{5, 0}}) {
        Log log;
        RecordingPage first{L"pgMain", log};
        RecordingPage second{L"pgFonts", log};
        ShowingSheet sheet(L"diParameters");
        sheet.AddPage(first);
        sheet.AddPage(second);
        EXPECT_EQ(sheet.SetActivePage(c.chosen), c.chosen < 2) << c.chosen;
        int active = -1;
        ScopedModalRunner runner([&](QWidget& window) {
            active = PropertySheetOf(&window)->ActiveIndex();
            PropertySheetOf(&window)->PressCancel();
        });
        sheet.DoModal();
        EXPECT_EQ(active, c.opened) << c.chosen;
        // The page is already active when the window shows, so the user never sees another one
        // first.
        EXPECT_EQ(sheet.activeWhenShown, c.opened) << c.chosen;
        EXPECT_EQ(sheet.shownCount, 1) << c.chosen;
        // Only the page it opened on was made.
        EXPECT_EQ(log.front(), c.opened == 1 ? L"pgFonts:init" : L"pgMain:init") << c.chosen;
    }
}

} // namespace
