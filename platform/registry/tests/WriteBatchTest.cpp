// Write batches: a group of changes reaches the hive files once, whole, when
// the batch ends; other processes see all of it or none; a failure inside or at
// the end loses nothing that was written before.

#include "platform/registry/tests/RegistryTestSupport.h"

#include "platform/registry/RegistryTesting.h"
#include "platform/registry/RegistryWriteBatch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <thread>

namespace rux::registry::tests {
namespace {

using WriteBatchTest = RegistryTest;

constexpr const wchar_t* kKey = L"Software\\Batch";

// Matches anywhere in the text. Callers include the quotes and the line break, so that a name or
// number cannot match as part of a longer one.
bool FileHas(const std::string& text, const std::string& line)
{
    return text.find(line) != std::string::npos;
}

// A process started before the test's batch, as any other program would be
// (a process forked inside the batch would share its state). It runs the step
// each time it is asked and answers with the step's result.
class OtherProcess {
public:
    // Forks, and only the parent returns from here. The child stays in the loop, answering one
    // byte for each request, and leaves through _exit so that it never runs the rest of the test.
    explicit OtherProcess(const std::function<bool()>& step)
    {
        EXPECT_EQ(::pipe(ask_), 0);
        EXPECT_EQ(::pipe(answer_), 0);
        std::fflush(nullptr);
        child_ = ::fork();
        if (child_ != 0)
            return;
        char request = 0;
        // The read blocks until the parent asks. The child also holds a copy of the writing end,
        // so the parent closing its own would not end the loop; the quit byte does.
        while (::read(ask_[0], &request, 1) == 1 && request == '?') {
            const char reply = step() ? '1' : '0';
            if (::write(answer_[1], &reply, 1) != 1)
                break;
        }
        ::_exit(0);
    }
    // Sends the quit byte and waits for the child, so that no process is left behind when the
    // test's folder is removed.
    ~OtherProcess()
    {
        const char quit = 'q';
        EXPECT_EQ(::write(ask_[1], &quit, 1), 1);
        int status = 0;
        ::waitpid(child_, &status, 0);
        for (int fd : {ask_[0], ask_[1], answer_[0], answer_[1]})
            ::close(fd);
    }
    // Sends the request and returns at once, so the parent can go on while the step is still
    // blocked in the child. Each Ask must be matched by one Answer, or a later answer would belong
    // to an earlier request.
    void Ask()
    {
        const char request = '?';
        EXPECT_EQ(::write(ask_[1], &request, 1), 1);
    }
    // Blocks until the child has finished its step.
    bool Answer()
    {
        char reply = 0;
        EXPECT_EQ(::read(answer_[0], &reply, 1), 1);
        return reply == '1';
    }
    bool Run()
    {
        Ask();
        return Answer();
    }

private:
    // In both pipes index 0 is the reading end and index 1 the writing end. The parent writes to
    // ask_ and reads from answer_; the child does the opposite.
    int ask_[2] = {-1, -1};
    int answer_[2] = {-1, -1};
    pid_t child_ = -1;
};

bool SeesBatchedName()
{
    HKEY key = nullptr;
    // The value is queried only if the key could be opened. A missing key and a different text
    // both count as not seen.
    const bool found = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS &&
                       QueryString(key, L"Name") == L"batched";
    RegCloseKey(key);
    return found;
}

TEST_F(WriteBatchTest, EveryChangeReachesTheFilesWhenTheBatchEnds)
{
    // Created before the batch, so the key is already in the file and the comparison below
    // concerns only the batched changes.
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, kKey));
    const std::string before = ReadFile("user.reg");
    OtherProcess other(&SeesBatchedName);
    RegistryWriteBatch batch;
    HKEY key = CreateKey(HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(SetString(key, L"Name", L"batched"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, L"Count", 7), ERROR_SUCCESS);
    HKEY created = CreateKey(key, L"Below");
    ASSERT_EQ(SetDword(created, L"Deep", 1), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, L"Name"), L"batched") << "this process sees its changes at once";
    EXPECT_EQ(ReadFile("user.reg"), before) << "nothing is written before the end";
    // The other process reads the hive for itself, so it still sees the state before the batch.
    EXPECT_FALSE(other.Run());

