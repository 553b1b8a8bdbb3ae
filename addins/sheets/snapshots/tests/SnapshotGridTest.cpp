// The snapshot add-in over a real chart control: a snapshot's columns, rows,
// texts and name, and the sheet-list frame behind its command: the menu, the
// delete question, binding on open and unbinding on close.

#include "addins/sheets/snapshots/SnapshotGrid.h"
#include "addins/sheets/snapshots/SnapshotFiller.h"
#include "addins/sheets/tests/SheetAddinFixture.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/win/services/DialogServices.h"

namespace rux::sheets::tests {
namespace {

// Answers every message box with the button given and writes the request down.
class AnsweringDialogs : public rux::win::IDialogProvider {
public:
    explicit AnsweringDialogs(int answer) : answer_(answer) {}
    // The request is copied before the answer is returned, so a test can check its text, caption
    // and buttons after the box is gone.
    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        requests.push_back(request);
        return answer_;
    }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }
    std::vector<rux::win::MessageBoxRequest> requests;

private:
    int answer_;
};

// Takes the year and month as people write them and shifts them to what std::tm counts: Day(2006,
// 12, 5) holds year 106 and month 11.
std::tm Day(int year, int month, int day)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    return date;
}

// Runs the add-in with a fixed clock, so the sheet names do not depend on the day of the test run.
// Each test prepares its tasks first and connects the add-in itself.
class SnapshotGridTest : public SheetAddinFixture {
protected:
    void SetUp() override
    {
        SheetAddinFixture::SetUp();
        addin = MakeComObject<SnapshotGrid>();
        addin->SetClock([] { return Day(2006, 12, 5); });
    }
    void TearDown() override
    {
        // The add-in is disconnected and released while the fixture's host still exists. A test
        // that has released it already leaves a null pointer here, and the disconnect is skipped.
        if (addin)
            Disconnect(addin);
        addin.Release();
        SheetAddinFixture::TearDown();
    }

    // Clicks the command and returns the menu it showed.
    MenuDouble& OpenMenu()
    {
        application->commands.at(0)->Click();
        EXPECT_NE(application->menu, nullptr);
        EXPECT_EQ(application->menu->shown, 1);
        return *application->menu;
    }
    // Goes through menu item 0 as a user would. It relies on the new sheet being the last of the
    // tagged ones, and on there being at least one.
    CComPtr<IGrid> TakeSnapshot()
    {
        OpenMenu().Click(0);
        return TaggedSheets(kSnapshotsTag).back();
    }
    // Any failed step gives an empty string. A caller that compares captions must therefore also
    // check that they are not empty, or two failures would pass as equal.
    std::wstring Caption(LONG fieldId) const
    {
        CComPtr<IFields> fields;
        CComPtr<IField> field;
        CComBSTR caption;
        grids->get_Fields(&fields);
        if (fields && SUCCEEDED(fields->FindFieldByID(fieldId, &field)) && field)
            field->get_Caption(&caption);
        return caption.m_str == nullptr ? L"" : std::wstring(caption.m_str);
    }
    // Reads from row 1, since row 0 holds the captions. Asking for one row more than expected
    // shows that nothing follows the last task.
    static std::vector<std::wstring> Column(IGrid* sheet, LONG col, LONG rows)
    {
        std::vector<std::wstring> texts;
        for (LONG row = 1; row <= rows; ++row)
            texts.push_back(Cell(sheet, col, row));
        return texts;
    }

    CComPtr<SnapshotGrid> addin;
};

