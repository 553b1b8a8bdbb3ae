// The export commands of the File menu: the chart as a page of picture tiles
// in the folder the user chose (remembered for next time), the workbook as an
// Excel file, and the shown sheet by the chosen name's ending.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/actions/ExportActions.h"
#include "app/shell/actions/FileActions.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/dialogs/tests/RecordingLauncher.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "common/settings/SettingsStore.h"

#include <cstdlib>
#include <fstream>
#include <optional>

namespace SettingsStore = rux::common::SettingsStore;

namespace rux::shell::testing {

class ExportActionsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        pictures = folder / "Pictures";
        const char* old = std::getenv("XDG_PICTURES_DIR");
        oldPictures = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        SettingsStore::WriteSettingString(L"ImageExportFolder", L"");
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Central().IsDocumentOpen());
        CComPtr<ITaskTree> tree;
        ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Frame().Window().ExecuteCommand(kTaskNew));
    }
    void TearDown() override
    {
        Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
        SettingsStore::WriteSettingString(L"ImageExportFolder", L"");
        if (oldPictures)
            ::setenv("XDG_PICTURES_DIR", oldPictures->c_str(), 1);
        else
            ::unsetenv("XDG_PICTURES_DIR");
    }
    bool Run(UINT id) { return Frame().Window().ExecuteCommand(id); }

    std::filesystem::path pictures;
    std::optional<std::string> oldPictures;
    RecordingLauncher launcher;
};

TEST_F(ExportActionsTest, ChartExportWritesThePageAndTilesInTheChosenFolderOpensItAndRemembersTheFolder)
{
    // First time: the user's pictures folder, made when missing, with the document's name.
    const std::filesystem::path chosen = folder / "out" / "Office plan.html";
    std::filesystem::create_directories(chosen.parent_path());
    dialogs.files.push_back(chosen.wstring());
    ASSERT_TRUE(Run(kFileExportToImage));
    ASSERT_EQ(dialogs.proposedNames.size(), 1u);
    const std::wstring stem = std::filesystem::path(Central().Files().DocumentName()).stem().wstring();
    EXPECT_EQ(dialogs.proposedNames[0], pictures.wstring() + L"/" + stem);
    EXPECT_TRUE(std::filesystem::is_directory(pictures));
    EXPECT_TRUE(std::filesystem::is_regular_file(chosen));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out" / "Office plan_files" / "1.jpg"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], L"The chart was exported. The page opens now.");
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0].toLocalFile().toStdWString(), chosen.wstring());

    // Next time the chosen folder is proposed; a name without the page's ending still opens the page written.
    const std::filesystem::path bare = folder / "out" / "Second";
    dialogs.files.push_back(bare.wstring());
    ASSERT_TRUE(Run(kFileExportToImage));
    EXPECT_EQ(dialogs.proposedNames[1], (folder / "out").wstring() + L"/" + stem);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out" / "Second.html"));
    ASSERT_EQ(launcher.opened.size(), 2u);
    EXPECT_EQ(launcher.opened[1].toLocalFile().toStdWString(), (folder / "out" / "Second.html").wstring());
}

// Nothing on this computer opens the page: one message, which says where it is, and no promise that it opens.
TEST_F(ExportActionsTest, ChartExportThatNothingOpensSaysSoInItsOneMessage)
{
    launcher.opens = false;
    const std::filesystem::path chosen = folder / "plan.html";
    dialogs.files.push_back(chosen.wstring());
    ASSERT_TRUE(Run(kFileExportToImage));
    EXPECT_TRUE(std::filesystem::is_regular_file(chosen));
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_TRUE(launcher.reported.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              L"The chart was exported to \"" + chosen.wstring() + L"\". No program on this computer opens the page.");
}

TEST_F(ExportActionsTest, ChartExportThatCannotWriteSaysSoAndOpensNothingAndCancelDoesNothing)
{
    ASSERT_TRUE(Run(kFileExportToImage)); // cancelled
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(SettingsStore::ReadSettingString(L"ImageExportFolder").empty());

    // A plain file stands where the tiles' folder must go.
    std::filesystem::create_directories(folder / "out");
    std::ofstream(folder / "out" / "plan_files") << "in the way";
    dialogs.files.push_back((folder / "out" / "plan.html").wstring());
    ASSERT_TRUE(Run(kFileExportToImage));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], L"The chart could not be exported as pictures.");
    EXPECT_TRUE(launcher.opened.empty());
}

// The first bytes of a file: "PK" for a workbook package, "<" for a page.
std::string FileStart(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string start(2, '\0');
    file.read(start.data(), 2);
    return file ? start : std::string();
}

TEST_F(ExportActionsTest, WorkbookExportsGoByTheChosenEndingAndOnlyWhileASheetIsShown)
{
    // The whole book, from any view: the type offered, the extension and the content agree.
    for (const char* typed : {"book", "old.xls"}) {
        dialogs.files.push_back((folder / typed).wstring());
        EXPECT_EQ(Central().OnFileExportAllBook(), S_OK);
    }
    EXPECT_EQ(dialogs.fileFilters.back(), L"Excel workbook (*.xlsx)|*.xlsx|");
    for (const char* written : {"book.xlsx", "old.xlsx"})
        EXPECT_EQ(FileStart(folder / written), "PK") << written;
    EXPECT_FALSE(std::filesystem::exists(folder / "old.xls"));
    EXPECT_EQ(Central().OnFileExportAllBook(), kCancelled);

    // The shown sheet: only offered while a sheet is shown.
    EXPECT_FALSE(Frame().Window().QueryCommand(kFileExportToExcel).enabled);
    ASSERT_TRUE(Run(kViewResources));
    EXPECT_TRUE(Frame().Window().QueryCommand(kFileExportToExcel).enabled);
    struct Case {
        const char* typed;
        int row; // the type chosen in the dialog
        const char* written;
        const char* start;
    };
    const Case cases[] = {{"sheet", 1, "sheet.xlsx", "PK"},        {"SHEET2.XLS", 1, "SHEET2.xlsx", "PK"},
                          {"sheet3.xlsx", 2, "sheet3.xlsx", "PK"}, {"page", 2, "page.html", "<!"},
                          {"page2.html", 1, "page2.html", "<!"},   {"page3.htm", 1, "page3.htm", "<!"}};
    for (const Case& c : cases) {
        dialogs.files.push_back((folder / c.typed).wstring());
        dialogs.fileTypes.push_back(c.row);
        EXPECT_EQ(Central().OnFileExportToExcel(), S_OK) << c.typed;
        EXPECT_EQ(FileStart(folder / c.written), c.start) << c.typed;
    }
    EXPECT_EQ(dialogs.fileFilters.back(), L"Excel workbook (*.xlsx)|*.xlsx|Web page (*.html)|*.html|");
    EXPECT_FALSE(std::filesystem::exists(folder / "SHEET2.XLS"));
    EXPECT_EQ(Central().OnFileExportToExcel(), kCancelled);
}

} // namespace rux::shell::testing
