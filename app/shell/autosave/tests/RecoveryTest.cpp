// Recovery at start-up: the copies of instances that no longer run are
// offered; a copy chosen for opening opens here as a new document when this
// instance has none of its own, else in a new instance; a copy and its key go
// only once it opened or the user discarded it. The crash tests kill real
// instances (child processes) and recover what they left.

#include "app/shell/autosave/tests/AutoSaveTesting.h"

#include "app/shell/autosave/AutoSaveDialog.h"
#include "app/shell/autosave/AutoSaveRecovery.h"
#include "app/shell/host/RegistryKeys.h"

#include "platform/shell/ShellLauncher.h"
#include "platform/zip/ZipWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rux::shell::testing {

namespace {

namespace fs = std::filesystem;

bool HasStep(const std::vector<std::wstring>& steps, const std::wstring& step)
{
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// Records the programs recovery starts instead of starting them.
class RecordingLauncher : public IShellLauncher {
public:
    std::vector<QStringList> started;
    bool OpenWithDesktop(const QUrl&) override { return false; }
    void ReportNoOpener(QWidget*, const QString&) override {}
    bool ConfirmRun(QWidget*, const QString&, const QStringList&) override { return true; }
    bool StartProgram(const QString&, const QStringList& arguments, const QString&) override
    {
        started.push_back(arguments);
        return true;
    }
};

class RecoveryTest : public AutoSaveTest {
protected:
    void TearDown() override
    {
        AutoSaveTest::TearDown();
        AutoSaveDialog::SetAnswerForTesting(nullptr);
    }

    // A copy and key as an instance that crashed leaves them.
    std::wstring DeadCopy(const std::wstring& name, bool readable = true)
    {
        const std::wstring id = NewInstanceId();
        WriteKey(id, name);
        if (readable)
            fs::copy_file(SampleDocument(), CopyOf(id));
        else
            std::ofstream(CopyOf(id)) << "not a document";
        return id;
    }

    // Answers the dialog with the choices, noting what it offered.
    void Answer(std::vector<bool> choices)
    {
        AutoSaveDialog::SetAnswerForTesting([this, choices](const std::vector<RecoveryEntry>& entries) {
            offered = entries;
            for (const RecoveryEntry& entry : entries)
                keptUntilConfirmed = keptUntilConfirmed && KeyExists(entry.instanceId) &&
                                     fs::exists(CopyOf(entry.instanceId));
            return choices;
        });
    }

    std::vector<RecoveryEntry> offered;
    bool keptUntilConfirmed = true;
    RecordingLauncher launcher;
    ScopedShellLauncher scopedLauncher{launcher};
};

} // namespace

TEST_F(RecoveryTest, OnlyCopiesOfInstancesThatNoLongerRunAreOffered)
{
    const std::wstring dead = DeadCopy(L"Dead plan");
    const std::wstring live = NewInstanceId();
    NamedMutex liveLock(live, true);
    WriteKey(live, L"Live plan");
    fs::copy_file(SampleDocument(), CopyOf(live));
    const std::wstring nameless = NewInstanceId();
    WriteKey(nameless, std::nullopt);
    fs::copy_file(SampleDocument(), CopyOf(nameless));
    WriteKey(L"..", L"Not an instance");

    Answer({false});
    ASSERT_TRUE(Start());
    EXPECT_EQ(offered, (std::vector<RecoveryEntry>{{L"Dead plan", dead}}));
    EXPECT_TRUE(keptUntilConfirmed) << "nothing is removed before the user confirmed";
    EXPECT_TRUE(HasStep(application->Steps(), L"Recovery"));

    // Discarded: the dead copy is gone; the others are not this start's to touch.
    EXPECT_FALSE(KeyExists(dead));
    EXPECT_FALSE(fs::exists(CopyOf(dead)));
    EXPECT_EQ(RecordedName(live), L"Live plan");
    EXPECT_TRUE(fs::exists(CopyOf(live)));
    EXPECT_TRUE(KeyExists(nameless));
    EXPECT_TRUE(fs::exists(CopyOf(nameless)));
    EXPECT_TRUE(KeyExists(L".."));
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(RecoveryTest, WithoutCopiesOfDeadInstancesNoDialogRuns)
{
    const std::wstring live = NewInstanceId();
    NamedMutex liveLock(live, true);
    WriteKey(live, L"Live plan");
    Answer({});
    ASSERT_TRUE(Start());
    EXPECT_FALSE(HasStep(application->Steps(), L"Recovery"));
    EXPECT_TRUE(offered.empty());
}

TEST_F(RecoveryTest, AChosenCopyOpensHereAsANewChangedDocument)
{
    const std::wstring dead = DeadCopy(L"Office move");
    Answer({true});
    ASSERT_TRUE(Start());
    EXPECT_TRUE(keptUntilConfirmed);
    EXPECT_GT(TaskCount(), 1);
    VARIANT_BOOL modified = VARIANT_FALSE;
    Central().get_IsModified(&modified);
    EXPECT_EQ(modified, VARIANT_TRUE);
    EXPECT_FALSE(KeyExists(dead));
    EXPECT_FALSE(fs::exists(CopyOf(dead)));
    // The document is covered at once by this instance's own copy.
    EXPECT_EQ(RecordedName(Service().InstanceId()), L"Recovered document");
    EXPECT_TRUE(fs::exists(OwnCopy()));
}

TEST_F(RecoveryTest, ARecoveredDocumentsFirstSaveOffersTheOriginalNameAndFolder)
{
    const fs::path original = TempFile("Plans") / "Office move.rux3";
    fs::create_directories(original.parent_path());
    fs::copy_file(SampleDocument(), original);
    DeadCopy(original.wstring());
    Answer({true});
    ASSERT_TRUE(Start());
    ASSERT_GT(TaskCount(), 1);
    // A second crash still knows where the document came from.
    EXPECT_EQ(RecordedName(Service().InstanceId()), original.wstring());

    // Save runs Save As, which proposes the original, without its extension, as a package.
    dialogs.files.clear();
    EXPECT_EQ(Central().OnFileSave(), S_FALSE);
    ASSERT_EQ(dialogs.proposedNames.size(), 1u);
    EXPECT_EQ(dialogs.proposedNames[0], (original.parent_path() / "Office move").wstring());
    EXPECT_EQ(dialogs.proposedTypes[0], 1);

    // Taking the proposal asks before the original is replaced.
    dialogs.files = {dialogs.proposedNames[0]};
    dialogs.answers = {IDYES};
    EXPECT_EQ(Central().OnFileSave(), S_OK);
    EXPECT_EQ(dialogs.messages.back(),
              L"This file already exists. Do you want to replace it?\n\n" + original.wstring());
}

// A copy that exists but cannot be read, and the user's answer to the offer to discard it.
struct UnreadableCopy {
    const char* name;
    bool package; // a zip whose document part holds no project, else bytes of no package
    int answer;
};

class UnreadableCopyTest : public RecoveryTest, public ::testing::WithParamInterface<UnreadableCopy> {};

TEST_P(UnreadableCopyTest, IsReportedAndDiscardedWhenTheUserAgrees)
{
    const UnreadableCopy& c = GetParam();
    const std::wstring damaged = DeadCopy(L"Damaged plan", false);
    if (c.package) {
        // A document part without a project reads as nothing: it is as damaged as bytes of no package.
        rux::zip::ZipWriter zip;
        const std::string part = "<?xml version=\"1.0\"?><plan/>";
        ASSERT_TRUE(zip.Create(CopyOf(damaged)));
        ASSERT_TRUE(
            zip.AddEntry("Document.xml", std::span(reinterpret_cast<const std::uint8_t*>(part.data()), part.size())));
        ASSERT_TRUE(zip.Commit());
    }
    const std::wstring missing = NewInstanceId();
    WriteKey(missing, L"Missing");
    Answer({true, true});
    dialogs.answers = {c.answer};
    ASSERT_TRUE(Start());
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(launcher.started.empty()) << "after a failed open the next copy is tried here again";
    ASSERT_EQ(dialogs.messages.size(), 1u) << "only the copy that exists but cannot be read is reported";
    const std::wstring expected =
        L"The automatically saved copy of \"Damaged plan\" could not be read:\nCould not open \"" +
        CopyOf(damaged).wstring() + L"\": ";
    EXPECT_EQ(dialogs.messages[0].rfind(expected, 0), 0u) << QString::fromStdWString(dialogs.messages[0]).toStdString();
    EXPECT_NE(Central().Files().DocumentName(), L"Recovered document") << "no empty document in the copy's place";
    EXPECT_FALSE(KeyExists(missing)) << "a key without a copy has nothing left to offer";
    const bool kept = c.answer == IDNO;
    EXPECT_EQ(KeyExists(damaged), kept);
    EXPECT_EQ(fs::exists(CopyOf(damaged)), kept);
    EXPECT_EQ(AutoSaveRecovery(Service()).Entries().size(), kept ? 1u : 0u) << "kept: offered at the next start";
}

INSTANTIATE_TEST_SUITE_P(Copies, UnreadableCopyTest,
                         ::testing::Values(UnreadableCopy{"NoPackageKept", false, IDNO},
                                           UnreadableCopy{"NoPackageDiscarded", false, IDYES},
                                           UnreadableCopy{"NoProjectDiscarded", true, IDYES}),
                         [](const auto& info) { return info.param.name; });

// Whether the start named a document on the command line.
class FurtherCopiesTest : public RecoveryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FurtherCopiesTest, FurtherCopiesOpenInNewInstances)
{
    const bool commandLineDocument = GetParam();
    const fs::path own = TempFile("Own.rux3");
    fs::copy_file(SampleDocument(), own);
    for (const wchar_t* name : {L"One", L"Two", L"Three"})
        DeadCopy(name);
    Answer({true, true, true});
    CommandLine line;
    if (commandLineDocument)
        line.fileName = own.wstring();
    ASSERT_TRUE(Start(line));
    ASSERT_EQ(offered.size(), 3u);
    std::vector<QStringList> expected;
    for (std::size_t index = commandLineDocument ? 0 : 1; index < offered.size(); ++index)
        expected.push_back({QStringLiteral("--recover"), QString::fromStdWString(offered[index].instanceId)});
    EXPECT_EQ(launcher.started, expected);
    // The new instances remove their copies once they opened them.
    for (const QStringList& arguments : expected)
        EXPECT_TRUE(fs::exists(CopyOf(arguments[1].toStdWString())));
    EXPECT_EQ(fs::exists(CopyOf(offered[0].instanceId)), commandLineDocument);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, FurtherCopiesTest, ::testing::Bool());

TEST_F(RecoveryTest, TheRecoverSwitchOpensTheCopyOfADeadInstanceOnly)
{
    EXPECT_EQ(ParseCommandLine({L"--recover", L"{id}", L"plan.rux3"}).recoverInstance, L"{id}");
    EXPECT_EQ(ParseCommandLine({L"--recover", L"{id}", L"plan.rux3"}).fileName, L"plan.rux3");
    EXPECT_EQ(ParseCommandLine({L"--recover"}).recoverInstance, L"");

    const std::wstring live = NewInstanceId();
    NamedMutex liveLock(live, true);
    WriteKey(live, L"Live plan");
    fs::copy_file(SampleDocument(), CopyOf(live));
    const std::wstring dead = DeadCopy(L"Office move");
    Answer({});
    CommandLine line;
    line.recoverInstance = dead;
    ASSERT_TRUE(Start(line));
    EXPECT_TRUE(offered.empty()) << "the instance that started this one offered the copies";
    EXPECT_GT(TaskCount(), 1);
    EXPECT_FALSE(KeyExists(dead));
    EXPECT_FALSE(fs::exists(CopyOf(dead)));

    EXPECT_FALSE(AutoSaveRecovery::OpenCopy(Central(), Service(), live));
    EXPECT_TRUE(fs::exists(CopyOf(live)));
    EXPECT_TRUE(KeyExists(live));
}

// ---- crashes of real instances

namespace {

// A program instance started as a child, its input and output through pipes.
class CrashChild {
public:
    explicit CrashChild(const std::string& taskName)
    {
        int input[2], output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const std::string program = std::string(std::getenv("RUX_BINARY_DIR")) + "/autosave_crash_child";
        char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(taskName.c_str()), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        input_ = input[1];
        output_ = fdopen(output[0], "r");
    }
    ~CrashChild()
    {
        CloseInput();
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_)
            std::fclose(output_);
    }
    CrashChild(const CrashChild&) = delete;
    CrashChild& operator=(const CrashChild&) = delete;