TEST_F(SnapshotGridTest, ASnapshotHoldsTheVisibleTasksUnderTheFieldCaptions)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> a1 = AddTask(a, L"A1");
    CComPtr<ITask> a2 = AddTask(a, L"A2");
    CComPtr<ITask> hidden = AddTask(nullptr, L"Hidden");
    // This child is not filtered itself. It gets no row because the walk never goes below its
    // filtered parent.
    CComPtr<ITask> hiddenChild = AddTask(hidden, L"Hidden child");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    CComPtr<ITask> c = AddTask(nullptr, L"C");
    CComPtr<ITask> d = AddTask(nullptr, L"D");
    hidden->put_Filtered(VARIANT_TRUE);
    Assign(a1, AddResource(L"Ann"));
    Assign(a2, AddResource(L"Bob"));
    Assign(a2, AddResource(L"Cy"));
    // Rows: A 1, A1 2, A2 3, B 4, C 5, D 6.
    Link(a1, d, dtFinishToStart);
    // The link without a row lies between two that have one, so a separator left behind for it
    // would show up in the text of D.
    Link(hiddenChild, d, dtFinishToStart);
    Link(c, d, dtStartToStart);
    a1->put_PercentComplete(40);
    a1->CreateLink(CComBSTR(L"Plan"), CComBSTR(L"plan.txt"), CComBSTR(L""));
    a1->put_UserProperty(2, CComBSTR(L"third"));
    ASSERT_EQ(Connect(addin), S_OK);

    CComPtr<IGrid> sheet = TakeSnapshot();
    LONG cols = 0;
    sheet->get_MaxCols(&cols);
    EXPECT_EQ(cols, 14);
    // The field ids in column order: the caption of field 217 is expected over column 1, that of
    // field 176 over column 14.
    const LONG fields[] = {217, 161, 158, 164, 152, 155, 182, 179, 180, 181, 167, 170, 173, 176};
    for (LONG col = 1; col <= 14; ++col) {
        EXPECT_EQ(Cell(sheet, col, 0), Caption(fields[col - 1])) << col;
        // Without this check the comparison above would also pass if neither caption could be
        // read.
        EXPECT_FALSE(Caption(fields[col - 1]).empty()) << col;
    }
    EXPECT_TRUE(Bold(sheet, 3, 0));
    EXPECT_EQ(Column(sheet, 1, 7), (std::vector<std::wstring>{L"A", L"A1", L"A2", L"B", L"C", L"D", L""}));
    // A summary lists the resources of its visible leaves; a leaf without any shows nothing.
    EXPECT_EQ(Column(sheet, 7, 4), (std::vector<std::wstring>{L"Ann; Bob; Cy", L"Ann", L"Bob; Cy", L""}));
    // Row numbers and link types; the filtered predecessor has no row and adds nothing.
    EXPECT_EQ(Cell(sheet, 9, 6), L"2FS; 5SS");
    // A task without predecessors has an empty cell, not a zero or a lone separator.
    EXPECT_EQ(Cell(sheet, 9, 1), L"");
    EXPECT_EQ(Cell(sheet, 4, 2), L"40");
    EXPECT_EQ(Cell(sheet, 10, 2), L"plan.txt");
    EXPECT_EQ(Cell(sheet, 13, 2), L"third");
    // Column and row choose the cell that the type and the currency symbol are read from.
    sheet->put_Col(8);
    sheet->put_Row(1);
    CellTypeConstants type{};
    sheet->get_CellType(&type);
    EXPECT_EQ(type, CellTypeCurrency);
    CComBSTR symbol;
    sheet->get_TypeCurrencySymbol(&symbol);
    EXPECT_EQ(std::wstring(symbol.m_str), L"$");
}

// A snapshot's durations are shown with the user's decimal mark, as the other sheets show numbers.
TEST_F(SnapshotGridTest, DurationsShowTheUserDecimalMark)
{
    const rux::test::DecimalCommaScope german;
    // Stops the test with the reason if the decimal comma could not be set up, because the
    // expected text would then be wrong.
    ASSERT_TRUE(german.Active()) << german.Why();
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    ASSERT_EQ(a->put_DurationUnit(duDay), S_OK);
    ASSERT_EQ(a->put_Duration(20.0 / 24), S_OK); // 20 working hours: 2.5 days of 8
    ASSERT_EQ(Connect(addin), S_OK);
    CComPtr<IGrid> sheet = TakeSnapshot();
    // Only the number and the blank after it are compared; the unit text that follows is not this
    // test's matter.
    EXPECT_EQ(Cell(sheet, 2, 1).substr(0, 4), L"2,5 ");
}

