// The map add-in in the program: its two commands in the Import/Export menu,
// enabled with a document open, the map name the export proposes, an
// export and its import into a new document as one undo step, and a map that
// cannot be written told to the user.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "interfaces/Mapferry/RxuExportMM5Lib.h"
#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "platform/com/activation/Activation.h"
#include "platform/files/UserFolders.h"

#include <QApplication>

#include <fstream>

namespace rux::shell::testing {
namespace {

namespace fs = std::filesystem;

class MapferryAddinTest : public ShellTest {
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        RegisterModule("Mapferry.so");
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(xml.Registered());
        ASSERT_TRUE(Start());
        const std::size_t before = Central().Commands().size();
        ASSERT_EQ(CoCreateInstance(CLSID_RxuExport, nullptr, CLSCTX_INPROC_SERVER, _IDTExtensibility2::iid,
                                   reinterpret_cast<void**>(&addin)),
                  S_OK);
        CComPtr<IDispatch> program;
        ASSERT_EQ(Central().QueryInterface(IDispatch::iid, reinterpret_cast<void**>(&program)), S_OK);
        SAFEARRAY* custom = nullptr;
        ASSERT_EQ(addin->OnConnection(program, ext_cm_Startup, addin, &custom), S_OK);
        ASSERT_EQ(Central().Commands().size(), before + 2);
        exportId = static_cast<UINT>(Central().Commands()[before]->Id());
        importId = static_cast<UINT>(Central().Commands()[before + 1]->Id());
    }

    void TearDown() override
    {
        SAFEARRAY* custom = nullptr;
        if (addin)
            addin->OnDisconnection(ext_dm_HostShutdown, &custom);
        addin.Release();
        ShellTest::TearDown();
    }

    bool Enabled(UINT id) { return Frame().Window().QueryCommand(id).enabled; }

    XmlAdapterRegistration xml;
    CComPtr<_IDTExtensibility2> addin;
    UINT exportId = 0;
    UINT importId = 0;
};

TEST_F(MapferryAddinTest, CommandsFollowTheDocumentAndProposeItsName)
{
    for (const auto& command : Central().Commands())
        if (command->Id() == LONG(exportId) || command->Id() == LONG(importId)) {
            EXPECT_EQ(command->Place(), gpImportExportMenu);
            EXPECT_NE(command->ToolTip(), command->Name());
        }
    // The import adds to the open project, and its command says so.
    for (const auto& command : Central().Commands())
        if (command->Id() == LONG(importId)) {
            EXPECT_EQ(command->Name(), L"Add Tasks from Mind Map…");
            EXPECT_NE(command->ToolTip().find(L"to the open project"), std::wstring::npos) << command->ToolTip();
        }
    // An opened document proposes its name without the extension, in its folder.
    const fs::path plan = TempFile("plan.final.rux3");
    fs::copy_file(fs::path(RUX_SAMPLES_DIR) / "Office move.rux3", plan);
    ASSERT_EQ(Central().OpenFile(plan.wstring()), S_OK);
    QApplication::processEvents();
    EXPECT_TRUE(Enabled(exportId));
    EXPECT_TRUE(Enabled(importId));
    Frame().SendCommand(exportId);
    ASSERT_FALSE(dialogs.proposedNames.empty());
    EXPECT_EQ(dialogs.proposedNames.back(), TempFile("plan.final").wstring());
    EXPECT_NE(dialogs.fileFilters.back().find(L"*.mmap"), std::wstring::npos);
    // A save, which every add-in hears of with an empty name before it, keeps it.
    Frame().SendCommand(kFileSave);
    Frame().SendCommand(exportId);
    EXPECT_EQ(dialogs.proposedNames.back(), TempFile("plan.final").wstring());

    // A new document, never saved, proposes "Default" in the user's documents folder.
    const std::string documents = TempFile("documents").string();
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    ASSERT_TRUE(UserFolders::CreateFolderPath(documents));
    Frame().Window().ExecuteCommand(kFileNew);
    EXPECT_TRUE(Enabled(exportId));
    Frame().SendCommand(exportId);
    EXPECT_EQ(dialogs.proposedNames.back(), L"Default");
    EXPECT_EQ(dialogs.proposedFolders.back(), fs::path(documents).wstring());
}

TEST_F(MapferryAddinTest, ExportedSampleImportsIntoANewDocumentAsOneUndoStep)
{
    ASSERT_EQ(Central().OpenFile((fs::path(RUX_SAMPLES_DIR) / "Office move.rux3").wstring()), S_OK);
    QApplication::processEvents();
    const LONG tasks = TaskCount();
    ASSERT_GT(tasks, 0);
    const fs::path map = TempFile("office.mmap");
    dialogs.files.push_back(map.wstring());
    Frame().SendCommand(exportId);
    ASSERT_TRUE(fs::exists(map));

    Frame().SendCommand(kFileNew);
    ASSERT_EQ(TaskCount(), 0);
    const LONG steps = UndoSteps();
    dialogs.files.push_back(map.wstring());
    Frame().SendCommand(importId);
    EXPECT_GT(TaskCount(), 0);
    EXPECT_LE(TaskCount(), tasks); // filtered tasks stay out of a map
    EXPECT_EQ(UndoSteps(), steps + 1);
    Chart()->Undo(1);
    EXPECT_EQ(TaskCount(), 0);
}

TEST_F(MapferryAddinTest, AMapThatCannotBeWrittenIsToldToTheUser)
{
    const fs::path map = TempFile("no such folder") / "plan.mmap";
    dialogs.files.push_back(map.wstring());
    Frame().SendCommand(exportId);
    EXPECT_FALSE(fs::exists(map));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.messages.back().find(map.wstring()), std::wstring::npos) << dialogs.messages.back();
}

// A map that cannot be read: the box says which and why, in its text and its caption alike.
TEST_F(MapferryAddinTest, AMapThatCannotBeReadIsToldToTheUser)
{
    const fs::path map = TempFile("not a map.mmap");
    std::ofstream(map) << "plain text";
    dialogs.files.push_back(map.wstring());
    Frame().SendCommand(importId);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages.back().find(map.filename().wstring()), std::wstring::npos) << dialogs.messages.back();
    EXPECT_EQ(dialogs.captions.back(), dialogs.messages.back());
}

} // namespace
} // namespace rux::shell::testing
