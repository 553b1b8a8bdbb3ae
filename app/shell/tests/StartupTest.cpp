// Start-up per mode, adapter and add-in loading, shutdown and the save prompt.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/actions/FileActions.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "common/desktop/DesktopFiles.h"
#include "common/files/WidePath.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/menus/MenuApi.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rux::shell::testing {

namespace {

// Looks for the whole text of a step and says nothing of its place in the order; a test of the
// order compares the full list.
bool HasStep(const std::vector<std::wstring>& steps, const std::wstring& step)
{
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// Counts how often the user's hive file is replaced, that is written, while it watches.
class UserHiveWrites {
public:
    // Without IN_NONBLOCK the loop in Take would wait for the next event instead of ending when
    // the queue is empty.
    UserHiveWrites() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The folder is watched, not the hive file: a rename puts a new file in place, and a watch
        // on the old one would stay with the old one. IN_MOVED_FROM reports the name that a file
        // is moved away from, here the temporary one.
        if (fd_ >= 0)
            inotify_add_watch(fd_, registry::RegistryFolder::Current().c_str(), IN_MOVED_FROM);
    }
    ~UserHiveWrites()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    UserHiveWrites(const UserHiveWrites&) = delete;
    UserHiveWrites& operator=(const UserHiveWrites&) = delete;

    bool Watching() const { return fd_ >= 0; }
    // The writes since the last call.
    int Take()
    {
        // A write goes to a temporary file beside the hive, renamed over it: each rename is one write. (The
        // renames to the hive's own name would be counted as one while unread.)
        const std::string temporaryName = std::string(registry::RegistryFolder::UserHiveFile) + ".tmp";
        int writes = 0;
        alignas(inotify_event) char buffer[4096];
        // A read takes the events out of the queue, so the next call counts from zero. When
        // nothing is left, the descriptor answers -1 and the loop ends.
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // An event without a name has len 0, and its name must not be read. The prefix is
                // compared, so that a temporary name with something after ".tmp" counts too.
                if (event->len > 0 && std::string_view(event->name).starts_with(temporaryName))
                    ++writes;
                // Events differ in length: the fixed part is 16 bytes, so one with a name field of
                // 16 bytes moves the position by 32.
                at += sizeof(inotify_event) + event->len;
            }
        return writes;
    }

private:
    int fd_;
};

} // namespace

// The full list of steps is compared, so a step that is missing, added or out of order fails the
// test.
TEST_F(ShellTest, UserModeBuildsEverythingInOrder)
{
    ASSERT_TRUE(Start());
    const std::vector<std::wstring> expected = {L"Language English", L"Splash shown",      L"Central object",
                                                L"Adapters loaded",  L"Main frame",        L"Add-ins loaded",
                                                L"Default document", L"Main window shown", L"Splash closed"};
    EXPECT_EQ(application->Steps(), expected);
    ASSERT_NE(Chart(), nullptr);
    EXPECT_TRUE(Central().IsDocumentOpen());
    EXPECT_NE(Central().ChartSinkCookie(), kNotAdvised);
    EXPECT_TRUE(Frame().IsVisible());
    // The frame has a window-layer handle that automation clients see.
    LONG handle = 0;
    EXPECT_EQ(Central().get_hWnd(&handle), S_OK);
    // The interface hands the handle out as a LONG, which is widened to pointer size before it is
    // compared with the frame's own handle.
    EXPECT_EQ(reinterpret_cast<HWND>(static_cast<intptr_t>(handle)), Frame().Handle());
}