// Nested summaries: each lists its visible leaves' names in tree order,
// repeats included, skipping leaves without any and filtered ones.
TEST_F(SnapshotGridTest, NestedSummariesListTheirVisibleLeavesResources)
{
    CComPtr<IResource> ann = AddResource(L"Ann"), bob = AddResource(L"Bob"), zed = AddResource(L"Zed");
    CComPtr<ITask> top = AddTask(nullptr, L"Top");
    CComPtr<ITask> middle = AddTask(top, L"Middle");
    Assign(AddTask(middle, L"M1"), ann);
    // Has no resources, so it must leave an empty cell of its own and no stray "; " in the rows of
    // Middle and Top.
    AddTask(middle, L"M2");
    CComPtr<ITask> filtered = AddTask(middle, L"M3");
    Assign(filtered, zed);
    filtered->put_Filtered(VARIANT_TRUE);
    CComPtr<ITask> last = AddTask(top, L"Last");
    Assign(last, ann);
    Assign(last, bob);
    Assign(AddTask(nullptr, L"Single"), bob);
    ASSERT_EQ(Connect(addin), S_OK);

    CComPtr<IGrid> sheet = TakeSnapshot();
    EXPECT_EQ(Column(sheet, 1, 6), (std::vector<std::wstring>{L"Top", L"Middle", L"M1", L"M2", L"Last", L"Single"}));
    // Top joins the "Ann" of Middle with the "Ann; Bob" of Last, which gives "Ann; Ann; Bob". Zed
    // is missing everywhere, as M3 is filtered.
    EXPECT_EQ(Column(sheet, 7, 7),
              (std::vector<std::wstring>{L"Ann; Ann; Bob", L"Ann", L"Ann", L"", L"Ann; Bob", L"Bob", L""}));
}

// More tasks than a new sheet has rows: the sheet grows to hold every one,
// predecessors included, and a short project leaves the sheet's size alone.
TEST_F(SnapshotGridTest, ASnapshotLongerThanANewSheetKeepsEveryRow)
{
    // The row count of a new sheet is measured on a plain one instead of being written into the
    // test, so the test holds whatever the grid's default is.
    CComPtr<IGrid> empty;
    ASSERT_EQ(grids->Add(CComBSTR(L"Plain"), &empty), S_OK);
    LONG newSheetRows = 0;
    empty->get_MaxRows(&newSheetRows);
    AddTask(nullptr, L"First");
    ASSERT_EQ(Connect(addin), S_OK);
    LONG rows = 0;
    TakeSnapshot()->get_MaxRows(&rows);
    EXPECT_EQ(rows, newSheetRows);

    // First takes row 1 and Group row 2, so the task named T3 lands in row 3, and every later
    // task's number is its row too. The project then has exactly this many rows, a hundred more
    // than a new sheet.
    const LONG count = newSheetRows + 100;
    CComPtr<ITask> group = AddTask(nullptr, L"Group");
    CComPtr<ITask> previous;
    for (LONG at = 3; at <= count; ++at) {
        CComPtr<ITask> task = AddTask(group, (L"T" + std::to_wstring(at)).c_str());
        // T3 has no task before it; from T4 on, each task follows the one in the row above.
        if (previous)
            Link(previous, task, dtFinishToStart);
        previous = task;
    }
    CComPtr<IGrid> sheet = TakeSnapshot();
    sheet->get_MaxRows(&rows);
    EXPECT_EQ(rows, count);
    EXPECT_EQ(Cell(sheet, 1, 2), L"Group");
    EXPECT_EQ(Cell(sheet, 1, count), L"T" + std::to_wstring(count));
    // The last task's predecessor is one row up, beyond the size of a new sheet. With 500 rows at
    // the start, row 600 would show "599FS".
    EXPECT_EQ(Cell(sheet, 9, count), std::to_wstring(count - 1) + L"FS");
    // Only the group's row takes the group font, on every column.
    for (LONG row : std::initializer_list<LONG>{1, 2, 3, count / 2, count})
        for (LONG col : {1, 9, 14})
            EXPECT_EQ(Bold(sheet, col, row), row == 2) << row << "," << col;
    // The currency type must reach the rows that were added when the sheet grew, down to the last.
    sheet->put_Col(8);
    sheet->put_Row(count);
    CellTypeConstants type{};
    sheet->get_CellType(&type);
    EXPECT_EQ(type, CellTypeCurrency);
}

