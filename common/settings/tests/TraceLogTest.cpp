// The trace log: its switch, its entry format, and whole entries from
// concurrent processes. The switch is read once per process, so each case runs
// in a child process of its own.

#include "common/settings/TraceLog.h"
#include "common/settings/LogScope.h"
#include "common/settings/SettingsStore.h"

#include "platform/win/services/NamedMutex.h"

#include "common/settings/tests/CommonTestSupport.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace rux::common::tests {
namespace {

using TraceLogTest = FreshFoldersTest;
using namespace std::chrono_literals;

const wchar_t* const Key = SettingsStore::SettingsKey;

// Stores the switch in the machine's hive, the one that counts. Call it before the process under
// test first asks for the switch, since later changes are not seen there.
void SwitchOn()
{
    PutValue(HKEY_LOCAL_MACHINE, Key, L"LogEnabled", REG_DWORD, DwordBytes(1));
}

// Splits the log at each time and thread prefix and not at line breaks, so a message that contains
// a line break stays one entry. Each piece keeps its prefix; anything before the first prefix is
// dropped.
std::vector<std::string> Entries(const std::string& text)
{
    // Every entry starts with a line break, so the text starts with an empty line.
    std::vector<std::string> entries;
    static const std::regex prefix("\n\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d - th\\(0x[0-9a-f]+\\) \\|");
    std::sregex_iterator match(text.begin(), text.end(), prefix), end;
    // npos means that no prefix has been met yet. An entry is stored only when the next prefix
    // shows where it ends.
    std::size_t previous = std::string::npos;
    for (; match != end; ++match) {
        if (previous != std::string::npos)
            entries.push_back(text.substr(previous, std::size_t(match->position()) - previous));
        previous = std::size_t(match->position());
    }
    // The last entry has no prefix after it and runs to the end of the text.
    if (previous != std::string::npos)
        entries.push_back(text.substr(previous));
    return entries;
}

struct SwitchCase {
    const char* what;
    std::function<void()> arrange;
    bool on;
};

// Each row checks the switch, a line and a scope together. When the log is off, writing a line
// still returns 0, and neither the line nor the scope may create the file.
TEST_F(TraceLogTest, OnlyAMachineDwordOfOneSwitchesTheLogOn)
{
    const SwitchCase cases[] = {
        {"absent", [] {}, false},
        {"DWORD 0", [] { PutValue(HKEY_LOCAL_MACHINE, Key, L"LogEnabled", REG_DWORD, DwordBytes(0)); }, false},
        {"DWORD 1", SwitchOn, true},
        {"DWORD 2", [] { PutValue(HKEY_LOCAL_MACHINE, Key, L"LogEnabled", REG_DWORD, DwordBytes(2)); }, false},
        {"text \"1\"", [] { PutValue(HKEY_LOCAL_MACHINE, Key, L"LogEnabled", REG_SZ, TextBytes(L"1")); }, false},
        {"4-byte binary 1", [] { PutValue(HKEY_LOCAL_MACHINE, Key, L"LogEnabled", REG_BINARY, DwordBytes(1)); }, false},
        {"user hive only", [] { PutValue(HKEY_CURRENT_USER, Key, L"LogEnabled", REG_DWORD, DwordBytes(1)); }, false},
        {"user 1 over machine 0",
         [] {
             PutValue(HKEY_CURRENT_USER, Key, L"LogEnabled", REG_DWORD, DwordBytes(1));
             PutValue(HKEY_LOCAL_MACHINE, Key, L"LogEnabled", REG_DWORD, DwordBytes(0));
         },
         false},
        {"machine 1 under a user settings key",
         [] {
             // Unlike ordinary settings, the switch is not hidden by a user key: the user's 0 is
             // ignored and the machine's 1 counts.
             SwitchOn();
             PutValue(HKEY_CURRENT_USER, Key, L"LogEnabled", REG_DWORD, DwordBytes(0));
         },
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        row.arrange();
        // The exit code carries the answer: 0 for off, 1 for on, and 2, which no row expects, when
        // writing a line failed.
        const int enabled = RunInChild([] {
            const BOOL on = IsLogEnabled();
            if (WriteLogLine(L"line %d", 1) != 0)
                return 2;
            LogScope scope(L"Scope");
            return on ? 1 : 0;
        });
        EXPECT_EQ(enabled, row.on ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(TraceLogPath()), row.on);
    }
}

// The first question fixes the answer for the life of the process. The value is set to 0 in
// between, yet the line is still written, which the single entry in the file confirms.
TEST_F(TraceLogTest, TheSwitchIsReadOncePerProcess)
{
    SwitchOn();
    EXPECT_EQ(RunInChild([] {
                  const BOOL before = IsLogEnabled();
                  PutValue(HKEY_LOCAL_MACHINE, Key, L"LogEnabled", REG_DWORD, DwordBytes(0));
                  return before && IsLogEnabled() && WriteLogLine(L"still on") == 0 ? 0 : 1;
              }),
              0);
    EXPECT_EQ(Entries(ReadWholeFile(TraceLogPath())).size(), 1u);
    EXPECT_EQ(RunInChild([] { return IsLogEnabled() ? 1 : 0; }), 0) << "a new process reads the new value";
}

// Local time to the minute, in the same 14-character form that starts a log entry. Seconds are
// left out because they would rarely agree with the entry's.
std::string TimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d-%m-%y %H:%M", &local);
    return text;
}

TEST_F(TraceLogTest, EntriesHaveTheTimeThreadAndMessage)
{
    SwitchOn();
    const std::string before = TimeNow();
    // The child's thread id is needed to check the prefix, and a pipe brings it back because the
    // exit code already reports success.
    int pipeToParent[2];
    ASSERT_EQ(::pipe(pipeToParent), 0);
    EXPECT_EQ(RunInChild([&] {
                  {
                      // The inner block ends this scope before the next one starts, so its "End"
                      // entry comes after the two lines and before the next "Begin".
                      LogScope scope(L"RuxGanttChart::Load");
                      WriteLogLine(L"Opened %s (%d tasks)", L"Pl\u00e4ne.rux3", 12);
                      WriteLogLine(L"first line\nsecond line");
                  }
                  // A null name is logged as an empty one. This scope ends when the lambda
                  // returns, which gives the sixth entry.
                  LogScope off(nullptr);
                  const pid_t thread = ::gettid();
                  return ::write(pipeToParent[1], &thread, sizeof thread) == sizeof thread ? 0 : 1;
              }),
              0);
    pid_t thread = 0;
    ASSERT_EQ(::read(pipeToParent[0], &thread, sizeof thread), ssize_t(sizeof thread));
    ::close(pipeToParent[0]);
    ::close(pipeToParent[1]);
    const std::string after = TimeNow();

    const std::string text = ReadWholeFile(TraceLogPath());
    const std::vector<std::string> entries = Entries(text);
    ASSERT_EQ(entries.size(), 6u) << text;
    char threadText[32];
    // The id is printed in hexadecimal, so a thread id of 255 appears as "th(0xff)".
    std::snprintf(threadText, sizeof threadText, " - th(0x%x) |", unsigned(thread));
    const std::string messages[] = {"Begin - RuxGanttChart::Load",
                                    "Opened Pl\xc3\xa4ne.rux3 (12 tasks)",
                                    "first line\nsecond line",
                                    "End - RuxGanttChart::Load",
                                    "Begin - ",
                                    "End - "};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i]);
        EXPECT_EQ(entries[i].substr(0, 1), "\n");
        // Position 0 is the line break, 1 to 14 are the date and minute, and 15 to 17 are the
        // colon and seconds, so the thread part starts at 18. The minute may change during the
        // test, so the one before and the one after are both accepted.
        const std::string minute = entries[i].substr(1, 14);
        EXPECT_TRUE(minute == before || minute == after) << minute;
        EXPECT_EQ(entries[i].substr(18, std::strlen(threadText)), threadText);
        EXPECT_EQ(entries[i].substr(18 + std::strlen(threadText)), messages[i]);
    }
}