// An automation start registers the class objects and makes the central object but no window. The
// window and the default document come only with put_Visible, which a client calls here through
// the interface it got from CoCreateInstance.
TEST_F(ShellTest, AutomationModeWaitsForVisibleBeforeMakingTheWindow)
{
    CommandLine line;
    line.automation = true;
    ASSERT_TRUE(Start(line));
    EXPECT_TRUE(HasStep(application->Steps(), L"Class objects registered"));
    EXPECT_EQ(application->MainFrame(), nullptr);
    // The variable starts with the opposite of the expected answer, so a call that succeeds
    // without writing anything is noticed. The same is done for modified below.
    VARIANT_BOOL visible = VARIANT_TRUE;
    EXPECT_EQ(Central().get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_FALSE);
    // Without a document the document members answer their defaults.
    VARIANT_BOOL modified = VARIANT_TRUE;
    EXPECT_EQ(Central().get_IsModified(&modified), S_OK);
    EXPECT_EQ(modified, VARIANT_FALSE);
    // S_FALSE tells the caller that there was no document to mark, without making the call an
    // error.
    EXPECT_EQ(Central().put_IsModified(VARIANT_TRUE), S_FALSE);

    // A client of this process gets the same central object from the class object.
    CComPtr<IApplication> client;
    ASSERT_EQ(CoCreateInstance(CLSID_RuxGanttDisplayApplication, nullptr, CLSCTX_LOCAL_SERVER, uuidof<IApplication>(),
                               reinterpret_cast<void**>(&client)),
              S_OK);
    // Both sides are IApplication pointers, so equality means that the client holds the running
    // object itself and not a second one.
    EXPECT_EQ(static_cast<IApplication*>(&Central()), client.p);
    EXPECT_EQ(client->put_Visible(VARIANT_TRUE), S_OK);
    ASSERT_NE(application->MainFrame(), nullptr);
    EXPECT_TRUE(Central().IsDocumentOpen());
    client.Release();
}

TEST_F(ShellTest, RegistrationWritesAndRemovesTheProgramKeys)
{
    // Unregistering the program unregisters the modules every other test uses:
    // they are registered again however this test ends.
    struct RegisteredAgainAtTheEnd {
        ~RegisteredAgainAtTheEnd() { RegisterProgramModulesAgain(); }
    } registeredAgain;
    CommandLine line;
    line.registerServer = true;
    // Start answers false although the registration worked: a registering run does its job and
    // ends without a window.
    EXPECT_FALSE(Start(line));
    EXPECT_EQ(application->MainFrame(), nullptr);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"RuxGanttDisplay2.Application", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_RuxGanttDisplayApplication);
    // The object model's library, found by clients under its LIBID and version, in the program.
    const std::wstring library = L"TypeLib\\{20BA55E8-45F5-4788-A517-4330B1C48A60}";
    EXPECT_EQ(ClassesRootKeys::ReadText(library + L"\\1.0"), L"RuxInterfaces 1.0 Type Library");
    EXPECT_EQ(ClassesRootKeys::ReadText(library + L"\\1.0\\0\\linux"), ProgramPath());
    EXPECT_EQ(ClassesRootKeys::ReadText(L"Interface\\{3D4859E9-3F40-471F-B37E-90C1BF87D1A4}\\TypeLib"),
              L"{20BA55E8-45F5-4788-A517-4330B1C48A60}");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // The thumbnail handler beside the program is registered with it, and the
    // desktop learns of the documents' type, their thumbnailer and the program.
    EXPECT_EQ(CLSIDFromProgID(L"RuxThumbnail.RuxThumbnailHandler", &clsid), S_OK);
    const rux::common::DesktopFilePaths desktop = rux::common::UserDesktopFilePaths();
    for (const std::filesystem::path& file :
         {desktop.desktopEntry, desktop.icon, desktop.thumbnailer, desktop.mimePackage})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    std::ifstream entry(desktop.desktopEntry);
    const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
    // The searched text has a line break at both ends, so the whole Exec line has to match: the
    // quoted program path followed by %f, the field code for a single file.
    EXPECT_NE(text.find("\nExec=" + rux::common::QuoteExecArgument(rux::common::PathFromWide(ProgramPath()).string()) +
                        " %f\n"),
              std::string::npos)
        << text;

    // The removal is another run of the program with its own command line, so it gets an
    // application of its own. It answers false as well, and then the keys and the four desktop
    // files checked above have to be gone.
    GanttApplication second;
    CommandLine remove;
    remove.unregisterServer = true;
    EXPECT_FALSE(second.InitInstance(remove));
    EXPECT_NE(CLSIDFromProgID(L"RuxGanttDisplay2.Application", &clsid), S_OK);
    EXPECT_NE(CLSIDFromProgID(L"RuxThumbnail.RuxThumbnailHandler", &clsid), S_OK);
    EXPECT_FALSE(ClassesRootKeys::KeyExists(library));
    EXPECT_FALSE(ClassesRootKeys::KeyExists(L"Interface\\{3D4859E9-3F40-471F-B37E-90C1BF87D1A4}"));
    for (const std::filesystem::path& file :
         {desktop.desktopEntry, desktop.icon, desktop.thumbnailer, desktop.mimePackage})
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

