// Where the print method sends a sheet: the PDF file or printer a caller names
// by dispatch, as a print dialog's answer gives them.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/spread/control/SpreadControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace rux::spread {
namespace {

using namespace testing;

TEST(PrintDestinationTest, APrintFileNamedByDispatchReceivesTheSheetAndAnUnknownPrinterIsRefusedByName)
{
    CComPtr<SpreadControl> control = MakeComObject<SpreadControl>();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("printdestination-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    control->Book().SetCellText(0, 1, 1, L"Desk", nullptr);
    const std::wstring file = (folder / "sheet.pdf").wstring();

    ASSERT_EQ(Put(control, 602, CComVariant(file.c_str())), S_OK);
    EXPECT_EQ(AsText(Get(control, 602)), file);
    EXPECT_EQ(control->PrintFile(), file);
    ASSERT_EQ(Invoke(control, 462, DISPATCH_METHOD, {CComVariant(static_cast<LONG>(1))}), S_OK);
    EXPECT_GT(std::filesystem::file_size(file), 0u);

    // Without a file the printer by name is used, and one that does not exist is reported, not replaced.
    ASSERT_EQ(Put(control, 602, CComVariant(L"")), S_OK);
    ASSERT_EQ(Put(control, 603, CComVariant(L"No Such Printer 42")), S_OK);
    EXPECT_EQ(AsText(Get(control, 603)), L"No Such Printer 42");
    EXPECT_EQ(Invoke(control, 462, DISPATCH_METHOD, {CComVariant(static_cast<LONG>(1))}), E_FAIL);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace rux::spread
