/*
 * Walks a folder tree into a sorted map of path to type, size, time and inode, and compares two
 * such maps. The later scan is taken inside UnwantedWrites, so the snapshot must come first.
 * Against an empty snapshot, each path found outside the allowed places counts as made.
 */
#include "fuzz/program/WriteWatch.h"

#include <algorithm>

#include <sys/stat.h>

namespace rux::fuzzing {

WriteWatch::Listing WriteWatch::Scan() const
{
    Listing listing;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // lstat describes a symbolic link itself, not its target. An entry that vanished since it
        // was listed is skipped.
        struct stat status {};
        if (::lstat(it->path().c_str(), &status) != 0)
            continue;
        const auto type = it->symlink_status(error).type();
        // A folder's own times change with what is put in it; its entries tell that already.
        const bool folder = type == std::filesystem::file_type::directory;
        listing[it->path()] = Entry{type, folder ? 0 : std::uintmax_t(status.st_size),
                                    folder ? 0 : status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec,
                                    folder ? 0 : std::uintmax_t(status.st_ino)};
    }
    return listing;
}

bool WriteWatch::IsAllowed(const std::filesystem::path& path) const
{
    for (const std::filesystem::path& place : allowed_) {
        // Compares whole path components: "/a/b" covers "/a/b" and "/a/b/c" but not "/a/bc".
        if (std::mismatch(place.begin(), place.end(), path.begin(), path.end()).first == place.end())
            return true;
    }
    return false;
}

std::vector<std::string> WriteWatch::UnwantedWrites() const
{
    std::vector<std::string> writes;
    const Listing after = Scan();
    for (const auto& [path, entry] : after) {
        const auto earlier = before_.find(path);
        if (IsAllowed(path))
            continue;
        // Both passes are needed: this one cannot see paths that exist only in the snapshot.
        if (earlier == before_.end())
            writes.push_back("made " + path.string());
        else if (!(earlier->second == entry))
            writes.push_back("changed " + path.string());
    }
    for (const auto& [path, entry] : before_)
        if (!after.contains(path) && !IsAllowed(path))
            writes.push_back("removed " + path.string());
    return writes;
}

} // namespace rux::fuzzing
