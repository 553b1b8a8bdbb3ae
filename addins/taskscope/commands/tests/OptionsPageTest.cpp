// The project view's options page: added as the host's parameter pane with the
// add-in's options, stored by OK only, kept by Cancel, and the sheet filled
// again only when something changed.

#include "addins/taskscope/commands/OptionsPage.h"
#include "addins/taskscope/commands/tests/CommandFixture.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::taskscope::tests {

namespace {

// SetUp leaves each test with a filled sheet, known options and the page already added, with pane
// as the host's side of it. Tests change the page's controls and then fire the pane's events.
class OptionsPageTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        CComPtr<ITask> task = AddTask(nullptr, L"Pack");
        task->put_Duration(3);
        ASSERT_EQ(OnFileOpen(*context), S_OK);
        // The texts must be there before the page is added, because its caption and list entries
        // come from them.
        document->translations[L"sTaskscopeTip"] = L"Project view";
        document->translations[L"sShowHoursDescription"] = L"Hours";
        // In order: priority as image off, percent as image on, full duration format.
        shared.options = ViewOptions{false, true, kDurationFull};
        ASSERT_EQ(commands->Options().Add(), S_OK);
        // Checked first because front() on an empty list is undefined.
        ASSERT_EQ(app->parameterPanes->panes.size(), 1u);
        pane = app->parameterPanes->panes.front();
    }
    void TearDown() override
    {
        // Drops the test's own reference before the base fixture takes its objects down.
        pane.Release();
        CommandFixture::TearDown();
    }

    OptionsPage& Page() { return commands->Options().Page(); }
    void ChooseFormat(int index)
    {
        // The index is set first and the notification sent by hand, so the page handles it like a
        // choice made by the user.
        dialogs::SetCurrentIndex(Page().Item(OptionsPage::kDurationFormatId), index);
        Page().SendCommand(OptionsPage::kDurationFormatId, CBN_SELCHANGE);
    }
    // A mark in the first name cell: a fill of the sheet writes the name over it.
    void MarkNameCell() { context->sheet->SetText(ColumnOf(context->sheet, L"Task Name"), 1, CComVariant(L"mark")); }
    // Means something only after MarkNameCell; without the mark the cell reads "Pack" anyway.
    bool Refilled() const { return Cell(L"Task Name", 1) == L"Pack"; }

    CComPtr<ParameterPaneDouble> pane;
};

TEST_F(OptionsPageTest, ThePaneShowsTheAddinsOptions)
{
    EXPECT_EQ(pane->caption, L"Project view");
    EXPECT_NE(pane->window, 0);
    EXPECT_EQ(HandleToLong(commands->Options().Window()), pane->window);
    EXPECT_EQ(Page().IsButtonChecked(OptionsPage::kPriorityAsImageId), BST_UNCHECKED);
    EXPECT_EQ(Page().IsButtonChecked(OptionsPage::kPercentAsImageId), BST_CHECKED);
    QWidget* formats = Page().Item(OptionsPage::kDurationFormatId);
    EXPECT_EQ(dialogs::ItemCount(formats), 3);
    // Entry 2 is the hours format, the same number that OK stores for it later.
    EXPECT_EQ(dialogs::ItemText(formats, 2), L"Hours");
    EXPECT_EQ(dialogs::CurrentIndex(formats), 0);
    // Removing takes the pane out of the host's list; the object itself lives on through the
    // fixture's pointer.
    EXPECT_EQ(commands->Options().Remove(), S_OK);
    EXPECT_TRUE(app->parameterPanes->panes.empty());
}

TEST_F(OptionsPageTest, OkStoresThePageAndFillsTheSheetOnlyWhenSomethingChanged)
{
    const std::wstring days = Cell(L"Duration", 1);
    ChooseFormat(kDurationHours);
    Page().ClickItem(OptionsPage::kPriorityAsImageId);
    // One report for the format and one for the check box.
    EXPECT_EQ(pane->modified, 2);
    EXPECT_EQ(shared.options.durationFormat, kDurationFull); // nothing stored before OK
    MarkNameCell();
    ASSERT_EQ(pane->FireOK(), S_OK);
    // Parameters are read back as numbers: the format's index, and 1 or 0 for a check box. The
    // percent option is stored too, although it did not change.
    EXPECT_EQ(Parameter(L"CurrentDurationFormat"), 2.0);
    EXPECT_EQ(Parameter(L"ShowPriorityAsImage"), 1.0);
    EXPECT_EQ(Parameter(L"ShowPercentDoneAsImage"), 1.0);
    EXPECT_EQ(shared.options.durationFormat, kDurationHours);
    EXPECT_TRUE(shared.options.showPriorityAsImage);
    EXPECT_TRUE(Refilled());
    EXPECT_NE(Cell(L"Duration", 1), days);

    // The second OK finds the page equal to the options, so the sheet isn't filled and the mark
    // stays.
    MarkNameCell();
    ASSERT_EQ(pane->FireOK(), S_OK);
    EXPECT_FALSE(Refilled());
}

TEST_F(OptionsPageTest, CancelKeepsThePagesChoiceAndApplyAloneStoresNothing)
{
    Page().ClickItem(OptionsPage::kPercentAsImageId);
    MarkNameCell();
    ASSERT_EQ(pane->FireApply(), S_OK);
    ASSERT_EQ(pane->FireCancel(), S_OK);
    EXPECT_TRUE(shared.options.showPercentDoneAsImage);
    // Neither the 0 nor the 1 that OK would have stored.
    EXPECT_EQ(Parameter(L"ShowPercentDoneAsImage"), -1.0);
    EXPECT_FALSE(Refilled());
    // The page still shows the cleared box; OK now stores it.
    EXPECT_EQ(Page().IsButtonChecked(OptionsPage::kPercentAsImageId), BST_UNCHECKED);
    ASSERT_EQ(pane->FireOK(), S_OK);
    EXPECT_FALSE(shared.options.showPercentDoneAsImage);
    EXPECT_EQ(Parameter(L"ShowPercentDoneAsImage"), 0.0);
    EXPECT_TRUE(Refilled());
}

// Takes over the base constructors so it can be made with the same arguments, and differs only in
// failing to give a parameter map.
class NoMapDocument : public DocumentDouble {
public:
    using DocumentDouble::DocumentDouble;
    HRESULT get_ParametersMap(IParametersMap**) override { return E_FAIL; }
};

TEST_F(OptionsPageTest, WithoutAParameterMapOkLeavesTheOptions)
{
    CComPtr<NoMapDocument> noMap = MakeComObject<NoMapDocument>(control.p);
    // Swapped after SetUp has added the page, so only the storing by OK meets the failure. The
    // event itself still succeeds.
    shared.document = noMap;
    ChooseFormat(kDurationShort);
    ASSERT_EQ(pane->FireOK(), S_OK);
    EXPECT_EQ(shared.options.durationFormat, kDurationFull);
    // Put back before the local document goes away, so the teardown finds the fixture's own one.
    shared.document = document;
}

} // namespace

} // namespace rux::taskscope::tests