// Takes two snapshots with a renamed task and a changed clock between them. The number goes on
// from 1 to 2 although the day differs, and each sheet keeps the name the task had when it was
// taken.
TEST_F(SnapshotGridTest, SnapshotsAreNamedByNumberAndDayAndKeepTheirValues)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Before");
    ASSERT_EQ(Connect(addin), S_OK);
    CComPtr<IGrid> first = TakeSnapshot();
    // The caption shows up as its translation key here, followed by the number and the day from
    // the fixed clock.
    EXPECT_EQ(NameOf(first), L"sSnapshotCaption1_[Dec 05 2006]");
    EXPECT_TRUE(document->modified);
    VARIANT_BOOL active = VARIANT_FALSE;
    first->get_Active(&active);
    EXPECT_EQ(active, VARIANT_TRUE);
    // Taking a snapshot also connects the add-in to the events of the new sheet, once.
    EXPECT_EQ(addin->Frame().Connections().Count(), 1u);
    // A later change of the task leaves the snapshot as it was.
    task->put_Name(CComBSTR(L"After"));
    addin->SetClock([] { return Day(2007, 1, 31); });
    CComPtr<IGrid> second = TakeSnapshot();
    EXPECT_EQ(NameOf(second), L"sSnapshotCaption2_[Jan 31 2007]");
    EXPECT_EQ(Cell(first, 1, 1), L"Before");
    EXPECT_EQ(Cell(second, 1, 1), L"After");
}

TEST_F(SnapshotGridTest, TheMenuListsTheSheetsInDocumentOrderAndSwitchesToThem)
{
    AddTask(nullptr, L"Task");
    ASSERT_EQ(Connect(addin), S_OK);
    const std::vector<CComPtr<IGrid>> sheets{TakeSnapshot(), TakeSnapshot(), TakeSnapshot()};
    // The menu left by the last snapshot is dropped, so the null check in OpenMenu proves that
    // this click made a new one.
    application->menu.Release();
    MenuDouble& menu = OpenMenu();
    // Two fixed items, add and delete, and one for each of the three snapshots.
    ASSERT_EQ(menu.items.size(), 5u);
    const std::pair<const wchar_t*, const wchar_t*> fixed[] = {{L"miAddSnapshot", L"sAddSnapshotTip"},
                                                               {L"miDeleteSnapshot", L"sDeleteSnapshotTip"}};
    for (size_t at = 0; at < menu.items.size(); ++at) {
        // An item's command id is its position. Ids from 2 on stand for sheets, so id 4 is the
        // sheet at index 2.
        EXPECT_EQ(menu.items[at]->commandId, at);
        EXPECT_EQ(menu.items[at]->state, MenuItemString);
        const std::wstring caption = menu.items[at]->caption.m_str;
        EXPECT_EQ(caption, at < 2 ? fixed[at].first : NameOf(sheets[at - 2]));
        EXPECT_EQ(std::wstring(menu.items[at]->toolTip.m_str), at < 2 ? fixed[at].second : caption);
    }
    // The order is chosen so that every click has to change the active sheet: the third snapshot
    // was taken last and is left by the first click.
    for (LONG id : {2, 4, 3}) {
        menu.Click(id);
        CComPtr<IGrid> active;
        grids->get_ActiveGrid(&active);
        EXPECT_EQ(active, sheets[static_cast<size_t>(id - 2)]) << id;
    }
}

