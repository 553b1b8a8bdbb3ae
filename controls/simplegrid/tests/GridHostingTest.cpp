// The grid hosted by ProgID in a process that holds no other copy of the
// control: the module alone registers and serves the grid's window class.

#include "controls/simplegrid/RuxSimpleGridControl.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/tests/HostWindow.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace rux::simplegrid::testing {
namespace {

// A dialog hosts the grid by ProgID: the host reaches the grid's window only
// through the module's objects, and the window follows the host's size.
TEST(SimpleGridModuleTest, HostedByProgIdThroughTheControlHost)
{
    void* module = nullptr;
    ASSERT_EQ(rux::win::testing::RegisterBuiltModule("RuxSimpleGrid.so", &module), S_OK);
    auto unregisterServer = reinterpret_cast<DllUnregisterServerFunction>(dlsym(module, "DllUnregisterServer"));

    HWND container = rux::win::testing::CreateHostWindow(400, 300);
    CComPtr<ISimpleGridControl> grid;
    HWND host = nullptr;
    ASSERT_EQ(ControlHost::Create(container, RECT{10, 10, 310, 210}, WS_CHILD | WS_VISIBLE, 0, 1001,
                                  L"RuxGanttChart2.SimpleGrid", ISimpleGridControl::iid,
                                  reinterpret_cast<void**>(&grid), &host),
              S_OK);
    HWND window = ControlHost::ControlWindow(host);
    ASSERT_NE(window, nullptr);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_EQ(std::wstring(className), std::wstring(RuxSimpleGridControl::WindowClassName));
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, 300);
    EXPECT_EQ(outer.bottom - outer.top, 200);

    grid->put_ColCount(2);
    grid->InsertRow(-1);
    grid->put_CellText(0, 1, CComBSTR(L"hosted"));
    CComBSTR text;
    grid->get_CellText(0, 1, &text);
    EXPECT_EQ(std::wstring(text.m_str), L"hosted");
    MoveWindow(host, 0, 0, 200, 120, TRUE);
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, 200);
    EXPECT_EQ(outer.bottom - outer.top, 120);

    grid.Release();
    DestroyWindow(container);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(unregisterServer(), S_OK);
}

} // namespace
} // namespace rux::simplegrid::testing
