// The help browser and the Help menu: the local help page on opening, links
// followed in place or handed to the browser, the pane filled on resizing,
// and the program's own help pages as installed beside it.

#include "app/shell/dialogs/tests/RecordingLauncher.h"
#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/dialogs/RuxHelpBrowser.h"
#include "app/shell/host/ProcessState.h"

#include "platform/frame/DockPane.h"
#include "platform/frame/PaneDocking.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace rux::shell::testing {

namespace {

// A temporary program folder with a URL file and two linked pages. The folder is removed with the
// object, so tests declare it before the browser that reads from it.
class HelpFolder {
public:
    explicit HelpFolder(const char* localHelp)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it. localHelp is written into the attribute as it is and must not contain
        // an apostrophe, an ampersand or a less-than sign.
        std::ofstream(Path() / "urls_English.xml") << "<urls><LocalHelp url='" << localHelp << "'/></urls>";
        // Opening an ofstream does not create folders, so this has to come before the two pages
        // are written.
        std::filesystem::create_directories(Path() / "Help");
        std::ofstream(Path() / "Help" / "index.html")
            << "<html><body><h1>Start</h1><a href='tasks.html'>Tasks</a></body></html>";
        std::ofstream(Path() / "Help" / "tasks.html") << "<html><body><h1>Tasks</h1></body></html>";
    }
    std::filesystem::path Path() const { return dir_.path().toStdString(); }
    std::wstring Page(const char* name) const { return (Path() / "Help" / name).wstring(); }

private:
    QTemporaryDir dir_;
};

std::filesystem::path BinaryFolder()
{
    return std::getenv("RUX_BINARY_DIR");
}

} // namespace

TEST(RuxHelpBrowser, OpensOnTheLocalHelpPageAndFollowsItsLinks)
{
    HelpFolder folder("Help/index.html");
    RecordingLauncher launcher;
    RuxHelpBrowser browser(folder.Path(), L"English");
    ASSERT_TRUE(browser.Create());
    ASSERT_NE(browser.View(), nullptr);
    EXPECT_EQ(browser.View()->CurrentPage(), folder.Page("index.html"));

    // The relative address is resolved against the page in view, so "tasks.html" leads from
    // Help/index.html to Help/tasks.html.
    browser.View()->setSource(QUrl("tasks.html")); // as a click on the link does
    EXPECT_EQ(browser.View()->CurrentPage(), folder.Page("tasks.html"));
    browser.Navigate(L"https://outside.example/page");
    EXPECT_EQ(launcher.opened, std::vector<QUrl>{QUrl("https://outside.example/page")});
    // An outside address goes to the launcher and must leave the view on the page it had.
    EXPECT_EQ(browser.View()->CurrentPage(), folder.Page("tasks.html"));

    // The second size is smaller in both directions, so the view has to shrink with its window as
    // well as grow.
    for (const QSize size : {QSize(300, 500), QSize(120, 90)}) {
        browser.Window()->resize(size);
        EXPECT_EQ(browser.View()->geometry(), QRect(QPoint(0, 0), size));
    }
}

// An empty LocalHelp entry and a missing URL file come to the same thing: UrlMap gives an empty
// address for both, which leaves just the folder and no page to show.
TEST(RuxHelpBrowser, WithoutLocalHelpOrUrlFileItShowsThatThePageIsMissing)
{
    HelpFolder emptyValue("");
    QTemporaryDir noFile;
    for (const std::filesystem::path& folder :
         {emptyValue.Path(), std::filesystem::path(noFile.path().toStdString())}) {
        RuxHelpBrowser browser(folder, L"English");
        ASSERT_TRUE(browser.Create(nullptr, false));
        EXPECT_TRUE(browser.View()->ShowsMissingPage()) << folder;
    }
}

