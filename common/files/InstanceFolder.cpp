#include "common/files/InstanceFolder.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/PlainFileName.h"
#include "common/files/WidePath.h"
#include "platform/files/NewFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rux::common {

namespace {

std::atomic<unsigned> folderCounter{0};

// The process id of an instance folder's name "<pid>-<n>"; 0 for any other name.
pid_t FolderProcess(const std::string& name)
{
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == name.size())
        return 0;
    if (name.find_first_not_of("0123456789") != dash ||
        name.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        return 0;
    return pid_t(std::stol(name.substr(0, dash)));
}

bool ProcessRuns(pid_t process)
{
    return ::kill(process, 0) == 0 || errno == EPERM;
}

} // namespace

void RemoveAbandonedInstanceFolders(const std::wstring& shared)
{
    const fs::path root = PathFromWide(GetUserAttachmentsFolder()) / PathFromWide(shared);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        std::error_code ignored;
        if (!entry.is_directory(ignored) || entry.is_symlink(ignored))
            continue;
        const pid_t process = FolderProcess(entry.path().filename().string());
        if (process > 0 && process != ::getpid() && !ProcessRuns(process))
            fs::remove_all(entry.path(), ignored);
    }
}

std::wstring SafeFileName(const std::wstring& displayName)
{
    const std::size_t slash = displayName.find_last_of(L"/\\");
    std::wstring name = slash == std::wstring::npos ? displayName : displayName.substr(slash + 1);
    return IsPlainFileName(name) ? name : L"attachment";
}

InstanceFolder::InstanceFolder(std::wstring shared) : shared_(std::move(shared)) {}

InstanceFolder::~InstanceFolder()
{
    if (!folder_.empty()) {
        std::error_code error;
        fs::remove(folder_, error); // only when empty
    }
}

const fs::path& InstanceFolder::Path()
{
    if (folder_.empty()) {
        folder_ = PathFromWide(GetUserAttachmentsFolder()) / PathFromWide(shared_) /
                  (std::to_string(getpid()) + "-" + std::to_string(folderCounter++));
        std::error_code error;
        fs::create_directories(folder_, error);
    }
    return folder_;
}

fs::path InstanceFolder::FreePathFor(const std::wstring& displayName)
{
    const fs::path name = PathFromWide(SafeFileName(displayName));
    fs::path candidate = Path() / name;
    const std::string stem = name.stem().string();
    const std::string extension = name.extension().string();
    // Numbering goes on where the last search for this name stopped, so many files of one
    // name cost one step each, not a walk over all the numbers taken before.
    int& number = nextNumbers_[name.string()];
    number = std::max(number, 2);
    std::error_code error;
    while (fs::exists(candidate, error) || fs::is_symlink(candidate, error))
        candidate = Path() / (stem + " (" + std::to_string(number++) + ")" + extension);
    return candidate;
}

fs::path InstanceFolder::CreateFreeFile(const std::wstring& displayName, files::NewFile& file)
{
    // A name taken between the look and the creation costs one more try, a few at most.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = FreePathFor(displayName);
        if (file.Create(candidate))
            return candidate;
        if (!file.NameTaken())
            break;
    }
    return {};
}

} // namespace rux::common
