#pragma once
// The picture of the chart that a document package (".rux3", ".rux2") carries in
// its entry "Image.jpeg", read as the template list and the thumbnails need it.
// The package is outside bytes: the entry is read with a small bound whatever
// size the archive declares, and the picture is decoded only when its header
// size is within bounds, with the decoder's memory bounded as well.

#include "platform/base/WinGeometry.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rux::common {

// The package entry that holds the chart's picture (found without regard to letter case).
inline constexpr char kPackagePictureEntry[] = "Image.jpeg";
// The largest picture entry read, in bytes, and the largest picture decoded.
inline constexpr std::uint64_t kMaxPackagePictureBytes = std::uint64_t(16) << 20;
inline constexpr int kMaxPackagePictureSide = 12000;
inline constexpr long long kMaxPackagePicturePixels = 24LL << 20;
// The largest preview drawn, on either side.
inline constexpr int kMaxPreviewSide = 2048;

// The bytes of the package's picture entry; false, with the cause in *error, when
// the file is no zip archive, has no picture entry or the entry passes the bound.
bool ReadPackagePictureBytes(const std::filesystem::path& package, std::vector<std::uint8_t>* bytes,
                             std::string* error);

// The package's picture at its own size; null when there is none or it cannot be decoded.
HBITMAP LoadPackagePicture(const std::filesystem::path& package);

// Where a picture of pictureWidth x pictureHeight is drawn in a width x height
// preview: its longer side fitted to the preview and the picture centred.
RECT FitPictureRect(int pictureWidth, int pictureHeight, int width, int height);

enum class PreviewResult {
    Drawn,     // the picture, fitted and centred on white
    Blank,     // a picture entry that cannot be decoded: white only
    NoPicture, // no archive, no picture entry, or an entry past the bound: no bitmap
    BadSize,   // a width or height that is not positive or passes kMaxPreviewSide: no bitmap
};

// A new width x height bitmap (a 32-bit DIB section, rows top first), white, with the package's picture fitted and
// centred on it; the caller owns *bitmap. Drawn and Blank give a bitmap.
PreviewResult DrawPackagePreview(const std::filesystem::path& package, int width, int height, HBITMAP* bitmap);

} // namespace rux::common