// Without the Adapters key the start stops with one message and no window.
TEST_F(ShellTest, MissingAdaptersKeyEndsStartUpWithItsMessage)
{
    DeleteKeyTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters");
    EXPECT_FALSE(Start());
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{L"Faild to open register key"});
    EXPECT_EQ(application->MainFrame(), nullptr);
    // SetUp does not restore the Adapters key, so the plug-ins are registered again for the tests
    // that follow. Only non-fatal checks stand before this line, so it is reached even when one of
    // them fails.
    RegisterModule("RuxShellTestPlugins.so");
}

TEST_F(ShellTest, AnAdapterThatCannotBeMadeIsReportedOnceAndTheRestLoads)
{
    // An entry whose name belongs to no registered class is added beside the test plug-in's, so
    // one adapter fails and one is left to load.
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters\\No.Such.Adapter", 0, nullptr,
                    REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegCloseKey(key);
    ASSERT_TRUE(Start());
    // The entry is taken out again here, because SetUp clears only the Addins key of the machine's
    // hive and later tests would meet it.
    DeleteKeyTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters\\No.Such.Adapter");
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{L"Failed to load adapter"});
    ASSERT_EQ(Central().Adapters().size(), 1u);
    // The remaining adapter's log shows that it was connected and then asked for the new document,
    // untouched by the other's failure.
    EXPECT_EQ(AdapterCalls(), L"Connect\nFileNew 0\n");
}

// Four listings make three add-ins, since RuxShellTest.Addin stands in both hives and counts once.
// The two that fail stay in the list but are recorded in the user's hive with 0, while the one
// that connects keeps 1. Two failures bring up a single message.
TEST_F(ShellTest, AddinsConnectOrAreRecordedOffForTheNextStart)
{
    ListAddin(HKEY_LOCAL_MACHINE, L"RuxShellTest.Addin", 1);
    ListAddin(HKEY_LOCAL_MACHINE, L"RuxShellTest.FailingAddin", 1);
    ListAddin(HKEY_LOCAL_MACHINE, L"No.Such.Addin", 1);
    // The user's entry decides over the machine's.
    ListAddin(HKEY_CURRENT_USER, L"RuxShellTest.Addin", 1);
    ASSERT_TRUE(Start());
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{L"Failed to load addon"});
    ASSERT_EQ(Central().Addins().size(), 3u);
    EXPECT_EQ(ReadAddinLoadBehavior(L"RuxShellTest.Addin"), 1u);
    EXPECT_EQ(ReadAddinLoadBehavior(L"RuxShellTest.FailingAddin"), 0u);
    EXPECT_EQ(ReadAddinLoadBehavior(L"No.Such.Addin"), 0u);
}

// Each start writes back the user's record of every add-in listed; the records go in one write of the user's
// hive, not in a flushed file a value.
TEST_F(ShellTest, TheAddinRecordsOfAStartAreWrittenTogether)
{
    // Two add-ins of the test plug-in and six that do not exist make eight records, of which only
    // the first is expected to keep the value 1.
    std::vector<std::wstring> progIds{L"RuxShellTest.Addin", L"RuxShellTest.FailingAddin"};
    for (int index = 1; index <= 6; ++index)
        progIds.push_back(L"No.Such.Addin" + std::to_wstring(index));
    for (const std::wstring& progId : progIds)
        ListAddin(HKEY_LOCAL_MACHINE, progId, 1);
    // The watch starts after the listing, so the count covers the start alone.
    UserHiveWrites writes;
    ASSERT_TRUE(writes.Watching());

    ASSERT_TRUE(Start());

    ASSERT_EQ(Central().Addins().size(), progIds.size());
    for (const std::wstring& progId : progIds)
        EXPECT_EQ(ReadAddinLoadBehavior(progId), progId == L"RuxShellTest.Addin" ? 1u : 0u)
            << std::string(progId.begin(), progId.end());
    // One write holds the eight records; the start may write a setting or two of its own besides.
    EXPECT_LE(writes.Take(), 3);
}

