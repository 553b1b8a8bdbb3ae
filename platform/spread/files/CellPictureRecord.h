#pragma once
// The payload of the workbook file's "CPIC" record: the pictures of one
// sheet's cells (row-header columns included) as PNG bytes. Each entry: column, row, kind (0 button, 1 picture cell), byte count,
// the bytes. Pictures that give no PNG bytes are left out. Cells that share one
// picture object each hold its bytes; a reader makes entries of the same bytes
// one picture again, which the limits below count once.

#include "platform/spread/files/ByteStream.h"
#include "platform/spread/workbook/Sheet.h"

#include <cstdint>
#include <string>

namespace rux::spread {

// Pixels of decoded pictures one buffer may bring, per picture and in all, at 4 bytes a pixel, and their count;
// a picture whose bytes several entries hold counts once.
inline constexpr std::uint64_t kMaxPictureBytes = std::uint64_t(64) << 20;
inline constexpr std::uint64_t kMaxPicturesBytes = std::uint64_t(256) << 20;
inline constexpr std::size_t kMaxPictures = 10000;

// What the pictures of one buffer may still bring.
struct PictureBudget {
    std::uint64_t bytes = kMaxPicturesBytes;
    std::size_t count = kMaxPictures;
};

class CellPictureRecord {
public:
    // False, with nothing written, for a sheet without pictures.
    static bool Write(ByteWriter& out, const Sheet& sheet);
    // False, with *why, when an entry is damaged, its bytes are no picture, the
    // picture would decode to more than kMaxPictureBytes, or the pictures go
    // beyond what the buffer's others left of the budget, which it reduces.
    static bool Read(ByteReader& in, Sheet& sheet, PictureBudget* budget, std::wstring* why);
};

} // namespace rux::spread
