// The creation sequence's trace lines: a failing step ends the log and fails
// the window's creation; a second control in the same process then goes
// through every step. Alone in its program, as the log's switch is read once
// per process.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/module/ChartClasses.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/TraceLog.h"
#include "platform/host/ControlHost.h"
#include "platform/registry/Registry.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/tests/HostWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace SettingsStore = rux::common::SettingsStore;
using rux::common::IsLogEnabled;
using rux::common::TraceLogPath;

namespace rux::control {

namespace {

// The messages of the log's entries, in order.
std::vector<std::string> LoggedSteps()
{
    // The file is opened afresh on each call, so entries written since the last call are seen. A
    // log that cannot be opened leaves the stream empty, and the result is then an empty list
    // rather than an error.
    std::ifstream file(TraceLogPath());
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> steps;
    std::string line;
    while (std::getline(text, line)) {
        const std::size_t bar = line.find('|');
        // Only the text after the first bar is kept, so "a|b|c" gives "b|c". A line without a bar
        // is not counted as an entry.
        if (bar != std::string::npos)
            steps.push_back(line.substr(bar + 1));
    }
    return steps;
}

// Gives the control a new child window of the frame and returns what Attach says. Attach runs the
// control's creation sequence, so a step that fails in there comes back as this result.
HRESULT Host(RuxGanttChartControl* control, HWND frame)
{
    HWND host = ControlHost::CreateHostWindow(frame, RECT{0, 0, 800, 300}, WS_CHILD | WS_VISIBLE, 0, 1);
    return ControlHost::Attach(host, static_cast<IGanttChartControl*>(control));
}

TEST(ChartControlTraceTest, FailedStepEndsTheLogAndASecondControlIsCreated)
{
    HKEY key = nullptr;
    // The switch has to be in the registry before the first question to IsLogEnabled, since the
    // answer is kept for the life of the process. Written any later, it would leave the whole test
    // without a log.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SettingsStore::SettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const DWORD on = 1;
    RegSetValueExW(key, L"LogEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
    RegCloseKey(key);
    // Stops the test here if the switch did not take, as the step comparisons below would
    // otherwise fail for a reason that has nothing to do with the control.
    ASSERT_TRUE(IsLogEnabled());
    ASSERT_EQ(RegisterChartClassesInProcess(), S_OK);
    HWND frame = rux::win::testing::CreateHostWindow(800, 300);

    // The spreadsheet is not registered yet: the sheet step fails.
    CComPtr<RuxGanttChartControl> first = MakeComObject<RuxGanttChartControl>();
    // libruxspread.so is registered only further down, so the control cannot create its sheet. The
    // order of these two halves is what makes this the failing case.
    EXPECT_EQ(Host(first, frame), E_FAIL);
    std::vector<std::string> steps = LoggedSteps();
    // Guards the fixed indexes and the call of back() below, which need entries to be there.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps[0], "RuxGanttChartControl::RuxGanttChartControl");
    EXPECT_EQ(steps[1], "RuxGanttChartControl::OnCreate");
    EXPECT_EQ(steps[2], "RuxGanttChartControl::CreateGridList");
    // rfind with position 0 matches only at the start of the text, so this is a prefix test. A
    // failing HRESULT is negative as a signed number, E_FAIL being -2147467259, so the minus sign
    // accepts any failure code without naming one. As it is the last entry, no later step was
    // logged.
    EXPECT_EQ(steps.back().rfind("RuxGanttChartControl::CreateGridListControlRes = -", 0), 0u)
        << steps.back() << " of " << steps.size();
    first.Release();

    ASSERT_EQ(rux::win::testing::RegisterBuiltModule("libruxspread.so"), S_OK);
    // The log keeps growing over both controls, so the number of entries so far marks where those
    // of the second one begin.
    const std::size_t before = LoggedSteps().size();
    CComPtr<RuxGanttChartControl> second = MakeComObject<RuxGanttChartControl>();
    ASSERT_EQ(Host(second, frame), S_OK) << "window classes of the first control do not stop the second";
    steps = LoggedSteps();
    const std::vector<std::string> expected = {"RuxGanttChartControl::RuxGanttChartControl",
                                               "RuxGanttChartControl::OnCreate",
                                               "RuxGanttChartControl::CreateGridList",
                                               "RuxGanttChartControl::CreateGridListControlRes = 0",
                                               "RuxGanttChartControl::CreateGridEvents",
                                               "RuxGanttChartControl::EndCreateGridEvents 0",
                                               "RuxGanttChartControl::SetTaskTree",
                                               "RuxGanttChartControl::SetResources",
                                               "RuxGanttChartControl::SetGanttChartControl",
                                               "RuxGanttChartControl::AdviseEvents",
                                               "RuxGanttChartControl::AddStandardCalendar",
                                               "RuxGanttChartControl::CreateGanttChartPane",
                                               "RuxGanttChartControl::OpenParams",
                                               "RuxGanttChartControl::CreateTabControl",
                                               "RuxGanttChartControl::CreateGanttChartTitleWnd",
                                               "RuxGanttChartControl::CreateGridTitleWnd",
                                               "RuxGanttChartControl::CreateTaskTreePane"};
    std::vector<std::string> controlSteps;
    // Starts behind the first control's entries and keeps the order of the rest. The comparison is
    // with the whole list, so a step that is missing, repeated or moved fails the test.
    for (auto step = steps.begin() + std::ptrdiff_t(before); step != steps.end(); ++step)
        if (step->rfind("RuxGanttChartControl::", 0) == 0) // the sheets write lines of their own
            controlSteps.push_back(*step);
    EXPECT_EQ(controlSteps, expected);
    // The frame goes while the second control is still referenced, so its windows are torn down
    // before the object itself is let go.
    DestroyWindow(frame);
    second.Release();
}

} // namespace

} // namespace rux::control