// The add-in's command is followed from its menu item and status text to its effect, and then
// taken back with a single undo.
TEST_F(ShellTest, AnAddinCommandInTheTaskMenuRunsAsOneUndoStep)
{
    ListAddin(HKEY_CURRENT_USER, L"RuxShellTest.Addin", 1);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Central().Commands().size(), 1u);
    const UINT id = static_cast<UINT>(Central().Commands().front()->Id());
    EXPECT_TRUE(InRange(id, kAddinCommandFirst, kAddinCommandLast));
    // The item sits at the end of the Task menu, after one separator.
    HMENU task = GetSubMenu(Frame().Menu(), 2);
    const int count = GetMenuItemCount(task);
    EXPECT_EQ(GetMenuItemID(task, count - 1), id);
    // GetMenuItemID answers 0 for a separator, so this checks the line above the command.
    EXPECT_EQ(GetMenuItemID(task, count - 2), 0u);
    EXPECT_TRUE(Frame().Window().QueryCommand(id).enabled);
    EXPECT_EQ(Frame().Window().Commands().StatusOf(id).toStdWString(), L"Adds two tasks");

    // The history is emptied first, so that the steps counted afterwards are those of the command
    // alone.
    Chart()->ClearUndoRedo();
    const LONG before = TaskCount();
    EXPECT_TRUE(Frame().Window().ExecuteCommand(id));
    EXPECT_EQ(TaskCount(), before + 2);
    LONG steps = 0;
    Chart()->get_CountUndoActions(&steps);
    ASSERT_EQ(steps, 1);
    CComBSTR caption;
    Chart()->GetUndoActionCaption(1, &caption);
    EXPECT_EQ(std::wstring(caption), L"Add two tasks");
    // One step takes both tasks away again, which shows that the two additions were recorded as
    // one action.
    Chart()->Undo(1);
    EXPECT_EQ(TaskCount(), before);
}

TEST_F(ShellTest, ExitWithAModifiedDocumentFollowsTheAnswer)
{
    ASSERT_TRUE(Start());
    const std::filesystem::path saved = TempFile("plan.ruxt");
    struct Case {
        int answer;
        bool exits;
        bool fileWritten;
    };
    // The cancelled exit has to come first, because the exit answered with yes ends the program.
    // The second round relies on everything the first left running.
    for (const Case& c : {Case{IDCANCEL, false, false}, Case{IDYES, true, true}}) {
        SCOPED_TRACE(c.answer);
        Central().put_IsModified(VARIANT_TRUE);
        dialogs.messages.clear();
        dialogs.answers = {c.answer};
        // The new document has no file yet, so a yes leads to the file dialog, which takes this
        // path. A cancel does not get that far.
        dialogs.files = {saved.wstring()};
        Frame().SendCommand(kAppExit);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // rfind with position 0 looks only at the start of the text, so this is a test of the
        // prefix; what follows in the message is left open.
        EXPECT_EQ(dialogs.messages[0].rfind(L"Save the changes to", 0), 0u);
        EXPECT_EQ(application->MainFrame() == nullptr, c.exits);
        EXPECT_EQ(std::filesystem::exists(saved), c.fileWritten);
        if (!c.exits) {
            // Everything stays connected after a cancelled exit.
            EXPECT_EQ(Central().Adapters().size(), 1u);
            EXPECT_NE(Central().ChartSinkCookie(), kNotAdvised);
            // The cancelled round left its path in the queue, so it is removed here.
            dialogs.files.clear();
        }
    }
    EXPECT_TRUE(application->QuitPosted());
}

TEST_F(ShellTest, ExitAnsweredNoEndsWithoutSaving)
{
    ASSERT_TRUE(Start());
    Central().put_IsModified(VARIANT_TRUE);
    dialogs.answers = {IDNO};
    Frame().SendCommand(kAppExit);
    EXPECT_EQ(application->MainFrame(), nullptr);
    // The provider adds a filter entry for every file dialog, so an empty list means that none was
    // opened.
    EXPECT_TRUE(dialogs.fileFilters.empty());
}

// Quit answers S_OK even when the user cancels, so a client cannot tell from the result; the
// window that is still there and the quit that was not posted show it.
TEST_F(ShellTest, QuitAfterACancelledExitKeepsTheProgram)
{
    ASSERT_TRUE(Start());
    Central().put_IsModified(VARIANT_TRUE);
    dialogs.answers = {IDCANCEL};
    EXPECT_EQ(Central().Quit(), S_OK);
    EXPECT_NE(application->MainFrame(), nullptr);
    EXPECT_FALSE(application->QuitPosted());
}

