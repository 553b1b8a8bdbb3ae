#pragma once
// A mutex shared by name between threads and processes, like a named kernel
// mutex: an flock lock on a file in $XDG_RUNTIME_DIR (or a private folder in
// the temporary folder when that is unset). The lock dies with its process,
// so a held mutex means its owner still runs.
//
// Ownership belongs to a thread and nests: the owning thread may lock again
// and must unlock as often. Each object is one handle; two objects of the same
// name exclude each other, also within one process.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class NamedMutex {
public:
    static constexpr std::chrono::milliseconds Infinite{-1};

    // Opens the mutex of that name. With initiallyOwned the calling thread takes
    // it at once, unless another holder has it: AlreadyHeld() then tells so.
    explicit NamedMutex(std::wstring_view name, bool initiallyOwned = false);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // False when the name is unusable or its lock file could not be opened.
    bool IsValid() const { return fd_ >= 0; }
    bool AlreadyHeld() const { return alreadyHeld_; }

    // Waits up to the timeout; true when the calling thread owns the mutex.
    bool Lock(std::chrono::milliseconds timeout = Infinite);
    // False when the calling thread does not own the mutex.
    bool Unlock();

    // True while a living process (this one included) holds the mutex of that name.
    static bool IsHeld(std::wstring_view name);
    // The lock file that stands for the name; empty when the name cannot be used.
    static std::string LockFilePath(std::wstring_view name);
    // Removes the lock files of the names that start with the prefix and that
    // no living process holds: what ended processes left. Returns how many went.
    static int RemoveUnheld(std::wstring_view namePrefix);

    // Removes the lock file while a thread of this process owns the mutex, as
    // its owner does before it ends; false when it is not owned here.
    bool Retire();

private:
    void ReopenAfterFork();
    bool LockFile(std::chrono::steady_clock::time_point deadline, bool waitForever);

    std::string path_;
    int fd_ = -1;
    // A forked child shares its parent's open file and with it the parent's
    // lock; it opens the file anew before its first use.
    int openedBy_ = 0;
    bool alreadyHeld_ = false;
    std::mutex state_;
    std::condition_variable released_;
    std::thread::id owner_;
    unsigned depth_ = 0;
};
