// The sample project that the run command opens, as a new user first sees it.

#include "app/shell/tests/ShellFixture.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <QApplication>

namespace rux::shell::testing {

namespace {

// The spreadsheet's members by dispatch id.
constexpr DISPID kWorkingSheet = 405;
constexpr DISPID kMaxCols = 67;
constexpr DISPID kColWidth = 217;

double AsDouble(const CComVariant& value)
{
    CComVariant converted;
    return SUCCEEDED(converted.ChangeType(VT_R8, &value)) ? converted.dblVal : -1;
}

} // namespace

// The column layout the sample stores for its resources sheet leaves every
// column of the sheet in sight: none is squeezed to nothing.
TEST_F(ShellTest, TheSamplesResourcesSheetShowsAllItsColumns)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    const std::filesystem::path sample = std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3";
    ASSERT_EQ(Central().OpenFile(sample.wstring()), S_OK);
    QApplication::processEvents();
    ASSERT_EQ(Chart()->put_CurrentView(gcResourcesView), S_OK);
    CComPtr<IDispatch> sheets;
    ASSERT_EQ(Chart()->GetSpreadSheetControl(&sheets), S_OK);
    CComVariant page{short(gcResourcesView)};
    DispatchCall(sheets, kWorkingSheet, DISPATCH_PROPERTYPUT, &page, 1, nullptr);
    CComVariant columns;
    DispatchCall(sheets, kMaxCols, DISPATCH_PROPERTYGET, nullptr, 0, &columns);
    ASSERT_EQ(AsDouble(columns), 12);
    for (int col = 1; col <= 12; ++col) {
        CComVariant index(col);
        CComVariant width;
        ASSERT_EQ(DispatchCall(sheets, kColWidth, DISPATCH_PROPERTYGET, &index, 1, &width), S_OK);
        EXPECT_GE(AsDouble(width), 5) << "column " << col;
    }
}

} // namespace rux::shell::testing
