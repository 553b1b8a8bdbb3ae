#include "common/files/InstanceFolder.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/PlainFileName.h"
#include "common/files/WidePath.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace rux::common {

namespace {

std::atomic<unsigned> folderCounter{0};

} // namespace

std::wstring SafeFileName(const std::wstring& displayName)
{
    const std::size_t slash = displayName.find_last_of(L"/\\");
    std::wstring name = slash == std::wstring::npos ? displayName : displayName.substr(slash + 1);
    return IsPlainFileName(name) ? name : L"attachment";
}

void MakeWritableAndDelete(const fs::path& file)
{
    std::error_code error;
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, error);
    fs::remove(file, error);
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

} // namespace rux::common
