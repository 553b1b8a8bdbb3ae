// The sheet collection's bookkeeping over a real spreadsheet: where new pages
// go, how pages are renumbered, which ids sheets get.

#include "chart/sheets/grids/tests/GridEventRecorder.h"
#include "chart/sheets/grids/tests/SheetsFixture.h"

#include "chart/sheets/grids/SheetMoveSetting.h"
#include "platform/dispatch/EnumVariant.h"

#include <filesystem>

namespace rux::sheets {

namespace {

// Runs each test against a sheet collection built by MakeGrids over a spreadsheet, with an owner
// that records the events it is sent. Pages 1 and 2 are built in, so the first sheet a test adds
// lands on page 3. A sheet has two numbers: its page, read through IndexOf, which changes as
// sheets are added, moved or deleted, and its id, read through IdOf, which stays with it.
class SheetCollectionTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
    }
};

TEST_F(SheetCollectionTest, ANewCollectionHoldsOnlyTheBuiltInPages)
{
    LONG count = 0;
    EXPECT_EQ(grids->get_Count(&count), S_OK);
    // The count includes the two built-in pages, so a collection without user sheets answers 2,
    // not 0.
    EXPECT_EQ(count, 2);
    CComPtr<IGrid> active;
    EXPECT_EQ(grids->get_ActiveGrid(&active), S_OK);
    EXPECT_EQ(active, nullptr);
    CComPtr<IUnknown> enumerator;
    ASSERT_EQ(grids->get__NewEnum(&enumerator), S_OK);
    CComPtr<IEnumVARIANT> items;
    ASSERT_EQ(enumerator->QueryInterface(IEnumVARIANT::iid, reinterpret_cast<void**>(&items.p)), S_OK);
    CComVariant item;
    ULONG fetched = 0;
    // S_FALSE means fewer items were delivered than asked for. The enumerator has nothing to give
    // here although the count is 2.
    EXPECT_EQ(items->Next(1, &item, &fetched), S_FALSE);
    // Pages 1 and 2 are never handed out as user sheets.
    CComPtr<IGrid> grid;
    EXPECT_EQ(grids->Item(1, &grid), E_INVALIDARG);
    EXPECT_EQ(grids->Item(2, &grid), E_INVALIDARG);
    EXPECT_EQ(grids->get_Count(nullptr), E_POINTER);
    // The chart grid interface is the same object's.
    CComPtr<IGanttChartGrid> chartGrid;
    ASSERT_EQ(grids->QueryInterface(IGanttChartGrid::iid, reinterpret_cast<void**>(&chartGrid.p)), S_OK);
    CComPtr<IGrids> back;
    EXPECT_EQ(chartGrid->QueryInterface(IGrids::iid, reinterpret_cast<void**>(&back.p)), S_OK);
    EXPECT_EQ(back.p, static_cast<IGrids*>(grids.p));
    // One object: both faces answer the same IUnknown, and each answers the other's interfaces.
    CComPtr<IUnknown> fromGrids, fromChartGrid;
    ASSERT_EQ(grids->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromGrids.p)), S_OK);
    ASSERT_EQ(chartGrid->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromChartGrid.p)), S_OK);
    // COM identity rests on this: QueryInterface for IUnknown must give the same pointer whichever
    // interface it is asked through, or clients comparing objects would see two.
    EXPECT_EQ(fromGrids.p, fromChartGrid.p);
    CComPtr<IGanttChartGrid> again;
    EXPECT_EQ(fromChartGrid->QueryInterface(IGanttChartGrid::iid, reinterpret_cast<void**>(&again.p)), S_OK);
    EXPECT_EQ(again.p, chartGrid.p);
}