// The handler's S_OK does not say that the window closed either. After the cancel, the frame and
// the adapter are both expected to be in place.
TEST_F(ShellTest, CloseWindowFromTheActionHandlerStillAsksToSave)
{
    ASSERT_TRUE(Start());
    Central().put_IsModified(VARIANT_TRUE);
    dialogs.answers = {IDCANCEL};
    EXPECT_EQ(Central().OnCloseWindow(), S_OK);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(application->MainFrame(), nullptr);
    EXPECT_NE(Central().CurrentAdapter(), nullptr);
}

// A close of the widget itself, not of the command, has to end the same way: the frame is gone and
// the quit is posted.
TEST_F(ShellTest, ClosingTheWindowRunsTheExitCommand)
{
    ASSERT_TRUE(Start());
    Frame().Window().close();
    EXPECT_EQ(application->MainFrame(), nullptr);
    EXPECT_TRUE(application->QuitPosted());
}

// The test adapter makes a task of each line, so the two lines give a count of 2. The opened path
// then shows up in the recent files and in the window's title.
TEST_F(ShellTest, ACommandLineDocumentIsOpenedAndAnUnreadableOneFallsBack)
{
    const std::filesystem::path plan = TempFile("start.ruxt");
    std::ofstream(plan) << "Design\nBuild\n";
    CommandLine line;
    line.fileName = plan.wstring();
    ASSERT_TRUE(Start(line));
    EXPECT_EQ(TaskCount(), 2);
    EXPECT_EQ(application->RecentFiles(), std::vector<std::wstring>{plan.wstring()});
    EXPECT_EQ(Frame().Window().windowTitle().toStdWString(), L"RuxGanttPro 2 - " + plan.wstring());
}

// The start succeeds all the same: the failure costs one message, and an empty document takes the
// place of the file. The path must not enter the recent files.
TEST_F(ShellTest, AnUnreadableCommandLineDocumentLeavesTheDefaultDocument)
{
    const std::filesystem::path broken = TempFile("broken.ruxt");
    std::ofstream(broken) << "x\n";
    CommandLine line;
    line.fileName = broken.wstring();
    ASSERT_TRUE(Start(line));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Which file, and the adapter's reason.
    EXPECT_EQ(dialogs.messages[0],
              L"Could not open \"" + broken.wstring() +
                  L"\": the file is damaged or is not a document of this kind.\nThe test document cannot be read.");
    EXPECT_TRUE(Central().IsDocumentOpen());
    // TaskCount gives 0 for an empty document and -1 when there is no task tree, so this also
    // shows that a document is there.
    EXPECT_EQ(TaskCount(), 0);
    EXPECT_TRUE(application->RecentFiles().empty());
}

// Only the parser is tested, so no program is started. The cases show that switches take a slash,
// one dash or two, that their case does not matter, that /recover takes the next argument as its
// instance, and that the first file name wins over a second.
TEST(CommandLineTest, SlashStartsASwitchOnlyWhenItNamesOne)
{
    struct Case {
        std::vector<std::wstring> arguments;
        bool registerServer, unregisterServer, automation;
        std::wstring fileName, recoverInstance;
    };
    const Case cases[] = {
        {{L"/home/ann/plan.rux3"}, false, false, false, L"/home/ann/plan.rux3", L""},
        {{L"/no/such/folder/plan.rux3"}, false, false, false, L"/no/such/folder/plan.rux3", L""},
        {{L"/RegServer"}, true, false, false, L"", L""},
        {{L"/unregserver"}, false, true, false, L"", L""},
        {{L"-Embedding", L"/tmp/a b.xml"}, false, false, true, L"/tmp/a b.xml", L""},
        {{L"/Automation"}, false, false, true, L"", L""},
        {{L"--regserver"}, true, false, false, L"", L""},
        {{L"/recover", L"{id}", L"/tmp/plan.rux3"}, false, false, false, L"/tmp/plan.rux3", L"{id}"},
        // A folder whose name is a switch's is still a path below it.
        {{L"/regserver/plan.rux3"}, false, false, false, L"/regserver/plan.rux3", L""},
        {{L"/"}, false, false, false, L"/", L""},
        {{L"relative.rux3", L"/second.rux3"}, false, false, false, L"relative.rux3", L""},
    };
    for (const Case& c : cases) {
        // The trace prints the arguments of the failing case, since all cases share the checks
        // below.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.registerServer, c.registerServer);
        EXPECT_EQ(line.unregisterServer, c.unregisterServer);
        EXPECT_EQ(line.automation, c.automation);
        EXPECT_EQ(line.fileName, c.fileName);
        EXPECT_EQ(line.recoverInstance, c.recoverInstance);
    }
}