TEST_F(ShellTest, HelpPanesStartOnTheirPagesAndTheUsersGuideOpensTheHelp)
{
    RecordingLauncher launcher;
    ASSERT_TRUE(Start());
    // The paths expected below are built from BinaryFolder, so they only mean something if the
    // shell uses the same folder.
    ASSERT_EQ(ProgramFolder(), BinaryFolder());
    const std::wstring index = (BinaryFolder() / "Help" / "English" / "index.html").wstring();
    ASSERT_NE(Frame().HelpBrowser(kHelpPane), nullptr);
    ASSERT_NE(Frame().HelpBrowser(kTabletHelpPane), nullptr);
    EXPECT_EQ(Frame().HelpBrowser(kHelpPane)->View()->CurrentPage(), index);
    EXPECT_EQ(Frame().HelpBrowser(kTabletHelpPane)->View()->CurrentPage(),
              (BinaryFolder() / "HelpBar" / "English" / "TabletPC.html").wstring());

    EXPECT_TRUE(Frame().Window().ExecuteCommand(kHelpUserGuide));
    // UserGuideAddress prefers a HelpURL entry, so getting the local page here also shows that the
    // installed URL file has none for English.
    EXPECT_EQ(launcher.opened, std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdWString(index))});
}

// Without a program that opens the guide, the help pane shows it, and the user
// is not told that nothing opens it.
TEST_F(ShellTest, WithoutAProgramForTheGuideTheHelpPaneShowsIt)
{
    RecordingLauncher launcher;
    // Makes the launcher refuse what it is given, as a desktop without a suitable program would.
    launcher.opens = false;
    ASSERT_TRUE(Start());
    frame::PaneDocking& panes = Frame().Window().Panes();
    ASSERT_FALSE(panes.IsPaneShown(kHelpPane));
    // Moves the pane away from its start page first; otherwise the last check would pass even if
    // the command never navigated.
    Frame().HelpBrowser(kHelpPane)->Navigate((BinaryFolder() / "HelpBar" / "English" / "TabletPC.html").wstring());

    EXPECT_TRUE(Frame().Window().ExecuteCommand(kHelpUserGuide));
    const std::wstring index = (BinaryFolder() / "Help" / "English" / "index.html").wstring();
    // The outside program is still tried, exactly once, before the pane steps in.
    EXPECT_EQ(launcher.opened, std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdWString(index))});
    EXPECT_TRUE(launcher.reported.empty());
    EXPECT_TRUE(panes.IsPaneShown(kHelpPane));
    EXPECT_FALSE(panes.Pane(kHelpPane)->IsAutoHidden());
    EXPECT_EQ(Frame().HelpBrowser(kHelpPane)->View()->CurrentPage(), index);
}

// The help pane starts hidden; its command (View > Tool Bars and Panes > Help)
// shows it pinned, then switches it between pinned and a tab like the others.
TEST_F(ShellTest, TheHelpPaneCommandShowsTheHiddenPane)
{
    ASSERT_TRUE(Start());
    frame::PaneDocking& panes = Frame().Window().Panes();
    ASSERT_FALSE(panes.IsPaneShown(kHelpPane));
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kHelpPane));
    EXPECT_TRUE(panes.IsPaneShown(kHelpPane));
    EXPECT_FALSE(panes.Pane(kHelpPane)->IsAutoHidden());
    EXPECT_EQ(Frame().Window().QueryCommand(kHelpPane).check, frame::kChecked);
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kHelpPane));
    EXPECT_TRUE(panes.IsPaneShown(kHelpPane));
    // A pane turned into a tab still counts as shown, so only IsAutoHidden tells the two states
    // apart.
    EXPECT_TRUE(panes.Pane(kHelpPane)->IsAutoHidden());
}

// Every link between the installed help pages leads to a page that exists.
TEST(HelpPages, LinksBetweenTheInstalledPagesResolve)
{
    const std::filesystem::path folder = BinaryFolder() / "Help" / "English";
    ASSERT_TRUE(std::filesystem::exists(folder / "index.html"));
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
    int links = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path());
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto matches = link.globalMatch(QString::fromStdString(text));
        while (matches.hasNext()) {
            const std::string target = matches.next().captured(1).toStdString();
            EXPECT_TRUE(std::filesystem::exists(folder / target)) << entry.path() << " -> " << target;
            ++links;
        }
    }
    // Without this, a folder in which the pattern matches nothing would pass with no link checked.
    EXPECT_GT(links, 0);
}

} // namespace rux::shell::testing