// Each row adds sheets in order and expects the user pages' names in page order.
TEST_F(SheetCollectionTest, NewSheetsGoAfterTheLastNameThatSortsBeforeThem)
{
    struct Case {
        std::vector<const wchar_t*> added;
        std::vector<std::wstring> pages;
    };
    const Case cases[] = {
        {{L"Alpha", L"Gamma", L"Beta"}, {L"Alpha", L"Beta", L"Gamma"}},
        {{L"Alpha", L"Gamma", L"Aardvark"}, {L"Alpha", L"Gamma", L"Aardvark"}},
        {{L"Alpha", L"Gamma", L"alpha"}, {L"Alpha", L"Gamma", L"alpha"}},
        {{L"Alpha", L"Beta", L"Beta"}, {L"Alpha", L"Beta", L"Beta"}},
    };
    for (const Case& row : cases) {
        // Drops the user sheets of the previous row, so that each row starts with an empty page 3.
        grids->ChartGrid()->RecreateGrid();
        std::vector<CComPtr<IGrid>> sheets;
        for (const wchar_t* name : row.added)
            sheets.push_back(AddSheet(name));
        EXPECT_EQ(UserPageNames(), row.pages) << testing::PrintToString(row.pages);
        // Every sheet object knows the page that carries its name.
        for (const CComPtr<IGrid>& sheet : sheets) {
            CComBSTR name;
            sheet->get_SheetName(&name);
            // An insertion pushes later sheets up, so their objects must be renumbered with the
            // pages. A stale index would find a neighbour's name here.
            EXPECT_EQ(PageName(IndexOf(sheet)), std::wstring(name.m_str));
        }
    }
    // An equal name does not sort lower: the second Beta goes before the first.
    grids->ChartGrid()->RecreateGrid();
    AddSheet(L"Alpha");
    CComPtr<IGrid> first = AddSheet(L"Beta");
    CComPtr<IGrid> second = AddSheet(L"Beta");
    // The table cannot tell two pages named Beta apart, so this compares the objects. Only Alpha
    // on page 3 sorts lower, so the second Beta takes page 4 and the first moves to 5.
    EXPECT_EQ(IndexOf(second), 4);
    EXPECT_EQ(IndexOf(first), 5);
    EXPECT_EQ(owner->Events("AddView").back(), "AddView 4 Beta");
}

TEST_F(SheetCollectionTest, DeletingRenumbersTheLaterPagesAndShowsTheChart)
{
    CComPtr<IGrid> a = AddSheet(L"A"), b = AddSheet(L"B"), c = AddSheet(L"C");
    owner->view = gcAddedView;
    // Delete takes an id, not a page number: A has id 1 and stands on page 3. B and C then move
    // down from 4 and 5 to 3 and 4.
    EXPECT_EQ(grids->Delete(IdOf(a)), S_OK);
    EXPECT_EQ(IndexOf(b), 3);
    EXPECT_EQ(IndexOf(c), 4);
    EXPECT_EQ(UserPageNames(), (std::vector<std::wstring>{L"B", L"C"}));
    // The view was set to gcAddedView above, so this value can only come from the deletion.
    EXPECT_EQ(owner->view, gcTasksView);
    EXPECT_EQ(owner->Events("DeleteView"), std::vector<std::string>{"DeleteView 3"});
    CComPtr<IGrid> found;
    // The test still holds the deleted object and can read its id, but the collection no longer
    // finds it.
    EXPECT_EQ(grids->ItemByID(IdOf(a), &found), E_INVALIDARG);
    EXPECT_EQ(grids->Item(4, &found), S_OK);
    EXPECT_EQ(found, c);
    // An id that no sheet has changes nothing.
    EXPECT_EQ(grids->Delete(99), S_OK);
    LONG count = 0;
    grids->get_Count(&count);
    // Two built-in pages plus B and C.
    EXPECT_EQ(count, 4);
}

TEST_F(SheetCollectionTest, IdsAreNeverGivenTwice)
{
    CComPtr<IGrid> a = AddSheet(L"A"), b = AddSheet(L"B"), c = AddSheet(L"C");
    EXPECT_EQ(IdOf(a), 1);
    EXPECT_EQ(IdOf(c), 3);
    grids->Delete(IdOf(b));
    // B's id 2 is free again but not reused: D gets 4. An id kept by a client therefore cannot
    // come to mean another sheet.
    EXPECT_EQ(IdOf(AddSheet(L"D")), 4);
    grids->ChartGrid()->RecreateGrid();
    // Recreating the grid removes the sheets but does not restart the numbering.
    EXPECT_EQ(IdOf(AddSheet(L"E")), 5);
}

TEST_F(SheetCollectionTest, MovingAPageRenumbersTheSheetsBetween)
{
    CComPtr<IGrid> a = AddSheet(L"A"), b = AddSheet(L"B"), c = AddSheet(L"C");
    EXPECT_EQ(grids->MoveSheetNumber(3, 5), S_OK);
    // A jumps from 3 to 5, and the sheets it passes close the gap: B goes from 4 to 3, C from 5 to
    // 4. The move back below shifts them the other way.
    EXPECT_EQ(std::vector<LONG>({IndexOf(a), IndexOf(b), IndexOf(c)}), std::vector<LONG>({5, 3, 4}));
    EXPECT_EQ(grids->MoveSheetNumber(5, 3), S_OK);
    EXPECT_EQ(std::vector<LONG>({IndexOf(a), IndexOf(b), IndexOf(c)}), std::vector<LONG>({3, 4, 5}));
    // A built-in page cannot be moved, even to a user page's place.
    EXPECT_EQ(grids->MoveSheetNumber(1, 4), E_INVALIDARG);
}

