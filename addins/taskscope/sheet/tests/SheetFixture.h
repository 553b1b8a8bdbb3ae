#pragma once
// The project view's sheet over a real chart control (its task tree and sheets)
// in a window of its own, with the document played by DocumentDouble and the
// value cells by plain texts, so that tests read what the sheet logic wrote.

#include "addins/taskscope/sheet/SheetContext.h"
#include "addins/taskscope/sheet/tests/DocumentDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <memory>
#include <string>
#include <vector>

namespace rux::taskscope::tests {

// Value cells as plain texts: "<percent>%" (empty static text for a group), the priority, the cost.
class PlainValueCells : public ValueCells {
public:
    IGrid** sheet = nullptr;
    void Prepare() override {}
    std::wstring FormatDuration(double days, RuxDurationUnit unit) override;
    std::wstring FormatTaskDate(DATE date) override;
    HRESULT SetPercentDoneCell(ITask* task, LONG row) override;
    HRESULT SetLeafPercentDoneCell(ITask* task, LONG row) override;
    HRESULT SetPriorityCell(ITask* task, LONG row) override;
    HRESULT SetCostCell(ITask* task, LONG row) override;
    HRESULT SetNoteCell(ITask* task, LONG row) override;
    HRESULT SetAttachmentCell(ITask* task, LONG row) override;
};

class SheetFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    CComPtr<ITask> AddTask(ITask* parent, const wchar_t* name, LONG index = -1);
    LONG IdOf(ITask* task) const;
    std::wstring Cell(const wchar_t* column, LONG row) const;
    std::wstring Cell(LONG col, LONG row) const;
    CellTypeConstants TypeOf(const wchar_t* column, LONG row) const;
    bool Hidden(LONG row) const;
    // The task names of rows 1 to n.
    std::vector<std::wstring> RowNames() const;
    CComPtr<IGrid> AddSheet(const wchar_t* name, const wchar_t* progId);
    LONG SheetCount() const;

    HWND frame = nullptr;
    CComPtr<IGanttChartControl> control;
    CComPtr<DocumentDouble> document;
    CComPtr<ITaskTree> tree;
    CComPtr<IGrids> grids;
    PlainValueCells cells;
    std::unique_ptr<SheetContext> context;
};

} // namespace rux::taskscope::tests
