/*
 * Turns a solid colour into JPEG bytes, can rewrite the size those bytes claim, and packs them as
 * a zip entry. For checking, a pixel is read back from a bitmap and compared channel by channel.
 * The functions share no state.
 */
#include "common/preview/tests/PreviewFixtures.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"
#include "platform/zip/ZipWriter.h"

#include <cstdlib>

namespace rux::common::testing {

std::vector<std::uint8_t> SolidJpeg(int width, int height, COLORREF colour)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // The bitmap must leave the DC before it is deleted, since GDI does not delete a selected
    // bitmap.
    SelectObject(dc, old);
    DeleteDC(dc);
    std::vector<std::uint8_t> bytes;
    SaveBitmapToMemory(bitmap, L"image/jpeg", bytes);
    DeleteObject(bitmap);
    return bytes;
}

std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> jpeg, int width, int height)
{
    // The baseline or progressive frame header: marker, length (2), precision (1), height (2), width (2).
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2)) {
            // Sizes are stored high byte first: 300 is 0x012C, so 0x01 and then 0x2C. Only the
            // first header found is changed; the picture data stays as it was.
            jpeg[at + 5] = std::uint8_t(height >> 8);
            jpeg[at + 6] = std::uint8_t(height);
            jpeg[at + 7] = std::uint8_t(width >> 8);
            jpeg[at + 8] = std::uint8_t(width);
            break;
        }
    }
    return jpeg;
}

bool WritePackage(const std::filesystem::path& path, const std::string& entry, const std::vector<std::uint8_t>& bytes)
{
    rux::zip::ZipWriter zip;
    return zip.Create(path) && zip.AddEntry(entry, bytes) && zip.Commit();
}

COLORREF PixelAt(HBITMAP bitmap, int x, int y)
{
    BITMAP description{};
    if (GetObjectW(bitmap, sizeof description, &description) == 0 || description.bmBits == nullptr ||
        x >= description.bmWidth || y >= description.bmHeight)
        return CLR_INVALID;
    // Assumes four bytes per pixel in the order blue, green, red. With rows of 40 bytes, (3, 2)
    // lies at 2 * 40 + 3 * 4 = 92.
    const auto* pixel = static_cast<const std::uint8_t*>(description.bmBits) + y * description.bmWidthBytes + x * 4;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

bool Near(COLORREF actual, COLORREF expected, int tolerance)
{
    // The channels widen to int, so 10 - 30 gives -20 and not a wrapped value.
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}

} // namespace rux::common::testing