TEST_F(SheetCollectionTest, AnOldPageThreeLosesItsObjectInsteadOfTakingTheFieldNamesPage)
{
    CComPtr<IGrid> old = AddSheet(L"Old view"), kept = AddSheet(L"Sheet");
    // Every user sheet's page number drops by one. The sheet on 3 would land on built-in page 2,
    // so the collection lets go of its object, while the one on 4 becomes page 3.
    grids->ShiftPageNumbers();
    CComPtr<IGrid> found;
    EXPECT_EQ(grids->Item(2, &found), E_INVALIDARG);
    EXPECT_EQ(grids->ItemByID(IdOf(old), &found), E_INVALIDARG);
    EXPECT_EQ(IndexOf(kept), 3);
}

TEST_F(SheetCollectionTest, EachBuiltInSheetStartsWithItsStoredEnterDirection)
{
    grids->UnadviseGridEvents();
    SheetMoveSetting::Write(0, 1);
    // The stored directions must be written before this object is made, because the test expects
    // them right after construction, with no further call.
    CComPtr<RuxGrids> fresh = MakeComObject<RuxGrids>();
    EXPECT_EQ(fresh->ResourcesSheet().GetAlwaysRight(), VARIANT_TRUE);
    EXPECT_EQ(fresh->FieldNamesSheet().GetAlwaysDown(), VARIANT_TRUE);
}

TEST_F(SheetCollectionTest, ConnectingTwiceLeavesOneConnection)
{
    ASSERT_EQ(grids->SetHostSink(spread.p), S_OK);
    // The fixture has already connected the collection. A second connection left beside the first
    // would deliver every spreadsheet event twice.
    EXPECT_EQ(spread->Events().ConnectionCount(), 1u);
    grids->UnadviseGridEvents();
    EXPECT_EQ(spread->Events().ConnectionCount(), 0u);
}

TEST_F(SheetCollectionTest, ExportsTellTheSheetsBeforeAndAfter)
{
    CComPtr<IGrid> a = AddSheet(L"A"), b = AddSheet(L"B");
    std::vector<std::string> log;
    GridEventRecorder clientA(a, log, "A"), clientB(b, log, "B");
    const std::filesystem::path folder = folder_;
    Spread().Put(382, CComVariant(short(4)));
    // Makes B the current sheet, the one ExportToExcel writes. The log is cleared afterwards so
    // that the selection events do not mix with the export's.
    grids->SetSheet(4);
    log.clear();
    const std::wstring page = (folder / "page.xlsx").wstring();
    grids->ExportToExcel(CComBSTR(page.c_str()));
    EXPECT_EQ(log, (std::vector<std::string>{"B Export before", "B Export after"}));
    EXPECT_TRUE(std::filesystem::exists(page));
    log.clear();
    const std::wstring book = (folder / "book.xlsx").wstring();
    owner->view = gcTasksView;
    grids->ExportAllBookToExcel(CComBSTR(book.c_str()));
    // Showing each page in turn makes its sheet current: every sheet hears its Export while it is selected.
    std::vector<std::string> exports;
    std::string selected;
    for (const std::string& line : log) {
        // The recorders are named with one letter, so the first character of a log line tells
        // which sheet heard the event.
        const std::string sheetName = line.substr(0, 1);
        if (line.find("SelectSheet") != std::string::npos && line.find("Deselect") == std::string::npos)
            selected = sheetName;
        else if (line.find("DeselectSheet") != std::string::npos && selected == sheetName)
            selected.clear();
        else if (line.find("Export") != std::string::npos) {
            exports.push_back(line);
            // An Export event reaching a sheet that is not selected at that moment fails here,
            // with the log line as the message.
            EXPECT_EQ(selected, sheetName) << line;
        }
    }
    // The order is by phase, not by sheet: both sheets hear "before" ahead of the first "after".
    EXPECT_EQ(exports,
              (std::vector<std::string>{"A Export before", "B Export before", "A Export after", "B Export after"}));
    EXPECT_TRUE(std::filesystem::exists(book));
    // The export leafs through the pages, so it has to put the shown page back when it ends.
    EXPECT_EQ(Spread().ShownSheet(), 4);
    EXPECT_EQ(owner->view, gcTasksView);
}

} // namespace

} // namespace rux::sheets
