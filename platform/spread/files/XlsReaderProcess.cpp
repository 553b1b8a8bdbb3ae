// Running the .xls reader child: spawned with its output on a pipe, read until
// it closes the pipe, stopped when it outlives its time or says too much.

#include "platform/spread/files/XlsReply.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// RunXlsReader starts the reader program with the .xls path as its only argument and gathers what
// it prints into the reply. A deadline and a size limit bound the reading, and a child that breaks
// either is killed. A child that started is waited for before the result is judged, and the reply
// counts only if it exited with status 0. On failure the error text is set, and the reply may hold
// a part.
extern char** environ;

namespace rux::spread {

namespace {

// The folder of the module (or program) this code is part of: the child is installed beside it.
std::filesystem::path ThisModuleFolder()
{
    // Looks up the module containing this very function, so inside a shared library it finds the
    // library's folder, not that of the host program.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ThisModuleFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

class Pipe {
public:
    ~Pipe()
    {
        for (int fd : fds_)
            if (fd >= 0)
                ::close(fd);
    }
    // With O_CLOEXEC, other programs started meanwhile do not inherit the write end; one that held
    // it would keep the pipe from ever reporting its end.
    bool Open() { return ::pipe2(fds_, O_CLOEXEC) == 0; }
    int ReadEnd() const { return fds_[0]; }
    int WriteEnd() const { return fds_[1]; }
    // Must be called once the child runs: while this process holds a write end, reading never
    // reaches the end. The -1 keeps the destructor from closing the descriptor again.
    void CloseWriteEnd()
    {
        ::close(fds_[1]);
        fds_[1] = -1;
    }

private:
    int fds_[2] = {-1, -1};
};

// Done says only that reading ended, by the end of the pipe or by an error; the exit status
// decides whether the reply is good.
enum class Outcome { Done, TimedOut, TooLong };

Outcome ReadUntilClosed(int fd, std::chrono::steady_clock::time_point deadline, std::vector<std::uint8_t>* reply)
{
    std::uint8_t buffer[65536];
    for (;;) {
        // The time left is worked out anew each round, so a child sending a few bytes at a time
        // gains nothing: of 5000 ms with 3200 gone, poll waits at most 1800.
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return Outcome::TimedOut;
        pollfd poller{fd, POLLIN, 0};
        int ready = ::poll(&poller, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? Outcome::TimedOut : Outcome::Done;
        // poll also wakes when the child closes its end; read then returns the remaining bytes and
        // finally 0.
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return Outcome::Done;
        // Checked before the bytes are added, so the reply stays within the limit.
        if (reply->size() + static_cast<std::size_t>(got) > kMaxXlsReplyBytes)
            return Outcome::TooLong;
        reply->insert(reply->end(), buffer, buffer + got);
    }
}

} // namespace

XlsReaderSettings& XlsReader()
{
    static XlsReaderSettings settings;
    return settings;
}

bool RunXlsReader(const std::filesystem::path& file, std::vector<std::uint8_t>* reply, std::wstring* error)
{
    std::filesystem::path program = XlsReader().program.empty() ? ThisModuleFolder() / kXlsReaderName
                                                                : XlsReader().program;
    Pipe pipe;
    if (!pipe.Open()) {
        *error = L"The .xls file cannot be read: no pipe to its reader";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets an empty input, so it cannot wait for or consume this process's own.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 does not carry the close-on-exec flag, so standard output stays open
    // in the child while the pipe's original ends close.
    posix_spawn_file_actions_adddup2(&actions, pipe.WriteEnd(), STDOUT_FILENO);
    // The argument array points into these two strings, so they must live until the spawn is done.
    std::string programText = program.string();
    std::string fileText = file.string();
    char* arguments[] = {programText.data(), fileText.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns the error number itself and does not search PATH. No shell is involved,
    // so spaces in the file name need no quoting.
    int spawned = posix_spawn(&child, programText.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        *error = L"The .xls file cannot be read: its reader " + program.wstring() + L" does not start";
        return false;
    }
    pipe.CloseWriteEnd();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(XlsReader().milliseconds);
    Outcome outcome = ReadUntilClosed(pipe.ReadEnd(), deadline, reply);
    // Killed before the wait, which could otherwise block on a child that is still working or
    // stuck writing to a full pipe.
    if (outcome != Outcome::Done)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The outcome is tested before the status, because a child killed above also reports a signal
    // and would look as if the file had crashed it.
    if (outcome == Outcome::TimedOut) {
        // Whole seconds are shown as such: 30000 gives "30 s", 1500 gives "1500 ms".
        int ms = XlsReader().milliseconds;
        *error = L"The .xls file cannot be read: its reader took longer than " +
                 (ms % 1000 == 0 ? std::to_wstring(ms / 1000) + L" s" : std::to_wstring(ms) + L" ms");
        return false;
    }
    if (outcome == Outcome::TooLong) {
        *error = L"The .xls file cannot be read: it holds more than this control takes";
        return false;
    }
    if (WIFSIGNALED(status)) {
        *error = L"The .xls file cannot be read: its reader stopped on the damaged file (signal " +
                 std::to_wstring(WTERMSIG(status)) + L")";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = L"The .xls file cannot be read: its reader failed (exit status " +
                 std::to_wstring(WEXITSTATUS(status)) + L")";
        return false;
    }
    return true;
}

} // namespace rux::spread
