// The chart control created by its ProgID from its own module. The module is a
// second copy of the chart's code, with its own window classes and process-wide
// entries, so this case has a program of its own.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/WindowApi.h"

#include <gtest/gtest.h>

namespace rux::control {

namespace {

TEST(ChartModuleTest, ControlCreatedByProgIdFromItsModule)
{
    ASSERT_EQ(rux::win::testing::RegisterBuiltModule("libruxspread.so"), S_OK);
    ASSERT_EQ(rux::win::testing::RegisterBuiltModule("RuxGanttChartControl.so"), S_OK);
    HWND frame = rux::win::testing::CreateHostWindow(600, 300);
    CComPtr<IGanttChartControl> control;
    HWND host = nullptr;
    ASSERT_EQ(ControlHost::Create(frame, RECT{0, 0, 600, 300}, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                  uuidof<IGanttChartControl>(), reinterpret_cast<void**>(&control), &host),
              S_OK);
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(control->get_TaskTree(&tree), S_OK);
    CComPtr<ITask> task;
    ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"One"), &task), S_OK);
    LONG top = 0, bottom = 0;
    EXPECT_EQ(control->GetTaskTreeItemBounds(task, &top, &bottom), S_OK);
    LONG height = 0;
    EXPECT_EQ(control->GetTaskTreeItemHeight(&height), S_OK);
    EXPECT_EQ(height, 16);
    task.Release();
    tree.Release();
    control.Release();
    DestroyWindow(frame);
}

} // namespace

} // namespace rux::control
