#pragma once
// What the program wrote below a folder while it handled one input: every
// file and folder is listed before and compared after, and anything that
// appeared, changed or went is a write, unless it lies below one of the
// places the program keeps its own files.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rux::fuzzing {

class WriteWatch {
public:
    explicit WriteWatch(std::filesystem::path root) : root_(std::move(root)) {}

    // A file or folder the program may write in, with what is below it.
    void Allow(const std::filesystem::path& place) { allowed_.push_back(place.lexically_normal()); }

    void TakeSnapshot() { before_ = Scan(); }
    // The paths written since the snapshot outside the allowed places.
    std::vector<std::string> UnwantedWrites() const;

private:
    struct Entry {
        std::filesystem::file_type type;
        std::uintmax_t size;
        std::int64_t modified; // nanoseconds
        std::uintmax_t inode;
        bool operator==(const Entry&) const = default;
    };
    using Listing = std::map<std::filesystem::path, Entry>;

    Listing Scan() const;
    bool IsAllowed(const std::filesystem::path& path) const;

    std::filesystem::path root_;
    std::vector<std::filesystem::path> allowed_;
    Listing before_;
};

} // namespace rux::fuzzing