// An absolute path starts with the same slash as a switch. The path is passed through
// ParseCommandLine here, so that parsing and opening are tested together.
TEST_F(ShellTest, AnAbsoluteCommandLinePathOpensOrSaysWhyNot)
{
    const std::filesystem::path plan = TempFile("absolute.ruxt");
    std::ofstream(plan) << "Design\nBuild\nShip\n";
    ASSERT_TRUE(plan.is_absolute());
    ASSERT_TRUE(Start(ParseCommandLine({plan.wstring()})));
    EXPECT_EQ(TaskCount(), 3);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ShellTest, ACommandLineDocumentThatCannotBeReadNamesTheFileAndTheCause)
{
    // Each case makes its document in the folder of its own start.
    struct Case {
        // A function and not a path, because TempFile depends on the folder, and every SetUp makes
        // a new one; a path worked out in the table would point to the folder of the first.
        std::function<std::filesystem::path()> make;
        std::wstring reason;
    };
    const Case cases[] = {
        {[this] { return TempFile("missing.ruxt"); }, L"the file does not exist."},
        {[this] { return TempFile("no folder") / "plan.ruxt"; }, L"the file does not exist."},
        {[this] {
             // The name ends in .ruxt, the extension of the test documents, so the refusal has to
             // come from what the entry is and not from its name.
             std::filesystem::create_directory(TempFile("folder.ruxt"));
             return TempFile("folder.ruxt");
         },
         L"it is a folder or a device, not a document."},
        // A pipe is never read: reading it would wait for a writer for ever.
        {[this] {
             ::mkfifo(TempFile("pipe.ruxt").c_str(), 0600);
             return TempFile("pipe.ruxt");
         },
         L"it is a folder or a device, not a document."},
        {[this] {
             // The file exists and can be read, so only its kind is left as the cause.
             std::ofstream(TempFile("notes.txt")) << "x\n";
             return TempFile("notes.txt");
         },
         L"this kind of file cannot be opened."},
    };
    for (const Case& c : cases) {
        // Each case needs a program of its own. The first TearDown ends the one that the fixture
        // prepared, and the last SetUp is matched by the fixture's own TearDown, so the calls stay
        // in pairs.
        TearDown();
        SetUp();
        const std::filesystem::path path = c.make();
        SCOPED_TRACE(path.string());
        // The scripted dialogs belong to the fixture object and outlive TearDown and SetUp, so
        // messages of the previous case would still be listed.
        dialogs.messages.clear();
        ASSERT_TRUE(Start(ParseCommandLine({path.wstring()})));
        // The whole list is compared, so a second message for the same file would fail the case.
        EXPECT_EQ(dialogs.messages,
                  std::vector<std::wstring>{L"Could not open \"" + path.wstring() + L"\": " + c.reason});
        // The default document follows.
        EXPECT_TRUE(Central().IsDocumentOpen());
        EXPECT_EQ(TaskCount(), 0);
        EXPECT_TRUE(application->RecentFiles().empty());
    }
}

// Only the strong connection keeps the instance alive. Releasing the weak one answers 0 and
// changes nothing, while releasing the last strong one, with TRUE for closing on the last release,
// posts the quit.
TEST_F(ShellTest, AnAutomationInstanceEndsWhenItsLastClientGoesUnlessTheUserTookOver)
{
    CommandLine line;
    line.automation = true;
    ASSERT_TRUE(Start(line));
    Central().AddConnection(EXTCONN_STRONG, 0);
    Central().AddConnection(EXTCONN_WEAK, 0);
    EXPECT_EQ(Central().ReleaseConnection(EXTCONN_WEAK, 0, TRUE), 0u);
    EXPECT_FALSE(application->QuitPosted());
    EXPECT_EQ(Central().ReleaseConnection(EXTCONN_STRONG, 0, TRUE), 0u);
    EXPECT_TRUE(application->QuitPosted());
}

