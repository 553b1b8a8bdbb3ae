// Named mutexes: exclusion between threads, handles and processes, and the
// "does an instance still run" question answered by a held lock.

#include "platform/win/services/NamedMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Gives each test an empty runtime folder of its own, so its lock files never meet those of
// another test or of a running program.
class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "rux-mutex-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A child process that takes the mutex and keeps it until killed.
    pid_t StartHolder(const wchar_t* name)
    {
        // The child writes to the pipe after it has tried to take the mutex. The parent waits for
        // that byte, so on return the mutex is held and no test has to guess a delay.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            NamedMutex mutex(name, true);
            const char byte = mutex.AlreadyHeld() ? 'n' : 'y';
            (void)!::write(ready[1], &byte, 1);
            // The child must not leave this block, or it would run the rest of the test a second
            // time. The mutex is never destroyed here; its lock ends when the process is killed.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        // With the parent's write end closed, a child that dies early makes read return 0 instead
        // of blocking forever.
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'y');
        ::close(ready[0]);
        return child;
    }

    // SIGKILL leaves the child no chance to clean up, so its lock file stays behind. waitpid
    // returns once the process has ended, so the lock is gone by then.
    static void Stop(pid_t child)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    std::string folder_;
};

TEST_F(NamedMutexTest, NamesMapToSafeDistinctFileNames)
{
    const struct {
        const wchar_t* name;
        const char* file;
    } cases[] = {
        {L"{F867A4E0-AB31-4a1b-9694-CBD74FBFAADD}", "mutex-{F867A4E0-AB31-4a1b-9694-CBD74FBFAADD}.lock"},
        {L"{f867a4e0-ab31-4a1b-9694-cbd74fbfaadd}", "mutex-{f867a4e0-ab31-4a1b-9694-cbd74fbfaadd}.lock"},
        {L"../Global\\x y", "mutex-..%2FGlobal%5Cx%20y.lock"},
        {L"caf\u00e9", "mutex-caf%C3%A9.lock"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(NamedMutex::LockFilePath(row.name), folder_ + "/" + row.file);
    EXPECT_EQ(NamedMutex::LockFilePath(L""), "");
    // A file name on Linux may have 255 bytes at most, so 300 characters cannot form one.
    EXPECT_EQ(NamedMutex::LockFilePath(std::wstring(300, L'x')), "");
    EXPECT_FALSE(NamedMutex(L"").IsValid());
}

TEST_F(NamedMutexTest, AHeldMutexMeansItsProcessLives)
{
    const wchar_t* name = L"{11111111-2222-3333-4444-555555555555}";
    EXPECT_FALSE(NamedMutex::IsHeld(name));
    EXPECT_TRUE(std::filesystem::is_empty(folder_)) << "probing creates no files";

    const pid_t holder = StartHolder(name);
    EXPECT_TRUE(NamedMutex::IsHeld(name));
    {
        // Asking for initial ownership does not wait: the constructor returns although the child
        // holds the mutex.
        NamedMutex second(name, true);
        EXPECT_TRUE(second.AlreadyHeld());
        EXPECT_FALSE(second.Unlock()) << "an existing mutex is not taken over";
        EXPECT_FALSE(second.Lock(30ms));
    }
    EXPECT_TRUE(NamedMutex::IsHeld(name)) << "the probes leave the holder's lock alone";
    Stop(holder);
    EXPECT_FALSE(NamedMutex::IsHeld(name)) << "the lock dies with its process";
    // The killed holder's file does not count as a held mutex; only a lock on it does.
    NamedMutex after(name, true);
    EXPECT_FALSE(after.AlreadyHeld());
    EXPECT_TRUE(NamedMutex::IsHeld(name)) << "held by this process now";
}

TEST_F(NamedMutexTest, LockFilesOfEndedHoldersAreRemovedAndLivingOnesKept)
{
    const std::wstring prefix = L"Owner.";
    const pid_t living = StartHolder(L"Owner.living");
    // Leaves a file that nobody has locked, as a crashed program would.
    Stop(StartHolder(L"Owner.killed"));
    {
        // Destroying the object frees the lock but keeps the file, so this is the second leftover.
        NamedMutex ended(L"Owner.ended", true);
    }
    NamedMutex own(L"Owner.own", true);
    NamedMutex other(L"Other.ended", true);
    other.Unlock();
    const auto exists = [](const wchar_t* name) { return std::filesystem::exists(NamedMutex::LockFilePath(name)); };

    // The two are "Owner.killed" and "Owner.ended". "Owner.living" is locked by the child and
    // "Owner.own" by this process.
    EXPECT_EQ(NamedMutex::RemoveUnheld(prefix), 2);
    EXPECT_FALSE(exists(L"Owner.killed"));
    EXPECT_FALSE(exists(L"Owner.ended"));
    EXPECT_TRUE(exists(L"Owner.living"));
    EXPECT_TRUE(exists(L"Owner.own"));
    EXPECT_TRUE(exists(L"Other.ended")) << "names outside the prefix are left alone";
    EXPECT_TRUE(NamedMutex::IsHeld(L"Owner.living"));

    // An owner that ends normally takes its lock file with it; a handle that
    // waited on the removed file takes the name anew and is seen holding it.
    NamedMutex waiting(L"Owner.own");
    EXPECT_TRUE(own.Retire());
    EXPECT_FALSE(exists(L"Owner.own"));
    // It was unlocked above, so this thread no longer owns it.
    EXPECT_FALSE(other.Retire()) << "only an owner retires the name";
    own.Unlock();
    // The waiting handle was opened on the file that Retire removed. A lock on that old file alone
    // would be invisible under the name, so IsHeld below shows that the handle moved to a new
    // file.
    EXPECT_TRUE(waiting.Lock(1s));
    EXPECT_TRUE(NamedMutex::IsHeld(L"Owner.own"));
    Stop(living);
}

TEST_F(NamedMutexTest, LockWaitsForAnotherProcessUntilTheTimeout)
{
    const wchar_t* name = L"wait-test";
    const pid_t holder = StartHolder(name);
    NamedMutex mutex(name);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(mutex.Lock(50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

    // Ends the holder while the main thread is already waiting in Lock. The 10 seconds are only an
    // upper bound; the wait ends soon after the kill.
    std::thread stopper([holder] {
        std::this_thread::sleep_for(50ms);
        Stop(holder);
    });
    EXPECT_TRUE(mutex.Lock(10s));
    stopper.join();
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(mutex.Unlock());
}

TEST_F(NamedMutexTest, ThreadsAndHandlesOfOneProcessExcludeEachOther)
{
    // One thread uses both handles. Ownership nests within a handle only, so the second is shut
    // out even though its caller owns the first.
    NamedMutex first(L"threads");
    NamedMutex second(L"threads");
    ASSERT_TRUE(first.Lock());
    EXPECT_TRUE(first.Lock()) << "the owner may lock again";
    EXPECT_FALSE(second.Lock(0ms));
    std::thread other([&] {
        EXPECT_FALSE(first.Lock(20ms)) << "another thread waits for the owner";
        EXPECT_FALSE(first.Unlock()) << "only the owner releases";
    });
    other.join();
    // Two locks need two unlocks: the depth goes from 2 to 1 here, and the lock is free only at 0.
    EXPECT_TRUE(first.Unlock());
    EXPECT_FALSE(second.Lock(0ms)) << "still owned once";
    EXPECT_TRUE(first.Unlock());
    EXPECT_TRUE(second.Lock(0ms));
    EXPECT_TRUE(second.Unlock());

    // Many threads sharing one handle never overlap.
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                ASSERT_TRUE(first.Lock());
                // fetch_add returns the count before the addition, so anything but 0 means that
                // another thread was between Lock and Unlock.
                if (inside.fetch_add(1) != 0)
                    overlapped = true;
                inside.fetch_sub(1);
                first.Unlock();
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_FALSE(overlapped);
}

TEST_F(NamedMutexTest, AForkedChildDoesNotInheritItsParentsOwnership)
{
    NamedMutex mutex(L"inherited");
    ASSERT_TRUE(mutex.Lock());
    // Empties the output buffers first, so that the child does not start with a copy of pending
    // text.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // The child begins with copies of owner_ and depth_ and shares the open file, so Lock could
    // mistake it for the owner locking again. Exit code 0 means that Lock failed, as wanted. _exit
    // skips the destructors and the test framework's exit work, which belong to the parent.
    if (child == 0)
        ::_exit(mutex.Lock(30ms) ? 1 : 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child took a mutex its parent holds";
    // Shows that the child's attempt has not cost the parent its ownership.
    EXPECT_TRUE(mutex.Unlock());
}

} // namespace
