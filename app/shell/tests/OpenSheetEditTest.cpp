// A cell of a sheet still being typed in, no Enter pressed, when the user
// saves, switches to the chart, opens a dialog or closes the window: whichever
// sheet and whichever way, the typed text reaches the document first, so that
// the save writes it, the dialog shows it and the close prompt asks about it.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/MainFrame.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/OpenEdits.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/zip/ZipReader.h"

#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "interfaces/Taskscope/TaskscopeLib.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace rux::shell::testing {
namespace {

namespace fs = std::filesystem;

// The spreadsheet control's members the test reads and calls.
constexpr DISPID kActiveCol = 2;
constexpr DISPID kActiveRow = 3;
constexpr DISPID kEditMode = 47;
constexpr DISPID kSetActiveCell = 480;

enum class SheetKind { kProjectView, kResources, kFieldNames };
enum class Way { kToolBarSave, kCtrlS, kChartTab, kTaskProperties, kParameters, kCloseYes, kCloseAfterSave };

const char* NameOf(SheetKind sheet)
{
    switch (sheet) {
    case SheetKind::kProjectView: return "ProjectView";
    case SheetKind::kResources: return "Resources";
    case SheetKind::kFieldNames: return "FieldNames";
    }
    return "";
}

const char* NameOf(Way way)
{
    switch (way) {
    case Way::kToolBarSave: return "ToolBarSave";
    case Way::kCtrlS: return "CtrlS";
    case Way::kChartTab: return "ChartTab";
    case Way::kTaskProperties: return "TaskPropertiesFromTheToolBar";
    case Way::kParameters: return "ViewParameters";
    case Way::kCloseYes: return "CloseAnsweredYes";
    case Way::kCloseAfterSave: return "CloseAfterToolBarSave";
    }
    return "";
}

// Whether the bytes hold the text, in UTF-16LE or in plain ASCII.
bool BytesHold(const std::vector<std::uint8_t>& bytes, const std::wstring& text)
{
    std::vector<std::uint8_t> wide;
    std::vector<std::uint8_t> narrow;
    for (wchar_t character : text) {
        wide.push_back(static_cast<std::uint8_t>(character));
        wide.push_back(0);
        narrow.push_back(static_cast<std::uint8_t>(character));
    }
    const auto holds = [&](const std::vector<std::uint8_t>& needle) {
        return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
    };
    return holds(wide) || holds(narrow);
}

std::vector<std::uint8_t> FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The sample open in the shown main window, the project view's add-in
// connected, one sheet shown with a cell typed into and left open.
class OpenSheetEditTest : public ShellTest, public ::testing::WithParamInterface<std::tuple<SheetKind, Way>> {
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        RegisterModule("Taskscope.so");
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(xml.Registered());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(ShowActiveMainWindow());
        copy = TempFile("move.rux3");
        fs::copy_file(fs::path(RUX_SAMPLES_DIR) / "Office move.rux3", copy);
        ASSERT_EQ(Central().OpenFile(copy.wstring()), S_OK);
        ASSERT_NO_FATAL_FAILURE(Connect(CLSID_TaskscopeGrid, projectView));
        win::testing::ProcessEvents();
    }
    void TearDown() override
    {
        sheet.Release();
        // The program's end disconnected the add-ins already after a close.
        const auto disconnect = [this](CComPtr<_IDTExtensibility2>& addin) {
            SAFEARRAY* custom = nullptr;
            if (addin && application->MainFrame() != nullptr)
                addin->OnDisconnection(ext_dm_UserClosed, &custom);
            addin.Release();
        };
        disconnect(projectView);
        if (application->MainFrame() != nullptr)
            Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
    }

