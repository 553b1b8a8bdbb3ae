#pragma once
// The file behind a hive: reading it with its identity (so a change by another
// process is noticed), replacing it atomically, serialising writers across
// processes, and setting a damaged file aside.

#include <ctime>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace rux::registry {

struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& other) const;
};

class HiveFile {
public:
    enum class ReadStatus { Missing, Read, Failed };

    explicit HiveFile(std::string fileName) : fileName_(std::move(fileName)) {}
    ~HiveFile();
    HiveFile(const HiveFile&) = delete;
    HiveFile& operator=(const HiveFile&) = delete;

    // Points the hive at the file of that name in the folder; true when that
    // is another file than before.
    bool UseFolder(const std::string& folder);
    const std::string& Path() const { return path_; }

    // True when the file on disk is not the one last read or written.
    bool ChangedOnDisk() const;
    // Makes the next ChangedOnDisk answer true.
    void Forget();

    ReadStatus Read(std::string& text, std::string& error);
    // Replaces the file: temporary file beside it, flushed, then renamed over it.
    bool Commit(std::string_view text, std::string& error);
    // Renames the file to "<name>.damaged-<time>" so that nothing writes over it.
    bool SetAside(std::string& newPath, std::string& error);

    // A file without any write permission, or a folder we may not write, makes the hive read-only.
    bool IsReadOnly() const;

    // Takes the cross-process writer lock; released by UnlockWriters.
    int LockWriters(std::string& error);
    static void UnlockWriters(int lock);

private:
    FileStamp StampOf(int fd) const;
    void Hold(int fd);

    std::string fileName_;
    std::string folder_;
    std::string path_;
    FileStamp loaded_;
    // The file last read or written stays open, so its inode cannot be reused
    // by a later file and mistaken for it.
    int heldFd_ = -1;
};

} // namespace rux::registry
