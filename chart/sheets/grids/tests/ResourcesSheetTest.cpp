// Resources edited on their own page, as the user types and presses keys; the
// page is shown (the resources view) unless a test says otherwise.

#include "chart/sheets/grids/tests/SheetsFixture.h"

#include "chart/model/undo/RuxUndoManager.h"
#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/win/services/DialogServices.h"

using rux::model::RuxUndoManager;

namespace rux::sheets {

namespace {

// Answers every message box with a chosen button and keeps the texts.
class DialogDouble : public rux::win::IDialogProvider {
public:
    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return answer;
    }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }

    std::vector<std::wstring> texts;
    int answer = IDYES;
};

class ResourcesSheetTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
        RuxUndoManager::Instance().Clear();
    }

    void Show()
    {
        owner->view = gcResourcesView;
        grids->SetSheet(1);
    }

    // The user types text into a cell of page 1 and leaves edit mode.
    void Type(LONG col, LONG row, const CComVariant& value)
    {
        SetCell(1, col, row, value);
        spread->Fire(SpreadEvent::EditMode, {I4(col), I4(row), CComVariant(short(0)), CComVariant(true)});
    }

    void Press(SHORT key, SHORT shift = 0)
    {
        SHORT code = key;
        spread->Fire(SpreadEvent::KeyDown, {ByRef(VT_I2, &code), CComVariant(shift)});
    }

    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        LONG count = 0;
        host->resources.get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IResource> resource;
            CComBSTR name;
            host->resources.Item(i, &resource);
            resource->get_Name(&name);
            names.push_back(name.m_str);
        }
        return names;
    }

    DialogDouble dialogs;
    rux::win::ScopedDialogProvider scopedDialogs{dialogs};
};

TEST_F(ResourcesSheetTest, ANameTypedIntoTheNewRowAddsAResource)
{
    Show();
    EXPECT_EQ(grids->ResourcesSheet().RowCount(), 1);
    Type(1, 1, CComVariant(L"Ann"));
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Ann"});
    EXPECT_EQ(CellText(1, 1, 1), L"Ann");
    EXPECT_EQ(CellText(1, 1, 2), L"");
    EXPECT_EQ(grids->ResourcesSheet().RowCount(), 2);
    EXPECT_EQ(CellText(1, 4, 1), L"flat");
    // The same name in other letters is refused with a message, and the cell is emptied.
    Type(1, 2, CComVariant(L"ANN"));
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Ann"});
    EXPECT_EQ(dialogs.texts, std::vector<std::wstring>{L"sResAlreadyExists"});
    EXPECT_EQ(CellText(1, 1, 2), L"");
    // An empty name does nothing.
    Type(1, 2, CComVariant(L""));
    EXPECT_EQ(Names().size(), 1u);
}

TEST_F(ResourcesSheetTest, RefusedValuesPutTheStoredOnesBack)
{
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    ann->put_Cost(20);
    ann->put_Load(50);
    Show();
    RuxUndoManager::Instance().Clear();
    struct Case {
        const char* what;
        LONG col;
        CComVariant typed;
        std::wstring shown;
    };
    const Case cases[] = {
        {"a negative cost", 3, CComVariant(-5.0), L"20"},
        {"a negative load", 5, CComVariant(-1), L"50"},
        {"an empty name", 1, CComVariant(L""), L"Ann"},
    };
    for (const Case& row : cases) {
        Type(row.col, 1, row.typed);
        EXPECT_EQ(CellText(1, row.col, 1).rfind(row.shown, 0), 0u)
            << row.what << ": " << std::string(CellText(1, row.col, 1).begin(), CellText(1, row.col, 1).end());
    }
    double cost = 0;
    ann->get_Cost(&cost);
    EXPECT_EQ(cost, 20);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 0);
    // An accepted cost is one undo step.
    Type(3, 1, CComVariant(35.0));
    ann->get_Cost(&cost);
    EXPECT_EQ(cost, 35);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 1);
}

TEST_F(ResourcesSheetTest, DeletingSelectedRowsIsOneUndoStep)
{
    for (const wchar_t* name : {L"R1", L"R2", L"R3", L"R4", L"R5"})
        host->AddResource(name);
    Show();
    RuxUndoManager::Instance().Clear();
    Spread().SetWorkingSheet(1);
    Spread().Put(114, I4(3));
    Spread().Put(115, I4(10));
    Press(46);
    EXPECT_EQ(dialogs.texts, std::vector<std::wstring>{L"sDeleteResource"});
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"R1", L"R2"}));
    EXPECT_EQ(CellText(1, 1, 2), L"R2");
    EXPECT_EQ(CellText(1, 1, 3), L"");
    ASSERT_EQ(RuxUndoManager::Instance().CountUndo(), 1);
    RuxUndoManager::Instance().Undo();
    EXPECT_EQ(Names().size(), 5u);
    // No: nothing goes.
    dialogs.answer = IDNO;
    Press(46);
    EXPECT_EQ(Names().size(), 5u);
}

TEST_F(ResourcesSheetTest, AHiddenSheetIsRefilledWhenShown)
{
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    Show();
    owner->view = gcTasksView;
    grids->SetSheet(-1);
    ann->put_Cost(70);
    EXPECT_TRUE(grids->ResourcesSheet().Stale());
    EXPECT_EQ(CellText(1, 3, 1).rfind(L"0", 0), 0u);
    Show();
    EXPECT_EQ(CellText(1, 3, 1).rfind(L"70", 0), 0u);
    // Rows take the resources' font, the header the default one in bold.
    Spread().SetWorkingSheet(1);
    Spread().Address(5, 1);
    EXPECT_EQ(Spread().GetText(209), L"Sans Resources");
    Spread().Address(5, 0);
    EXPECT_EQ(Spread().GetText(209), L"Sans Default");
    EXPECT_TRUE(Spread().GetBool(207));
}

TEST_F(ResourcesSheetTest, RemovingEveryResourceWhileShownLeavesTheHeadersAndTheNewRow)
{
    host->AddResource(L"Ann");
    host->AddResource(L"Bob");
    Show();
    const std::wstring caption = CellText(1, 1, 0);
    ASSERT_FALSE(caption.empty());
    host->resources.DeleteAll();
    EXPECT_EQ(CellText(1, 1, 0), caption);
    EXPECT_EQ(CellText(1, 1, 1), L"");
    EXPECT_EQ(grids->ResourcesSheet().RowCount(), 1);
}

} // namespace

} // namespace rux::sheets
