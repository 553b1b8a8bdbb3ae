#pragma once
// A new empty file of this process's own in the temporary folder, for a
// callee that takes only paths; it is removed with the object, however the
// caller's work ends.

#include <filesystem>
#include <string_view>

namespace rux::files {

class ScratchFile {
public:
    // prefix names the file's use ("rux-workbook"); Path() is empty when no file could be made.
    explicit ScratchFile(std::string_view prefix);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace rux::files