// True once the process is seen blocked on a file lock (the kernel's list of
// locks marks waiters with "->"); false when it ends first or never waits.
bool WaitsForAFileLock(pid_t process)
{
    // The limit only keeps a hanging test from running forever; normally one of the returns in the
    // loop comes first.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
            std::istringstream fields(line);
            std::string number, arrow, kind, advisory, access;
            pid_t holder = 0;
            // A waiter's line has the arrow as its second field and the process id as its sixth.
            // In a holder's line the lock kind stands second, so the arrow test rejects it even if
            // a number is read.
            if (fields >> number >> arrow >> kind >> advisory >> access >> holder && arrow == "->" && holder == process)
                return true;
        }
        // Checks without blocking whether the process has ended. If so, this call also reaps it,
        // and the caller must not wait for it again.
        int status = 0;
        if (::waitpid(process, &status, WNOHANG) == process)
            return false;
        std::this_thread::yield();
    }
    return false;
}

TEST_F(TraceLogTest, WritersWaitForTheLogMutex)
{
    SwitchOn();
    // The parent takes the mutex under the log's own name before forking, so the child's write
    // runs into a lock that is already held.
    NamedMutex held(LogMutexName);
    ASSERT_TRUE(held.Lock());
    // Flushed before the fork, so that the child does not start with a copy of the parent's
    // buffered output.
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    if (writer == 0)
        ::_exit(WriteLogLine(L"after the release"));
    // This comes before the file check: a missing file proves something only once the child is
    // known to be waiting and not merely slow to start.
    ASSERT_TRUE(WaitsForAFileLock(writer)) << "the writer went on while another holder had the mutex";
    EXPECT_FALSE(std::filesystem::exists(TraceLogPath())) << "written while another holder had the mutex";
    // Must come before the blocking wait below, or parent and child would wait for each other.
    held.Unlock();
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Entries(ReadWholeFile(TraceLogPath())).size(), 1u);
}

