#pragma once
// A chart control made by its ProgID in a window of its own, with the
// spreadsheet, as the program makes it; the per-user files go to a temporary
// folder. Tests of the options dialogs that work on the chart share it.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/win/services/DialogServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rux::options::testing {

// Message boxes answered with OK and kept for the test to read.
class RecordedMessages : public win::IDialogProvider {
public:
    std::vector<std::wstring> texts;
    int ShowMessageBox(const win::MessageBoxRequest& request) override;
    win::FileDialogAnswer ShowFileDialog(const win::FileDialogRequest& request) override;
};

class ChartControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Adds a top-level task from start for days days.
    CComPtr<ITask> AddTask(const wchar_t* name, DATE start, double days);
    // The spreadsheet's property by dispatch id, as a 32-bit integer.
    LONG SheetProperty(DISPID id);
    std::filesystem::path ParamsFile() const;

    HWND frame = nullptr;
    HWND host = nullptr;
    CComPtr<IGanttChartControl> chart;
    CComPtr<IDispatch> spreadsheet;
    static std::filesystem::path dataFolder;
};

} // namespace rux::options::testing
