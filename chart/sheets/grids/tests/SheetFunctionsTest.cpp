// The project's functions in real formulas of the sheets.

#include "chart/sheets/grids/tests/GridEventRecorder.h"
#include "chart/sheets/grids/tests/SheetsFixture.h"

#include "chart/model/core/tests/HoursParametersMap.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

using rux::model::Bstr;
using rux::model::HoursParametersMap;
using rux::model::RuxTask;
using rux::model::RuxTaskProperties;

namespace rux::sheets {

namespace {

// A DATE counts in days, so Monday + 4 is the Friday of the same week and 40.0 / 24 is forty
// hours.
constexpr DATE Monday = 45292;

// Evaluates formulas in a cell of one user sheet, Costs, which is page 3 and the current sheet. A
// test changes the model or the owner's answers, then writes the formula through Evaluate and
// compares the text the cell shows with what the model itself answers.
class SheetFunctionsTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
        grids->ChartGrid()->ClearPages();
        sheet = AddSheet(L"Costs");
        grids->SetSheet(3);
    }

    // The value a formula shows on page 3.
    std::wstring Evaluate(const wchar_t* formula)
    {
        SetCell(3, 5, 5, CComVariant(formula));
        return CellText(3, 5, 5);
    }

    void AddPricedTask()
    {
        CComPtr<RuxTask> task = host->AddTask(L"task");
        RuxTaskProperties& dates = task->Properties();
        dates.startDate = Monday;
        dates.endDate = Monday + 4;
        dates.duration = 40.0 / 24;
        // The dates were written straight into the properties, so the tree has to be told that its
        // date range is out of date before anyone asks for it.
        host->Tree().MarkDateRangeStale();
        CComPtr<IResource> resource = host->AddResource(L"worker");
        resource->put_Calendar(host->standard);
        resource->put_Unit(Bstr(L"daily"));
        resource->put_Cost(100);
        host->Assign(task, resource);
    }

    // Published while the fixture is constructed, so it is in place before SetUp runs, and held as
    // long as the fixture lives.
    CComPtr<HoursParametersMap> parameters = HoursParametersMap::Publish();
    CComPtr<IGrid> sheet;
};

TEST_F(SheetFunctionsTest, DateDiffIsTheDistanceInDaysWhateverTheOrderAndLetterCase)
{
    SetCell(3, 1, 1, CComVariant(45300.0, VT_DATE));
    SetCell(3, 2, 1, CComVariant(45290.0, VT_DATE));
    // Cells are addressed column first, so the dates stand in A1 and B1: 45300 - 45290 = 10, and
    // swapping the arguments gives 10 again, not -10.
    EXPECT_EQ(Evaluate(L"=DateDiff(A1,B1)"), L"10");
    EXPECT_EQ(Evaluate(L"=datediff(B1,A1)"), L"10");
    EXPECT_EQ(Evaluate(L"=DATEDIFF(A1,A1)"), L"0");
}

TEST_F(SheetFunctionsTest, ProjectCostAndDurationComeFromTheModel)
{
    EXPECT_EQ(Evaluate(L"=ProjectCost()"), L"0");
    AddPricedTask();
    double cost = 0;
    ASSERT_EQ(host->Tree().GetProjectCost(&cost), S_OK);
    // Without this, a formula that still answered 0 would pass the comparison below.
    ASSERT_GT(cost, 0);
    EXPECT_EQ(std::stod(Evaluate(L"=PROJECTCOST()")), cost);

    DATE start = 0, end = 0;
    host->Tree().ComputeDateRange(&start, &end);
    double days = 0;
    ASSERT_EQ(host->standard->GetDurationFromStartEndDate(start, end, &days), S_OK);
    // The calendar answers in days and the formula in hours, hence the factor 24: 1.5 days would
    // show as 36.
    EXPECT_NEAR(std::stod(Evaluate(L"=ProjectDuration()")), days * 24, 1e-6);
    // The default calendar is asked at every evaluation.
    owner->calendar = host->night;
    double nightDays = 0;
    host->night->GetDurationFromStartEndDate(start, end, &nightDays);
    EXPECT_NEAR(std::stod(Evaluate(L"=ProjectDuration()")), nightDays * 24, 1e-6);
}

TEST_F(SheetFunctionsTest, ResourceCostIsAnsweredOnlyByTheOwnerOfTheCurrentUserSheet)
{
    std::vector<std::string> log;
    // This local recorder hides the fixture's own owner for the rest of the test.
    GridEventRecorder owner(sheet, log);
    owner.onCustomFunction = [&](const std::wstring& name, ValueStatusConstants*) {
        if (name == L"ResourceCost")
            sheet->CFSetResult(CComVariant(42.5));
    };
    EXPECT_EQ(Evaluate(L"=ResourceCost(1)"), L"42.5");
    // The owner is told the function's name, then 1 for the one argument (ProjectCost below has
    // 0), then the cell's column and row.
    EXPECT_EQ(log.back(), "CustomFunction ResourceCost 1 5 5");
    // The library's own functions reach the owner too, after the library answered.
    EXPECT_EQ(Evaluate(L"=ProjectCost()"), L"0");
    // The handler sets no result for this name, so the library's 0 stands.
    EXPECT_EQ(log.back(), "CustomFunction ProjectCost 0 5 5");
    // On a built-in page no owner hears the call.
    grids->SetSheet(1);
    log.clear();
    // The formula is still on page 3, but page 1 is current, and the current sheet decides who is
    // asked.
    EXPECT_NE(Evaluate(L"=ResourceCost(1)"), L"42.5");
    EXPECT_TRUE(log.empty());
}

} // namespace

} // namespace rux::sheets
