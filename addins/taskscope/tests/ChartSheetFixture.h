#pragma once
// A real chart control in a window of its own, its task tree, and one sheet
// with the project view's value columns, for tests of what the project view
// writes into cells and reads from the tree.

#include "addins/taskscope/TaskscopeContext.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/base/WinHandles.h"

#include <gtest/gtest.h>

namespace rux::taskscope::tests {

class ChartSheetFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    CComPtr<ITask> AddTask(ITask* parent, const wchar_t* name);
    LONG Column(const wchar_t* id) const;
    CellTypeConstants TypeOf(const wchar_t* column, LONG row) const;
    std::wstring TextOf(const wchar_t* column, LONG row) const;
    CComPtr<IDispatch> PictureOf(const wchar_t* column, LONG row) const;

    HWND frame = nullptr;
    CComPtr<IGanttChartControl> control;
    CComPtr<ITaskTree> tree;
    TaskscopeContext context; // its sheet: the test sheet
};

} // namespace rux::taskscope::tests