    void Connect(const CLSID& id, CComPtr<_IDTExtensibility2>& addin)
    {
        ASSERT_EQ(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, _IDTExtensibility2::iid,
                                   reinterpret_cast<void**>(&addin)),
                  S_OK);
        CComPtr<IDispatch> program;
        ASSERT_EQ(Central().QueryInterface(IDispatch::iid, reinterpret_cast<void**>(&program)), S_OK);
        SAFEARRAY* custom = nullptr;
        ASSERT_EQ(addin->OnConnection(program, ext_cm_Startup, addin, &custom), S_OK);
    }
    // Runs the command the add-in connected at that place added.
    void RunAddinCommand(std::size_t place)
    {
        ASSERT_GT(Central().Commands().size(), place);
        ASSERT_TRUE(Frame().Window().ExecuteCommand(static_cast<UINT>(Central().Commands()[place]->Id())));
    }
    CComPtr<IGrid> ActiveSheet()
    {
        CComPtr<IGrids> sheets;
        CComPtr<IGrid> active;
        if (SUCCEEDED(Central().get_Grids(&sheets)) && sheets)
            sheets->get_ActiveGrid(&active);
        return active;
    }
    static std::wstring Text(BSTR text) { return text != nullptr ? std::wstring(text) : std::wstring(); }
    // The spreadsheet control that shows every sheet, built-in or an add-in's.
    CComPtr<IDispatch> Spread()
    {
        CComPtr<IDispatch> spread;
        Chart()->GetSpreadSheetControl(&spread);
        return spread;
    }
    void SetActiveCell(LONG col, LONG row)
    {
        CComVariant arguments[] = {CComVariant(row), CComVariant(col)};
        ASSERT_EQ(DispatchCall(Spread(), kSetActiveCell, DISPATCH_METHOD, arguments, 2, nullptr), S_OK);
    }
    LONG ReadLong(DISPID id)
    {
        CComVariant value;
        DispatchCall(Spread(), id, DISPATCH_PROPERTYGET, nullptr, 0, &value);
        return SUCCEEDED(value.ChangeType(VT_I4)) ? value.lVal : -1;
    }
    std::pair<LONG, LONG> ActiveCell() { return {ReadLong(kActiveCol), ReadLong(kActiveRow)}; }

    // Shows the sheet and makes the cell to type into active.
    void ShowSheet(SheetKind kind)
    {
        switch (kind) {
        case SheetKind::kProjectView: {
            ASSERT_NO_FATAL_FAILURE(RunAddinCommand(0));
            sheet = ActiveSheet();
            ASSERT_TRUE(sheet);
            LONG name = 0;
            ASSERT_EQ(sheet->GetColFromID(CComBSTR(L"Task Name"), &name), S_OK);
            cabling = TaskNamed(L"Network cabling");
            ASSERT_TRUE(cabling);
            // Planning, its two tasks, Preparation, Order furniture, then Network cabling.
            ASSERT_NO_FATAL_FAILURE(SetActiveCell(name, 6));
            CComVariant shown;
            sheet->GetText(name, 6, &shown);
            ASSERT_EQ(shown.vt, VT_BSTR);
            ASSERT_EQ(Text(shown.bstrVal), L"Network cabling");
            typed = L"wiring";
            break;
        }
        case SheetKind::kResources:
            ASSERT_EQ(Chart()->put_CurrentList(1), S_OK);
            // The new resource's row.
            ASSERT_NO_FATAL_FAILURE(SetActiveCell(1, 1));
            typed = L"movers";
            break;
        case SheetKind::kFieldNames:
            ASSERT_EQ(Chart()->put_CurrentList(2), S_OK);
            // The first field's caption.
            ASSERT_NO_FATAL_FAILURE(SetActiveCell(2, 1));
            typed = L"budget";
            break;
        }
        win::testing::ProcessEvents();
    }
    // What the document (or, for the field names, the program's fields) holds for the typed cell.
    std::wstring Stored(SheetKind kind)
    {
        switch (kind) {
        case SheetKind::kProjectView: {
            CComBSTR name;
            cabling->get_Name(&name);
            return Text(name);
        }
        case SheetKind::kResources: {
            CComPtr<IResources> resources;
            CComPtr<IResource> first;
            CComBSTR name;
            LONG count = 0;
            if (SUCCEEDED(Chart()->get_Resources(&resources)) && SUCCEEDED(resources->get_Count(&count)) && count > 0 &&
                SUCCEEDED(resources->Item(0, &first)))
                first->get_Name(&name);
            return Text(name);
        }
        case SheetKind::kFieldNames: {
            CComPtr<IGrids> sheets;
            CComPtr<IFields> fields;
            CComPtr<IField> field;
            CComBSTR caption;
            if (SUCCEEDED(Central().get_Grids(&sheets)) && SUCCEEDED(sheets->get_Fields(&fields)) &&
                SUCCEEDED(fields->Item(0, &field)))
                field->get_Caption(&caption);
            return Text(caption);
        }
        }
        return L"";
    }
    // Whether the file that keeps the typed cell holds the text: the saved document, or the parameter file.
    bool FileHolds(SheetKind kind, const std::wstring& text)
    {
        if (kind == SheetKind::kFieldNames) {
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (entry.path().filename() == "Params.xml" && BytesHold(FileBytes(entry.path()), text))
                    return true;
            return false;
        }
        zip::ZipReader reader;
        if (!reader.Open(copy))
            return false;
        std::vector<std::uint8_t> bytes;
        return reader.ReadEntry("Document.xml", &bytes) && BytesHold(bytes, text);
    }
    bool Editing() { return ReadLong(kEditMode) != 0; }
    bool Modified()
    {
        VARIANT_BOOL modified = VARIANT_FALSE;
        Central().get_IsModified(&modified);
        return modified != VARIANT_FALSE;
    }
    // The text typed on the active cell, which opens its editor; the editor keeps the keys, no Enter.
    void TypeIntoCell()
    {
        LONG handle = 0;
        ASSERT_EQ(Chart()->get_SpreadHandle(&handle), S_OK);
        const HWND spread = HandleFromLong<HWND>(handle);
        SetFocus(spread);
        SendMessageW(spread, WM_CHAR, typed.front(), 0);
        win::testing::ProcessEvents();
        ASSERT_TRUE(Editing());
        for (wchar_t character : typed.substr(1)) {
            const wchar_t text[] = {character, L'\0'};
            win::testing::PressKeyInFocus(static_cast<int>(std::towupper(character)), text);
        }
        win::testing::ProcessEvents();
        ASSERT_EQ(win::testing::LineTextInFocus().value_or(L""), typed);
    }
    // A dialog the command opens is shown what the document holds then, and closed.
    std::wstring StoredWhenTheDialogOpens(SheetKind kind, const std::function<void()>& start)
    {
        std::wstring seen = L"(no dialog)";
        dialogs::ScopedModalRunner runner([&](QWidget& window) {
            seen = Stored(kind);
            if (dialogs::PropertySheet* sheet = dialogs::PropertySheetOf(&window))
                sheet->PressCancel();
            else
                window.close();
        });
        start();
        win::testing::ProcessEvents();
        return seen;
    }
    // The window's close button; the references into the program go first, as the program ends.
    void CloseWindow()
    {
        sheet.Release();
        cabling.Release();
        Frame().Window().close();
        win::testing::ProcessEvents();
    }

    XmlAdapterRegistration xml;
    fs::path copy;
    CComPtr<_IDTExtensibility2> projectView;
    CComPtr<IGrid> sheet;
    CComPtr<ITask> cabling;
    std::wstring typed;
};

