#pragma once
// The command a file manager runs to draw a document package's thumbnail:
//   ruxthumbnailer -s SIZE INPUT OUTPUT.png
// It draws the same picture as the thumbnail handler, SIZE x SIZE, and writes it
// as PNG. The input may be any file a user browses: the command reads only the
// input and writes only the output, and its size, pixels and time are bounded.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rux::thumbnail {

// The largest thumbnail side the command draws.
inline constexpr int kMaxThumbnailSize = 1024;
// Seconds of processor time and of wall-clock time the command may take.
inline constexpr unsigned kThumbnailerSeconds = 20;

struct ThumbnailerArguments {
    int size = 0;
    std::filesystem::path input;
    std::filesystem::path output;
};

// The arguments after the command's name; nothing, with the cause in *error, when they do not fit.
std::optional<ThumbnailerArguments> ParseThumbnailerArguments(const std::vector<std::string>& arguments,
                                                              std::string* error);

// Draws and writes the thumbnail; 0 on success, else 1 with the cause in *error.
// A package whose picture cannot be decoded gives a white thumbnail and success.
int RunThumbnailer(const ThumbnailerArguments& arguments, std::string* error);

// Bounds the process: its processor time, its wall-clock time and the size of files it writes.
void BoundThumbnailerProcess();

} // namespace rux::thumbnail
