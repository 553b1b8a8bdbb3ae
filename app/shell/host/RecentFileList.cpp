/*
 * Keeps a bounded list of paths in numbered settings values shared by running instances. Add and
 * Remove only describe an edit; ChangeStored carries it out by locking, reading the stored list
 * afresh, editing, trimming and writing it back. The copy in files_ is replaced by the result, so
 * it also picks up what other instances stored.
 */
#include "app/shell/host/RecentFileList.h"

#include "common/settings/SettingsStore.h"
#include "platform/registry/RegistryWriteBatch.h"
#include "platform/win/services/NamedMutex.h"

#include <algorithm>
#include <chrono>

namespace SettingsStore = rux::common::SettingsStore;

namespace rux::shell {

namespace {

constexpr const wchar_t* kListMutex = L"RuxGanttPro2.RecentFileList";
// A change waits this long for another instance's; then it goes ahead unguarded.
constexpr std::chrono::milliseconds kMutexWait{2000};

std::wstring ValueName(std::size_t index)
{
    return L"File" + std::to_wstring(index + 1);
}

} // namespace

RecentFileList::RecentFileList(std::wstring key, std::size_t capacity) : key_(std::move(key)), capacity_(capacity) {}

void RecentFileList::Load()
{
    files_ = ReadStored();
}

void RecentFileList::Add(const std::wstring& path)
{
    ChangeStored([&path](std::vector<std::wstring>& files) {
        // Erasing first makes a known path move instead of appearing twice: adding C to A, B, C
        // gives C, A, B. Paths are compared exactly, including case.
        files.erase(std::remove(files.begin(), files.end(), path), files.end());
        files.insert(files.begin(), path);
    });
}

void RecentFileList::Remove(const std::wstring& path)
{
    ChangeStored([&path](std::vector<std::wstring>& files) {
        files.erase(std::remove(files.begin(), files.end(), path), files.end());
    });
}

template <class Change>
void RecentFileList::ChangeStored(const Change& change)
{
    NamedMutex guard(kListMutex);
    const bool guarded = guard.Lock(kMutexWait);
    // Read after taking the lock, and not from files_, which may lack entries another instance
    // added since.
    std::vector<std::wstring> files = ReadStored();
    change(files);
    // With a capacity of 4 and a full list, a new path makes five entries and the oldest, at the
    // end, is dropped.
    if (files.size() > capacity_)
        files.resize(capacity_);
    {
        // The whole list reaches the settings file in one write.
        registry::RegistryWriteBatch batch;
        // The inner block ends the batch before the mutex is released, so the next holder reads
        // the finished list.
        WriteStored(files);
    }
    files_ = std::move(files);
    // Only a mutex that was really acquired may be released; after a timeout there is nothing to
    // unlock.
    if (guarded)
        guard.Unlock();
}

std::vector<std::wstring> RecentFileList::ReadStored() const
{
    std::vector<std::wstring> files;
    for (std::size_t index = 0; index < capacity_; ++index) {
        std::wstring path = SettingsStore::ReadString(ValueName(index).c_str(), key_.c_str());
        // Gaps and repeats are skipped: stored values A, empty, A, B load as A, B.
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(std::move(path));
    }
    return files;
}

void RecentFileList::WriteStored(const std::vector<std::wstring>& files) const
{
    // Every slot is written, the unused ones as empty text; otherwise a path would linger in the
    // last slot after the list got shorter.
    for (std::size_t index = 0; index < capacity_; ++index)
        SettingsStore::WriteString(ValueName(index).c_str(), index < files.size() ? files[index] : std::wstring(),
                                   key_.c_str());
}

} // namespace rux::shell
