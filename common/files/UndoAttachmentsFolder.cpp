#include "common/files/UndoAttachmentsFolder.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/WidePath.h"

#include "platform/win/services/NamedMutex.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace rux::common {

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kOwnerMutexPrefix = L"RuxGanttPro2.UndoAttachments.";

std::wstring OwnerMutexName(std::wstring_view processId)
{
    return kOwnerMutexPrefix + std::wstring(processId);
}

bool IsProcessIdName(const std::wstring& name)
{
    return !name.empty() && name.find_first_not_of(L"0123456789") == std::wstring::npos;
}

fs::path UndoRoot()
{
    const std::wstring attachments = GetUserAttachmentsFolder();
    return attachments.empty() ? fs::path() : PathFromWide(attachments) / "Undo";
}

// This process's claim on its folder: the mutex that marks it alive, and the
// removal of the folder at a normal exit.
class ProcessUndoFolder {
public:
    ProcessUndoFolder()
        : processId_(::getpid()), name_(std::to_wstring(processId_)), owner_(OwnerMutexName(name_), true)
    {
    }
    ~ProcessUndoFolder()
    {
        // A forked child shares the object but not the folder.
        if (::getpid() != processId_ || folder_.empty())
            return;
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        owner_.Retire();
    }
    ProcessUndoFolder(const ProcessUndoFolder&) = delete;
    ProcessUndoFolder& operator=(const ProcessUndoFolder&) = delete;

    bool BelongsToThisProcess() const { return processId_ == ::getpid(); }
    const std::wstring& Name() const { return name_; }

    fs::path Folder()
    {
        const fs::path root = UndoRoot();
        if (root.empty())
            return {};
        std::error_code error;
        folder_ = root / PathFromWide(name_);
        fs::create_directories(folder_, error);
        return error ? fs::path() : folder_;
    }

private:
    pid_t processId_;
    std::wstring name_;
    NamedMutex owner_;
    fs::path folder_;
};

std::mutex& FolderLock()
{
    static std::mutex lock;
    return lock;
}

ProcessUndoFolder& ThisProcess()
{
    static std::unique_ptr<ProcessUndoFolder> folder;
    if (!folder || !folder->BelongsToThisProcess())
        folder = std::make_unique<ProcessUndoFolder>();
    return *folder;
}

// Folders of processes whose mutex nobody holds any more.
void RemoveAbandonedFolders(const fs::path& root, const std::wstring& ownName)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        const std::wstring name = WideFromPath(entry.path().filename());
        std::error_code ignored;
        if (name == ownName || !IsProcessIdName(name) || !entry.is_directory(ignored))
            continue;
        if (!NamedMutex::IsHeld(OwnerMutexName(name)))
            fs::remove_all(entry.path(), ignored);
    }
}

} // namespace

std::wstring UndoAttachmentsFolder::Path()
{
    std::lock_guard guard(FolderLock());
    return WideFromPath(ThisProcess().Folder());
}

void UndoAttachmentsFolder::Reset()
{
    std::lock_guard guard(FolderLock());
    ProcessUndoFolder& own = ThisProcess();
    const fs::path folder = own.Folder();
    if (folder.empty())
        return;
    DeleteFolderFiles(WideFromPath(folder));
    // Copies kept directly in "Undo" belong to no running process.
    DeleteFolderFiles(WideFromPath(folder.parent_path()));
    RemoveAbandonedFolders(folder.parent_path(), own.Name());
    // The lock files of the processes that ended, with a folder or without.
    NamedMutex::RemoveUnheld(kOwnerMutexPrefix);
}

} // namespace rux::common