TEST_P(OpenSheetEditTest, TheTypedTextReachesTheDocumentBeforeItIsReadSavedOrLeft)
{
    const auto [kind, way] = GetParam();
    ASSERT_NO_FATAL_FAILURE(ShowSheet(kind));
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell());
    // A sheet that writes into the document marks it changed; the field names are the program's own.
    const bool inDocument = kind != SheetKind::kFieldNames;
    switch (way) {
    case Way::kToolBarSave:
    case Way::kCtrlS:
        if (way == Way::kToolBarSave)
            ClickToolButton(kFileSave);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        win::testing::ProcessEvents();
        EXPECT_EQ(Stored(kind), typed);
        EXPECT_FALSE(Modified()) << "the save came after the write";
        EXPECT_TRUE(FileHolds(kind, typed));
        EXPECT_FALSE(Editing());
        break;
    case Way::kChartTab: {
        ASSERT_EQ(Chart()->put_CurrentList(0), S_OK);
        win::testing::ProcessEvents();
        EXPECT_EQ(Stored(kind), typed);
        LONG shown = -1;
        Chart()->get_CurrentList(&shown);
        EXPECT_EQ(shown, 0);
        break;
    }
    case Way::kTaskProperties: {
        // The project view's row is the selected task; elsewhere the command may be disabled, and then runs
        // nothing, the cell staying open with what was typed.
        if (!Frame().Window().QueryCommand(kTaskProperties).enabled) {
            ASSERT_NE(kind, SheetKind::kProjectView);
            EXPECT_TRUE(Editing());
            EXPECT_EQ(win::testing::LineTextInFocus().value_or(L""), typed);
            break;
        }
        const std::wstring seen = StoredWhenTheDialogOpens(kind, [&] {
            if (kind == SheetKind::kProjectView)
                ClickToolButton(kTaskProperties);
            else
                Frame().Window().ExecuteCommand(kTaskProperties);
        });
        EXPECT_EQ(seen, typed) << "the dialog opens on the typed text";
        EXPECT_EQ(Stored(kind), typed);
        EXPECT_FALSE(Editing());
        break;
    }
    case Way::kParameters:
        EXPECT_EQ(StoredWhenTheDialogOpens(kind, [&] { Frame().Window().ExecuteCommand(kProjectGridParameters); }),
                  typed);
        EXPECT_EQ(Stored(kind), typed);
        EXPECT_FALSE(Editing());
        break;
    case Way::kCloseYes:
        dialogs.messages.clear();
        dialogs.answers = {IDYES};
        CloseWindow();
        EXPECT_EQ(application->MainFrame(), nullptr);
        EXPECT_EQ(dialogs.messages.size(), inDocument ? 1u : 0u) << "the prompt sees the change";
        EXPECT_TRUE(FileHolds(kind, typed));
        break;
    case Way::kCloseAfterSave:
        ClickToolButton(kFileSave);
        dialogs.messages.clear();
        CloseWindow();
        EXPECT_EQ(application->MainFrame(), nullptr);
        EXPECT_TRUE(dialogs.messages.empty()) << "nothing is left unsaved";
        EXPECT_TRUE(FileHolds(kind, typed));
        break;
    }
}