    ASSERT_EQ(batch.End(), ERROR_SUCCESS);
    const std::string text = ReadFile("user.reg");
    EXPECT_TRUE(FileHas(text, "\"Name\"=sz:\"batched\"\n")) << text;
    EXPECT_TRUE(FileHas(text, "\"Count\"=dword:00000007\n")) << text;
    // The key made inside the batch is found with its value directly below its own line.
    EXPECT_TRUE(FileHas(text, "[Software\\Batch\\Below]\n\"Deep\"=dword:00000001\n")) << text;
    EXPECT_TRUE(other.Run());
    RegCloseKey(created);
    RegCloseKey(key);
}

TEST_F(WriteBatchTest, ChangesToBothHivesAndNestedBatchesAreWrittenByTheOutermostEnd)
{
    {
        // Has no call to End, so its changes are written when the object goes out of scope at the
        // closing brace.
        RegistryWriteBatch outer;
        ASSERT_EQ(SetDword(HKEY_CURRENT_USER, L"User", 1), ERROR_SUCCESS);
        {
            RegistryWriteBatch inner;
            ASSERT_EQ(SetDword(HKEY_CURRENT_USER, L"Inner", 2), ERROR_SUCCESS);
            // Success here does not mean that the change is in the file, only that the outer batch
            // still has it.
            EXPECT_EQ(inner.End(), ERROR_SUCCESS);
        }
        EXPECT_FALSE(FileHas(ReadFile("user.reg"), "\"Inner\"")) << "an inner batch's end writes nothing";
        ASSERT_EQ(SetDword(HKEY_LOCAL_MACHINE, L"Machine", 3), ERROR_SUCCESS);
        // A batch holds one hive at a time: the user's changes went when the machine's began.
        EXPECT_TRUE(FileHas(ReadFile("user.reg"), "\"Inner\"=dword:00000002\n"));
        // HKEY_CLASSES_ROOT writes to Software\Classes of the machine's hive, so this change is in
        // the same file as the one before it.
        ASSERT_EQ(SetDword(HKEY_CLASSES_ROOT, L"Classes", 4), ERROR_SUCCESS);
    }
    const std::string user = ReadFile("user.reg");
    const std::string machine = ReadFile("machine.reg");
    EXPECT_TRUE(FileHas(user, "\"User\"=dword:00000001\n")) << user;
    EXPECT_TRUE(FileHas(machine, "\"Machine\"=dword:00000003\n")) << machine;
    EXPECT_TRUE(FileHas(machine, "[Software\\Classes]\n\"Classes\"=dword:00000004\n")) << machine;
}

TEST_F(WriteBatchTest, ACrashInsideABatchLosesOnlyThatBatch)
{
    // The child works on the same hive folder, because it inherits the environment variable set by
    // SetUp.
    const int child = RunInChild([]() -> int {
        {
            // Ends at the closing brace, which puts both values in the file before the second
            // batch begins.
            RegistryWriteBatch finished;
            SetString(HKEY_CURRENT_USER, L"First", L"kept");
            SetString(HKEY_CURRENT_USER, L"Second", L"kept");
        }
        RegistryWriteBatch interrupted;
        SetString(HKEY_CURRENT_USER, L"Third", L"lost");
        SetString(HKEY_CURRENT_USER, L"First", L"changed and lost");
        ::_exit(0); // as a crash: the batch never ends
    });
    ASSERT_EQ(child, 0);
    // This name was also changed in the interrupted batch, so the old text proves that an
    // unfinished change does not reach the file.
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, L"First"), L"kept");
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, L"Second"), L"kept");
    // Error 2 is ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, L"Third"), L"<error 2>");
    // The dead process's lock went with it.
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, L"After", L"written"), ERROR_SUCCESS);
    EXPECT_TRUE(FileHas(ReadFile("user.reg"), "\"After\"=sz:\"written\"\n"));
}

TEST_F(WriteBatchTest, AnotherProcessWritesOnlyOnceTheBatchHasEnded)
{
    // Started before the batch, so that it has no share in the batch's state or lock.
    OtherProcess writer([] { return SetDword(HKEY_CURRENT_USER, L"Theirs", 2) == ERROR_SUCCESS; });
    RegistryWriteBatch batch;
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, L"Mine", 1), ERROR_SUCCESS);
    const std::string lockPath = FilePath("user.reg.lock");
    // The child opens the lock file anew because an flock lock belongs to the open file: a
    // descriptor inherited through fork would share the lock instead of competing for it. LOCK_NB
    // makes the attempt fail at once instead of waiting. The result is 0 only if the file exists
    // and is locked by someone else.
    EXPECT_EQ(RunInChild([&lockPath] {
                  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
                  return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1;
              }),
              0)
        << "the hive's writers' lock is held while changes wait";

    // A write asked for now waits for the batch, then adds its change to the batch's.
    writer.Ask();
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, L"AlsoMine", 3), ERROR_SUCCESS);
    ASSERT_EQ(batch.End(), ERROR_SUCCESS);
    ASSERT_TRUE(writer.Answer());
    const std::string text = ReadFile("user.reg");
    // Finding all three shows that the writer added to the batch's result. Had it written from an
    // older copy of the hive, Mine and AlsoMine would be gone.
    for (const char* line :
         {"\"Mine\"=dword:00000001\n", "\"Theirs\"=dword:00000002\n", "\"AlsoMine\"=dword:00000003\n"})
        EXPECT_TRUE(FileHas(text, line)) << line << " in\n" << text;
}

