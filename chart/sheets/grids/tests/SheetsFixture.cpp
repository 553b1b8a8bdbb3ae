/*
 * Builds a new model, owner double and spreadsheet control for a test and takes them down again.
 * SetUp leaves grids null, so a test must call MakeGrids before using the collection. PageName and
 * SetCell switch the spreadsheet's working sheet and put it back, so calling them between steps
 * does not change the page under test.
 */
#include "chart/sheets/grids/tests/SheetsFixture.h"

using rux::model::ResourceModelHost;

namespace rux::sheets {

void SheetsFixture::SetUp()
{
    RegistryTest::SetUp();
    host = ResourceModelHost::Create();
    owner = std::make_unique<SheetsOwnerDouble>(*host);
    spread = MakeComObject<rux::spread::SpreadControl>();
}

void SheetsFixture::TearDown()
{
    // The collection lets go of the spreadsheet's events and is released first, because it was
    // given a raw pointer to the owner. It is null when the test did not run MakeGrids.
    if (grids != nullptr)
        grids->UnadviseGridEvents();
    grids.Release();
    owner.reset();
    spread.Release();
    host.Release();
    RegistryTest::TearDown();
}

void SheetsFixture::MakeGrids()
{
    grids = MakeComObject<RuxGrids>();
    grids->SetOwner(owner.get());
    owner->Attach(grids);
    const SpreadCalls calls = Spread();
    calls.Put(386, CComVariant(2));
    // 381 is the page count, which UserPageNames reads back; the two pages must exist before the
    // collection takes the spreadsheet.
    calls.Put(381, CComVariant(short(2)));
    calls.Put(9, CComVariant(false));
    ASSERT_EQ(grids->SetHostSink(spread.p), S_OK);
}

std::wstring SheetsFixture::PageName(LONG page) const
{
    const SpreadCalls calls = Spread();
    const SHORT working = calls.WorkingSheet();
    calls.SetWorkingSheet(page);
    std::wstring name = calls.GetText(385);
    calls.SetWorkingSheet(working);
    return name;
}

std::wstring SheetsFixture::CellText(LONG page, LONG col, LONG row) const
{
    // Pages count from 1 here and from 0 in the book, so page 3 is index 2.
    return spread->Book().TextAt(page - 1, col, row);
}

void SheetsFixture::SetCell(LONG page, LONG col, LONG row, const CComVariant& value) const
{
    const SpreadCalls calls = Spread();
    const SHORT working = calls.WorkingSheet();
    calls.SetWorkingSheet(page);
    calls.Call(269, {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row)), value});
    calls.SetWorkingSheet(working);
}

std::vector<std::wstring> SheetsFixture::UserPageNames() const
{
    std::vector<std::wstring> names;
    const LONG count = Spread().GetLong(381, 0);
    // Pages 1 and 2 are built in: a count of 4 gives the names of pages 3 and 4, a count of 2
    // gives none.
    for (LONG page = 3; page <= count; ++page)
        names.push_back(PageName(page));
    return names;
}

CComPtr<IGrid> SheetsFixture::AddSheet(const wchar_t* name)
{
    CComPtr<IGrid> grid;
    EXPECT_EQ(grids->Add(CComBSTR(name), &grid), S_OK);
    return grid;
}

LONG SheetsFixture::IdOf(IGrid* grid) const
{
    // A getter that fails without writing leaves -2, so the failure shows in the caller's
    // comparison.
    LONG id = -2;
    grid->get_ID(&id);
    return id;
}

LONG SheetsFixture::IndexOf(IGrid* grid) const
{
    LONG index = -2;
    grid->get_Index(&index);
    return index;
}

} // namespace rux::sheets
