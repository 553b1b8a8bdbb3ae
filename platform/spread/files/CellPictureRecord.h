#pragma once
// The pictures of one sheet's cells (row-header columns included) as PNG bytes, in one of two records.
// "CPIS" (written from minor version 3): the count of distinct pictures, each as its byte count and bytes;
// then the count of entries, each: column, row, kind (0 button, 1 picture cell) and the position of its
// picture among those before. A picture many cells show (one state picture on every row) is written once.
// "CPIC" (minor version 2, still read): the count of entries, each: column, row, kind, byte count and the
// bytes; cells that share one picture each hold its bytes, and a reader makes entries of the same bytes one
// picture again, which the limits below count once.
// Pictures that give no PNG bytes are left out.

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
    static constexpr char kTag[5] = "CPIS";
    static constexpr char kRepeatedTag[5] = "CPIC";

    // The payload of a "CPIS" record; false, with nothing written, for a sheet without pictures.
    static bool Write(ByteWriter& out, const Sheet& sheet);
    // Read the payload of a "CPIS" record, or of a "CPIC" one. False, with *why, when an entry is damaged,
    // its bytes are no picture, the picture would decode to more than kMaxPictureBytes, or the pictures go
    // beyond what the buffer's others left of the budget, which they reduce.
    static bool Read(ByteReader& in, Sheet& sheet, PictureBudget* budget, std::wstring* why);
    static bool ReadRepeated(ByteReader& in, Sheet& sheet, PictureBudget* budget, std::wstring* why);
};

} // namespace rux::spread