TEST_F(TraceLogTest, ConcurrentProcessesWriteWholeSeparateEntries)
{
    SwitchOn();
    constexpr int processes = 4;
    constexpr int linesEach = 150;
    std::vector<pid_t> writers;
    std::fflush(nullptr);
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Each writer repeats its own letter, so writer 2 sends "2:" and 300 times 'c'. Text
            // from another writer inside an entry then shows up in the comparison.
            const std::wstring filler(300, wchar_t(L'a' + p));
            for (int i = 0; i < linesEach; ++i)
                if (WriteLogLine(L"%d:%s", p, filler.c_str()) != 0)
                    ::_exit(1);
            ::_exit(0);
        }
        writers.push_back(child);
    }
    for (const pid_t child : writers) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = ReadWholeFile(TraceLogPath());
    const std::vector<std::string> entries = Entries(text);
    // 4 processes with 150 lines each give 600 entries; a lost or merged one changes the count.
    ASSERT_EQ(entries.size(), std::size_t(processes * linesEach));
    std::vector<int> perProcess(processes, 0);
    for (const auto& entry : entries) {
        const std::size_t bar = entry.find('|');
        ASSERT_NE(bar, std::string::npos);
        // The message follows the bar directly, so this is the writer's digit, and the text from
        // bar + 2 starts at the colon.
        const int p = entry[bar + 1] - '0';
        ASSERT_TRUE(p >= 0 && p < processes) << entry;
        EXPECT_EQ(entry.substr(bar + 2), ":" + std::string(300, char('a' + p))) << "an entry was broken up";
        ++perProcess[std::size_t(p)];
    }
    // The total alone would not show one writer's lines missing and another's doubled.
    EXPECT_EQ(perProcess, std::vector<int>(processes, linesEach));
}

TEST_F(TraceLogTest, AnUnopenableFileIsReportedOnStandardOutput)
{
    SwitchOn();
    // A file where the log's folder should be makes the open fail.
    std::filesystem::create_directories(folder_ + "/state");
    std::ofstream(folder_ + "/state/Kestrelway") << "not a folder";
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    // Standard output is redirected inside the child only, so the test's own output stays where it
    // was.
    const int result = RunInChild([&] {
        ::dup2(output[1], STDOUT_FILENO);
        return WriteLogLine(L"lost");
    });
    ::close(output[1]);
    char text[64] = {};
    // The parent's write end is closed by now. Otherwise a child that printed nothing would leave
    // this read waiting instead of returning 0.
    const ssize_t read = ::read(output[0], text, sizeof text - 1);
    ::close(output[0]);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::string(text, std::size_t(read > 0 ? read : 0)), "create log file error\n");
}

} // namespace
} // namespace rux::common::tests
