#pragma once
// Small packages for the preview tests: a zip archive with a picture entry made
// from a two-colour picture of a chosen size, or with any bytes under any name.

#include "platform/gdi/objects/GdiTypes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rux::common::testing {

// A JPEG of width x height in one colour.
std::vector<std::uint8_t> SolidJpeg(int width, int height, COLORREF colour);
// The JPEG with the size in its frame header replaced: what a hostile file could claim.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> jpeg, int width, int height);
// A zip archive at path with one entry; false when it cannot be written.
bool WritePackage(const std::filesystem::path& path, const std::string& entry, const std::vector<std::uint8_t>& bytes);
// The colour at (x, y) of a DIB section; CLR_INVALID outside it or for another bitmap.
COLORREF PixelAt(HBITMAP bitmap, int x, int y);
// Whether two colours differ by at most tolerance in each channel (JPEG blurs edges).
bool Near(COLORREF actual, COLORREF expected, int tolerance = 24);

} // namespace rux::common::testing