TEST_F(WriteBatchTest, AChangeOnAnotherThreadIsWrittenAtOnce)
{
    RegistryWriteBatch batch;
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, L"Batched", 1), ERROR_SUCCESS);
    // Starts at a value other than ERROR_SUCCESS, so the check below fails if the thread does not
    // set it.
    LONG written = -1;
    std::thread([this, &written] {
        RegistryWriteBatch notOpened; // the other thread's batch is open
        written = SetDword(HKEY_CURRENT_USER, L"Threaded", 2);
        // Checked while notOpened still exists, so the value was written by the call itself and
        // not by the end of a batch.
        EXPECT_TRUE(FileHas(ReadFile("user.reg"), "\"Threaded\"=dword:00000002\n"));
    }).join();
    EXPECT_EQ(written, ERROR_SUCCESS);
    EXPECT_TRUE(FileHas(ReadFile("user.reg"), "\"Batched\"=dword:00000001\n")) << "the waiting change went with it";
    // The batch stays open after the other thread's write and still takes changes until its own
    // end.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, L"Later", 3), ERROR_SUCCESS);
    EXPECT_EQ(batch.End(), ERROR_SUCCESS);
    EXPECT_TRUE(FileHas(ReadFile("user.reg"), "\"Later\"=dword:00000003\n"));
}

TEST_F(WriteBatchTest, AFailedChangeInsideABatchKeepsTheChangesBeforeIt)
{
    // A key only the user has: deleting a missing value through the merged view
    // makes the machine's key, then fails, and that change is undone.
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, L"Software\\Classes\\UserOnly"));
    HKEY merged = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"UserOnly", 0, KEY_ALL_ACCESS, &merged), ERROR_SUCCESS);
    RegistryWriteBatch batch;
    // Waits in the same hive that the failing call changes, so undoing that call must not remove
    // it.
    ASSERT_EQ(SetDword(HKEY_LOCAL_MACHINE, L"Before", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(merged, L"Missing"), ERROR_FILE_NOT_FOUND);
    // The key made on the way must already be gone from this process's view, before the batch
    // ends.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\UserOnly"));
    ASSERT_EQ(batch.End(), ERROR_SUCCESS);
    const std::string machine = ReadFile("machine.reg");
    EXPECT_TRUE(FileHas(machine, "\"Before\"=dword:00000001\n")) << machine;
    EXPECT_FALSE(FileHas(machine, "UserOnly")) << machine;
    RegCloseKey(merged);
}

TEST_F(WriteBatchTest, AWriteFailingAtTheEndUndoesTheBatchAndSaysSo)
{
    // No batch is open yet, so this is written at once and is the state to which the failure must
    // return.
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, L"Earlier", 1), ERROR_SUCCESS);
    const std::string before = ReadFile("user.reg");
    RegistryWriteBatch batch;
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, L"Earlier", 2), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, L"Added", 3), ERROR_SUCCESS);
    // Switched on only after the changes. They succeed because the file is not written until the
    // batch ends.
    RegistryInterruptWritesForTesting(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(batch.End(), ERROR_CANTWRITE);
    ::testing::internal::GetCapturedStderr();
    // Left on, the switch would also affect the write that the last check needs.
    RegistryInterruptWritesForTesting(false);

    EXPECT_EQ(ReadFile("user.reg"), before);
    DWORD value = 0;
    DWORD bytes = sizeof value;
    ASSERT_EQ(
        RegQueryValueExW(HKEY_CURRENT_USER, L"Earlier", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes),
        ERROR_SUCCESS);
    // Back to 1 and not 2: the values this process reads are undone, not just the file. Added,
    // which was new in the batch, is missing again for the same reason.
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, L"Added", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, L"Afterwards", 4), ERROR_SUCCESS) << "the lock went with the failed write";
}

} // namespace
} // namespace rux::registry::tests