TEST_F(SnapshotGridTest, DeletingAsksFirstAndIsGreyedWithoutASelectedSnapshot)
{
    ASSERT_EQ(Connect(addin), S_OK);
    // The same menu is kept and asked again after the host's state changes, so the answers have to
    // be worked out at the time of asking and not when the menu was filled.
    MenuDouble& empty = OpenMenu();
    EXPECT_TRUE(empty.Enabled(0));
    EXPECT_FALSE(empty.Enabled(1));
    application->documentOpen = false;
    EXPECT_FALSE(empty.Enabled(0));
    application->documentOpen = true;

    CComPtr<IGrid> sheet = TakeSnapshot();
    EXPECT_TRUE(application->menu->Enabled(1));
    // Taking the snapshot marked the document as modified. The flag is reset so that the checks
    // below see only what the delete command does.
    document->modified = false;
    {
        // The answering dialogs are installed for this block only, which lets the next block
        // answer the same question with Yes.
        AnsweringDialogs no(IDNO);
        rux::win::ScopedDialogProvider scope(no);
        application->menu->Click(1);
        // An assertion and not an expectation, because the lines below read the first request.
        ASSERT_EQ(no.requests.size(), 1u);
        EXPECT_EQ(no.requests[0].text, L"sDeleteSnapshot");
        EXPECT_EQ(no.requests[0].caption, L"RuxGantt 2.0");
        // The second button is the default, so pressing Enter on the question keeps the snapshot.
        EXPECT_EQ(no.requests[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    }
    EXPECT_EQ(TaggedSheets(kSnapshotsTag).size(), 1u);
    EXPECT_FALSE(document->modified);
    {
        AnsweringDialogs yes(IDYES);
        rux::win::ScopedDialogProvider scope(yes);
        application->menu->Click(1);
    }
    EXPECT_TRUE(TaggedSheets(kSnapshotsTag).empty());
    EXPECT_TRUE(document->modified);
    // After the delete the frame holds neither a connection to the sheet nor the sheet itself.
    EXPECT_EQ(addin->Frame().Connections().Count(), 0u);
    EXPECT_TRUE(addin->Frame().ownSheets.empty());
    // Yes while a sheet of someone else is selected only marks the document.
    CComPtr<IGrid> other;
    grids->Add(CComBSTR(L"Other"), &other);
    LONG otherId = 0;
    other->get_ID(&otherId);
    // The id is set directly to a sheet that is not among the frame's own, a state that the menu
    // alone would not bring about here.
    addin->Frame().currentSheetId = otherId;
    document->modified = false;
    AnsweringDialogs yes(IDYES);
    rux::win::ScopedDialogProvider scope(yes);
    application->menu->Click(1);
    EXPECT_TRUE(document->modified);
    LONG count = 0;
    grids->get_Count(&count);
    // The other sheet carries no tag and is still there, so the command deleted nothing.
    EXPECT_EQ(TaggedSheets(L"").size(), 1u);
}

TEST_F(SnapshotGridTest, OpeningBindsExactlyTaggedSheetsOnceAndClosingUnbindsThem)
{
    CComPtr<IGrid> own, lower, plain;
    grids->Add(CComBSTR(L"Own"), &own);
    grids->Add(CComBSTR(L"Lower"), &lower);
    grids->Add(CComBSTR(L"Plain"), &plain);
    CComPtr<IAttributes> attributes;
    own->get_Attributes(&attributes);
    // A sheet belongs to the add-in by the value of its "ProgID" attribute, which has to match the
    // tag exactly.
    attributes->SetAttribute(CComBSTR(L"ProgID"), CComBSTR(L"Snapshots"));
    attributes.Release();
    lower->get_Attributes(&attributes);
    // Differs from the tag in case only, and must therefore stay unbound just like the plain sheet
    // without the attribute.
    attributes->SetAttribute(CComBSTR(L"ProgID"), CComBSTR(L"snapshots"));
    // Made active before the add-in connects, so that no selection event can tell the frame about
    // it later; the binding has to notice it.
    own->put_Active(VARIANT_TRUE);
    LONG ownId = 0;
    own->get_ID(&ownId);

    ASSERT_EQ(Connect(addin), S_OK);
    SheetListFrame& frame = addin->Frame();
    // Stops here if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(frame.ownSheets.size(), 1u);
    EXPECT_EQ(frame.ownSheets[0], own);
    EXPECT_TRUE(frame.Connections().IsConnected(own));
    EXPECT_FALSE(frame.Connections().IsConnected(lower));
    // The active own sheet was selected by the binding.
    EXPECT_EQ(frame.currentSheetId, ownId);
    VARIANT_BOOL edit = VARIANT_FALSE;
    // Editing is expected to be on for the sheet once it is bound and selected.
    own->get_EnableEdit(&edit);
    EXPECT_EQ(edit, VARIANT_TRUE);
    // Opening again keeps one connection per sheet.
    FireFileOpen();
    EXPECT_EQ(frame.Connections().Count(), 1u);
    FireFileClose();
    // Closing drops the frame's connections and its list, both of which opening had filled.
    EXPECT_EQ(frame.Connections().Count(), 0u);
    EXPECT_TRUE(frame.ownSheets.empty());
    // The sheets stay in the document.
    EXPECT_EQ(TaggedSheets(kSnapshotsTag).size(), 1u);
}

TEST_F(SnapshotGridTest, DisconnectingTakesTheCommandAndConnectionsButLeavesTheSheets)
{
    ASSERT_EQ(Connect(addin), S_OK);
    ASSERT_EQ(application->commands.size(), 1u);
    // Only the end of the path is compared, as the folder before it depends on where the test
    // runs.
    EXPECT_TRUE(std::wstring(application->commands[0]->imagePath.m_str).ends_with(L"/sys/SnapshotView.bmp"));
    // The command stays enabled whatever the host's state.
    application->documentOpen = false;
    // Both flags start with the opposite of the expected result, so the checks pass only if the
    // handler has written each of them.
    VARIANT_BOOL enabled = VARIANT_FALSE, checked = VARIANT_TRUE;
    application->commands[0]->events.ForEachSink<IDispatch>(
        [&](IDispatch* sink) { return _ICommandEventsCall::UpdateState(sink, &enabled, &checked); });
    EXPECT_EQ(enabled, VARIANT_TRUE);
    EXPECT_EQ(checked, VARIANT_FALSE);
    application->documentOpen = true;
    TakeSnapshot();
    // Disconnected with a snapshot still bound, so there is a connection to take down. The add-in
    // object is still held, and its frame can be looked at afterwards.
    EXPECT_EQ(Disconnect(addin), S_OK);
    EXPECT_TRUE(application->commands.empty());
    EXPECT_EQ(addin->Frame().Connections().Count(), 0u);
    EXPECT_EQ(TaggedSheets(kSnapshotsTag).size(), 1u);
    // Released here so that TearDown finds a null pointer and does not disconnect a second time.
    addin.Release();
}

// Needs no chart control, so it runs without the fixture. The dates cover the last and the first
// month, a day that needs a leading zero and a leap day.
TEST(SnapshotNameTest, DatesAreWrittenWithEnglishMonthsAndTwoDigitDays)
{
    EXPECT_EQ(SnapshotDateText(Day(2006, 12, 5)), L"Dec 05 2006");
    EXPECT_EQ(SnapshotDateText(Day(1999, 1, 31)), L"Jan 31 1999");
    // The caption is taken as it is, its trailing blank included, and the number follows without
    // padding.
    EXPECT_EQ(SnapshotSheetName(L"Snap ", 3, Day(2024, 2, 29)), L"Snap 3_[Feb 29 2024]");
}

} // namespace
} // namespace rux::sheets::tests