// An open edit whose text is refused stays open with its word, and what the user asked for does not go
// ahead: no save, no close, no prompt.
TEST_F(ShellTest, NothingGoesAheadWhileAnOpenEditRefusesItsText)
{
    ASSERT_TRUE(Start());
    Central().put_IsModified(VARIANT_TRUE);
    dialogs.files = {TempFile("plan.rux3").wstring()};
    dialogs.answers = {IDYES};
    {
        int ends = 0;
        const win::OpenEdit refusing([&] {
            ++ends;
            return false;
        });
        Frame().SendCommand(kFileSave);
        Frame().SendCommand(kAppExit);
        EXPECT_EQ(ends, 2);
        EXPECT_TRUE(dialogs.fileFilters.empty()) << "no save";
        EXPECT_TRUE(dialogs.messages.empty()) << "no prompt";
        EXPECT_NE(application->MainFrame(), nullptr) << "no close";
        VARIANT_BOOL modified = VARIANT_FALSE;
        Central().get_IsModified(&modified);
        EXPECT_NE(modified, VARIANT_FALSE);
    }
    Central().put_IsModified(VARIANT_FALSE);
}

INSTANTIATE_TEST_SUITE_P(
    EverySheetEveryWay, OpenSheetEditTest,
    ::testing::Combine(::testing::Values(SheetKind::kProjectView, SheetKind::kResources, SheetKind::kFieldNames),
                       ::testing::Values(Way::kToolBarSave, Way::kCtrlS, Way::kChartTab, Way::kTaskProperties,
                                         Way::kParameters, Way::kCloseYes, Way::kCloseAfterSave)),
    [](const ::testing::TestParamInfo<std::tuple<SheetKind, Way>>& info) {
        return std::string(NameOf(std::get<0>(info.param))) + "_" + NameOf(std::get<1>(info.param));
    });

} // namespace
} // namespace rux::shell::testing