    // The next line the child reports, without its line end; empty when it ended.
    std::string NextLine()
    {
        char line[256];
        if (!output_ || std::fgets(line, sizeof line, output_) == nullptr)
            return {};
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    // The id of the instance once it reported its copy written; empty otherwise.
    std::wstring WaitForCopy()
    {
        const std::string line = NextLine();
        return line.rfind("saved ", 0) == 0 ? QString::fromStdString(line.substr(6)).toStdWString() : std::wstring();
    }
    void Kill()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Closing the input makes the child exit as a user's exit does.
    void CloseInput()
    {
        if (input_ >= 0)
            close(input_);
        input_ = -1;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    FILE* output_ = nullptr;
};

} // namespace

TEST_F(RecoveryTest, AKilledInstancesEditsAreRecoveredByTheNextStart)
{
    CrashChild child("Edited before the crash");
    const std::wstring id = child.WaitForCopy();
    ASSERT_TRUE(AutoSaveService::IsInstanceId(id));
    EXPECT_TRUE(AutoSaveService::IsInstanceAlive(id));
    child.Kill();
    EXPECT_FALSE(AutoSaveService::IsInstanceAlive(id));

    Answer({true});
    ASSERT_TRUE(Start());
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].instanceId, id);
    EXPECT_TRUE(keptUntilConfirmed);
    EXPECT_TRUE(HasTask(L"Edited before the crash"));
    EXPECT_FALSE(fs::exists(CopyOf(id)));
    EXPECT_FALSE(KeyExists(id));
}

TEST_F(RecoveryTest, TwoRunningInstancesNeverTouchEachOthersCopies)
{
    CrashChild first("First instance");
    CrashChild second("Second instance");
    const std::wstring firstId = first.WaitForCopy();
    const std::wstring secondId = second.WaitForCopy();
    ASSERT_FALSE(firstId.empty());
    ASSERT_FALSE(secondId.empty());
    ASSERT_NE(firstId, secondId);
    EXPECT_NE(CopyOf(firstId), CopyOf(secondId));
    first.Kill();

    Answer({false});
    ASSERT_TRUE(Start());
    ASSERT_EQ(offered.size(), 1u) << "the running instance's copy is not offered";
    EXPECT_EQ(offered[0].instanceId, firstId);
    EXPECT_FALSE(fs::exists(CopyOf(firstId)));
    EXPECT_TRUE(fs::exists(CopyOf(secondId)));
    EXPECT_TRUE(KeyExists(secondId));

    // The second instance ends as a user ends it: its copy goes with it.
    second.CloseInput();
    EXPECT_EQ(second.NextLine(), "exited");
    EXPECT_FALSE(fs::exists(CopyOf(secondId)));
    EXPECT_FALSE(KeyExists(secondId));
}

} // namespace rux::shell::testing
