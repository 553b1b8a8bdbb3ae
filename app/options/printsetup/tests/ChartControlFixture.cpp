/*
 * Gives each test a chart control with its spreadsheet in a fresh window and sends the per-user
 * files to a temporary folder. The suite step sets XDG_DATA_HOME and registers both modules, which
 * SetUp needs before it can create the control by its ProgID. SetUp also removes the parameters
 * file, so that finding it later proves that the test saved something. TearDown releases the
 * interfaces before it destroys the window that hosts the control.
 */
#include "app/options/printsetup/tests/ChartControlFixture.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/WindowApi.h"

#include <cstdlib>

namespace rux::options::testing {

std::filesystem::path ChartControlTest::dataFolder;

int RecordedMessages::ShowMessageBox(const win::MessageBoxRequest& request)
{
    texts.push_back(request.text);
    return IDOK;
}

win::FileDialogAnswer RecordedMessages::ShowFileDialog(const win::FileDialogRequest&)
{
    return {};
}

void ChartControlTest::SetUpTestSuite()
{
    // The process id keeps test programs that run side by side out of each other's files.
    dataFolder = std::filesystem::temp_directory_path() / ("rux-printsetup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataFolder);
    ::setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
    ASSERT_EQ(win::testing::RegisterBuiltModule("libruxspread.so"), S_OK);
    ASSERT_EQ(win::testing::RegisterBuiltModule("RuxGanttChartControl.so"), S_OK);
}

void ChartControlTest::SetUp()
{
    // With an error code the removal does not throw, and a missing file is fine.
    std::error_code error;
    std::filesystem::remove(ParamsFile(), error);
    frame = win::testing::CreateHostWindow(900, 500);
    ASSERT_EQ(ControlHost::Create(frame, RECT{0, 0, 900, 500}, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                  uuidof<IGanttChartControl>(), reinterpret_cast<void**>(&chart), &host),
              S_OK);
    ASSERT_EQ(chart->GetSpreadSheetControl(&spreadsheet), S_OK);
    ASSERT_TRUE(spreadsheet);
}

void ChartControlTest::TearDown()
{
    spreadsheet.Release();
    chart.Release();
    if (frame)
        DestroyWindow(frame);
}

CComPtr<ITask> ChartControlTest::AddTask(const wchar_t* name, DATE start, double days)
{
    CComPtr<ITaskTree> tree;
    chart->get_TaskTree(&tree);
    CComPtr<ITask> task;
    tree->AddTask(0, -1, CComBSTR(name), &task);
    task->put_StartDate(start);
    task->put_Duration(days);
    return task;
}

LONG ChartControlTest::SheetProperty(DISPID id)
{
    CComVariant value;
    // A failed read gives -12345, which stands out in a comparison. A true boolean property comes
    // back as -1, since VARIANT_TRUE converts to that.
    if (FAILED(DispatchCall(spreadsheet, id, DISPATCH_PROPERTYGET, nullptr, 0, &value)) ||
        FAILED(value.ChangeType(VT_I4)))
        return -12345;
    return value.lVal;
}

std::filesystem::path ChartControlTest::ParamsFile() const
{
    return dataFolder / "Kestrelway" / "RuxGanttPro2" / "Params.xml";
}

} // namespace rux::options::testing
