/*
 * Appends diagnostic entries to a shared text file. WriteLogLine checks the cached switch, formats
 * the message, takes the named mutex, then opens, writes and closes the file, so no descriptor
 * stays open between entries. A static holder makes and releases the module's mutex handle;
 * without one, logging goes on unlocked. MessageBytes turns the text into UTF-8, which follows the
 * prefix from EntryPrefix.
 */
#include "common/settings/TraceLog.h"

#include "common/settings/SettingsStore.h"
#include "common/text/WideFormat.h"

#include "platform/base/TextEncoding.h"
#include "platform/files/UserFolders.h"
#include "platform/registry/Registry.h"
#include "platform/win/services/NamedMutex.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace rux::common {

namespace {

// This module's handle of the log mutex, opened when the module loads and
// closed when it unloads. While it is missing, entries go out unserialised.
std::atomic<NamedMutex*> logMutex{nullptr};

struct LogMutexHolder {
    LogMutexHolder()
    {
        auto* mutex = new NamedMutex(LogMutexName);
        if (mutex->IsValid())
            logMutex = mutex;
        else
            delete mutex;
    }
    // The pointer is cleared before the delete, so an entry written later during unload finds null
    // and skips the lock.
    ~LogMutexHolder() { delete logMutex.exchange(nullptr); }
} logMutexHolder;

class LogMutexGuard {
public:
    // Null stands for both a missing mutex and a failed lock, so the destructor unlocks only what
    // this guard locked.
    explicit LogMutexGuard(NamedMutex* mutex) : mutex_(mutex && mutex->Lock() ? mutex : nullptr) {}
    ~LogMutexGuard()
    {
        if (mutex_)
            mutex_->Unlock();
    }
    LogMutexGuard(const LogMutexGuard&) = delete;
    LogMutexGuard& operator=(const LogMutexGuard&) = delete;

private:
    NamedMutex* mutex_;
};

bool ReadLogSwitch()
{
    HKEY key = nullptr;
    // Asks the machine hive directly, as the SettingsStore reads would let the user's key take
    // precedence.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SettingsStore::SettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof value;
    const LONG status = RegQueryValueExW(key, L"LogEnabled", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_DWORD && value == 1;
}

std::string EntryPrefix()
{
    ::tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char time[80];
    // On a zero return the buffer's content is undefined, so it is made an empty text before use.
    if (std::strftime(time, sizeof time, "%d-%m-%y %H:%M:%S", &local) == 0)
        time[0] = '\0';
    char prefix[160];
    std::snprintf(prefix, sizeof prefix, "\n%s - th(0x%x) |", time, static_cast<unsigned>(::gettid()));
    return prefix;
}

// UTF-8 of the message; characters that have none become '?'.
std::string MessageBytes(const std::wstring& message)
{
    if (auto bytes = rux::Utf8FromWide(message))
        return *bytes;
    std::string bytes;
    for (const wchar_t c : message)
        bytes += rux::Utf8FromWide(std::wstring_view(&c, 1)).value_or("?");
    return bytes;
}

int OpenForAppending(const std::string& path)
{
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, 0644);
    // Only a missing folder leads to a second try: for /a/b.log the folder /a is made and the open
    // repeated once.
    if (fd < 0 && errno == ENOENT && UserFolders::CreateFolderPath(path.substr(0, path.rfind('/'))))
        fd = ::open(path.c_str(), flags, 0644);
    return fd;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A zero result counts as failure too, since repeating the call could loop forever.
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

} // namespace

BOOL IsLogEnabled()
{
    static std::once_flag read;
    static bool enabled = false;
    // Threads that arrive during the first read wait for it, so none sees enabled before it is
    // set.
    std::call_once(read, [] { enabled = ReadLogSwitch(); });
    return enabled ? TRUE : FALSE;
}

std::string TraceLogPath()
{
    return UserFolders::State() + "/Kestrelway/RuxGanttPro2.log";
}

int WriteLogLine(const wchar_t* format, ...)
{
    if (!IsLogEnabled())
        return 0;
    va_list arguments;
    va_start(arguments, format);
    // Formatting comes before the lock, so the mutex that other processes wait on is held only for
    // the file work.
    const std::wstring message = WideFormat::Format(format, arguments);
    va_end(arguments);

    LogMutexGuard guard(logMutex.load());
    const int fd = OpenForAppending(TraceLogPath());
    if (fd < 0) {
        std::fputs("create log file error\n", stdout);
        return 1;
    }
    // One write per entry, so that even unserialised writers never interleave within an entry.
    WriteAll(fd, EntryPrefix() + MessageBytes(message));
    ::close(fd);
    return 0;
}

} // namespace rux::common
