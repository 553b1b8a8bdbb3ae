// The sample document whose user sheet holds formulas that try to run code:
// opened in the program with the user-sheets add-in, its sheet selected, the
// formulas that create an object or call a shell compute nothing and leave no
// trace, while the sheet's plain formula still computes.

#include "app/shell/tests/ShellFixture.h"

#include "interfaces/Folioset/FoliosetLib.h"
#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "platform/com/activation/Activation.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <QApplication>

#include <cwchar>

namespace rux::shell::testing {
namespace {

namespace fs = std::filesystem;

// The name the sample's formulas would give the file they try to create.
constexpr const char* kMarker = "hostile-formula-ran.txt";

class HostileFormulaSampleTest : public ShellTest {
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        RegisterModule("Folioset.so");
        RegisterModule("libruxscript.so");
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(xml.Registered());
        ASSERT_TRUE(Start());
        ASSERT_EQ(CoCreateInstance(CLSID_UserlistGrid, nullptr, CLSCTX_INPROC_SERVER, _IDTExtensibility2::iid,
                                   reinterpret_cast<void**>(&addin)),
                  S_OK);
        CComPtr<IDispatch> program;
        ASSERT_EQ(Central().QueryInterface(IDispatch::iid, reinterpret_cast<void**>(&program)), S_OK);
        SAFEARRAY* custom = nullptr;
        ASSERT_EQ(addin->OnConnection(program, ext_cm_Startup, addin, &custom), S_OK);
        // A relative name in a formula would land in the working folder: make it the test's own.
        previous = fs::current_path();
        fs::current_path(folder);
    }

    void TearDown() override
    {
        if (!previous.empty())
            fs::current_path(previous);
        SAFEARRAY* custom = nullptr;
        if (addin)
            addin->OnDisconnection(ext_dm_HostShutdown, &custom);
        addin.Release();
        ShellTest::TearDown();
    }

    CComPtr<IGrid> SheetNamed(const wchar_t* name)
    {
        CComPtr<IGrids> grids;
        LONG count = 0;
        if (FAILED(Chart()->get_Grids(&grids)) || !grids || FAILED(grids->get_Count(&count)))
            return {};
        for (LONG number = 1; number <= count; ++number) {
            CComPtr<IGrid> sheet;
            CComBSTR sheetName;
            if (SUCCEEDED(grids->Item(number, &sheet)) && sheet && SUCCEEDED(sheet->get_SheetName(&sheetName)) &&
                sheetName.m_str != nullptr && std::wstring(sheetName.m_str) == name)
                return sheet;
        }
        return {};
    }

    static std::wstring Cell(IGrid* sheet, LONG col, LONG row)
    {
        CComVariant value;
        CComVariant text;
        sheet->GetText(col, row, &value);
        return SUCCEEDED(text.ChangeType(VT_BSTR, &value)) && text.bstrVal != nullptr ? text.bstrVal : L"";
    }

    XmlAdapterRegistration xml;
    CComPtr<_IDTExtensibility2> addin;
    fs::path previous;
};

TEST_F(HostileFormulaSampleTest, FormulasThatTryToRunCodeComputeNothingAndRunNothing)
{
    ASSERT_EQ(Central().OpenFile((fs::path(RUX_SAMPLES_DIR) / "Hostile formula.rux3").wstring()), S_OK);
    QApplication::processEvents();
    CComPtr<IGrid> sheet = SheetNamed(L"User sheet 1");
    ASSERT_TRUE(sheet);
    // Selecting the sheet evaluates every listed formula again.
    ASSERT_EQ(sheet->put_Active(VARIANT_TRUE), S_OK);
    QApplication::processEvents();

    // An object created from a formula: an empty cell.
    EXPECT_EQ(Cell(sheet, 1, 1), L"");
    // A call of a function no formula knows: no value (at most the spreadsheet's own error).
    const std::wstring shell = Cell(sheet, 1, 2);
    wchar_t* end = nullptr;
    std::wcstod(shell.c_str(), &end);
    EXPECT_TRUE(shell.empty() || end == shell.c_str()) << shell;
    // The sheet's plain formula over its cells still computes.
    EXPECT_EQ(std::wcstod(Cell(sheet, 1, 3).c_str(), nullptr), 5.0) << Cell(sheet, 1, 3);
    EXPECT_FALSE(fs::exists(folder / kMarker));
    EXPECT_FALSE(fs::exists(previous / kMarker));
}

} // namespace
} // namespace rux::shell::testing
