#pragma once
// Working files made and deleted without following links. A new file is
// created with the exclusive and no-follow flags, so neither a file nor a
// symbolic link already at the path (planted there between the choice of the
// name and the write) is opened or written through; it is written through its
// own descriptor. A deletion never changes the mode of a link's target.

#include <cstddef>
#include <filesystem>

namespace rux::files {

class NewFile {
public:
    NewFile() = default;
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates the file, readable and writable by its owner only. False when
    // anything stands at the path already (NameTaken) or the file cannot be made.
    bool Create(const std::filesystem::path& path);
    bool NameTaken() const { return nameTaken_; }
    bool Write(const void* data, std::size_t size);
    // Closes the file; false when a write or the close failed.
    bool Close();

private:
    int fd_ = -1;
    bool nameTaken_ = false;
    bool failed_ = false;
};

// Deletes the file. A file the owner may not write is made writable first
// (its mode, never that of what a link points to); a symbolic link is
// deleted itself, its target left as it is. A missing file is no error.
void MakeWritableAndDelete(const std::filesystem::path& file);

} // namespace rux::files