// The same connection is released here, but the program was made visible in between, so it now
// belongs to the user and no quit is posted.
TEST_F(ShellTest, AnAutomationInstanceShownToTheUserOutlivesItsClients)
{
    CommandLine line;
    line.automation = true;
    ASSERT_TRUE(Start(line));
    Central().AddConnection(EXTCONN_STRONG, 0);
    EXPECT_EQ(Central().put_Visible(VARIANT_TRUE), S_OK);
    Central().ReleaseConnection(EXTCONN_STRONG, 0, TRUE);
    EXPECT_FALSE(application->QuitPosted());
}

// A hidden automation instance has nobody to answer the save question: an
// open over unsaved changes fails at once with the reason instead of waiting
// on a question no one sees, and the changes stay. Shown, it asks as ever.
TEST_F(ShellTest, AHiddenAutomationInstanceAsksNothingAndKeepsTheChanges)
{
    CommandLine line;
    line.automation = true;
    ASSERT_TRUE(Start(line));
    // Showing the instance makes its window and default document, and hiding it again leaves the
    // document open. Without one, put_IsModified would answer S_FALSE and there would be no
    // changes to protect.
    ASSERT_EQ(Central().put_Visible(VARIANT_TRUE), S_OK);
    ASSERT_EQ(Central().put_Visible(VARIANT_FALSE), S_OK);
    ASSERT_EQ(Central().put_IsModified(VARIANT_TRUE), S_OK);
    const std::filesystem::path other = TempFile("other.ruxt");
    std::ofstream(other) << "Elsewhere\n";
    dialogs.messages.clear();
    // Clears the thread's error object, so that the one read below can only come from the call to
    // Open.
    SetErrorInfo(0, nullptr);

    // E_ABORT with a description is the answer when nobody can be asked, and kCancelled below is
    // the answer when a user said no, so a client can tell the two apart.
    EXPECT_EQ(Central().Open(CComBSTR(other.wstring().c_str())), E_ABORT);
    EXPECT_TRUE(dialogs.messages.empty());
    CComPtr<IErrorInfo> error;
    CComBSTR description;
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
    error->GetDescription(&description);
    EXPECT_NE(std::wstring(description).find(L"nobody can be asked"), std::wstring::npos);
    VARIANT_BOOL modified = VARIANT_FALSE;
    Central().get_IsModified(&modified);
    EXPECT_EQ(modified, VARIANT_TRUE);
    // The other file's only task is not in the document, so nothing was loaded before the call
    // gave up.
    EXPECT_FALSE(TaskNamed(L"Elsewhere"));

    // Shown, the user is asked (the scripted answer: cancel, so nothing changes).
    ASSERT_EQ(Central().put_Visible(VARIANT_TRUE), S_OK);
    dialogs.answers = {IDCANCEL};
    EXPECT_EQ(Central().Open(CComBSTR(other.wstring().c_str())), kCancelled);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Connecting to a host turns the program's own New command off, and disconnecting turns it on
// again; the document stays open through both.
TEST_F(ShellTest, ConnectAndDisconnectSwitchTheStandaloneCommands)
{
    ASSERT_TRUE(Start());
    CComVariant none;
    // No adapter supports the host: the call succeeds, the existing frame keeps its menus.
    EXPECT_EQ(Central().Connect(nullptr, CComBSTR(L"Some.Host"), 0, none), S_OK);
    // The state changes although no adapter took the host, so IsStandalone follows the call to
    // Connect and not the menus.
    EXPECT_FALSE(Central().IsStandalone());
    EXPECT_FALSE(Frame().IsHostMenu());
    EXPECT_FALSE(Frame().Window().QueryCommand(kFileNew).enabled);
    EXPECT_EQ(Central().Disconnect(), S_OK);
    EXPECT_TRUE(Central().IsStandalone());
    EXPECT_TRUE(Frame().Window().QueryCommand(kFileNew).enabled);
    EXPECT_TRUE(Central().IsDocumentOpen());
}

} // namespace rux::shell::testing
