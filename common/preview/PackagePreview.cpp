/*
 * Turns the picture entry of a document package into a bitmap, either at its own size or fitted
 * and centred on a white canvas. Both ways first read the entry through one bounded reader, and
 * both decode under the same picture limits. For a preview the size is checked before the file is
 * touched, the canvas is painted white, and the picture is drawn over it, so a picture that does
 * not decode still leaves a usable white bitmap. Bitmaps returned from here belong to the caller.
 */
#include "common/preview/PackagePreview.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"
#include "platform/zip/ZipReader.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace rux::common {

namespace {

constexpr PictureLimits kPictureLimits{kMaxPackagePictureSide, kMaxPackagePicturePixels};

// A device-independent 32-bit bitmap of the size, its rows top first.
HBITMAP NewDibSection(HDC dc, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    // A negative height asks GDI for rows stored from the top down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// A memory device context with a new bitmap selected, released together.
class Canvas {
public:
    Canvas(int width, int height) : dc_(CreateCompatibleDC(nullptr)), bitmap_(NewDibSection(dc_, width, height))
    {
        // The old bitmap is recorded only when both the context and the new bitmap exist, so this
        // one handle also tells whether the canvas can be used.
        if (dc_ != nullptr && bitmap_ != nullptr)
            old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas()
    {
        // The bitmap is selected out first, because GDI does not delete one properly while a
        // context still holds it.
        if (old_ != nullptr)
            SelectObject(dc_, old_);
        if (bitmap_ != nullptr)
            DeleteObject(bitmap_);
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ready() const { return old_ != nullptr; }
    HDC Dc() const { return dc_; }
    // Hands the bitmap over: the canvas no longer frees it.
    HBITMAP Release()
    {
        // Needs a ready canvas. Deselecting frees the bitmap for use in another context, and
        // clearing both handles leaves the destructor only the context to delete.
        SelectObject(dc_, old_);
        old_ = nullptr;
        return std::exchange(bitmap_, nullptr);
    }

private:
    // The order of these two matters: members are initialised as declared, and the bitmap is
    // created from the context.
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_ = nullptr;
};

void FillWhite(HDC dc, int width, int height)
{
    const RECT all{0, 0, width, height};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
}

// Draws the picture, decoded straight at its fitted size, onto the canvas; false when it cannot be decoded.
bool DrawPicture(const std::vector<std::uint8_t>& bytes, HDC dc, int width, int height)
{
    SIZE size{};
    // The size is needed before decoding, since the fitted rectangle and so the size to decode at
    // follow from it.
    if (!PictureSizeInMemory(bytes.data(), bytes.size(), &size))
        return false;
    const RECT place = FitPictureRect(size.cx, size.cy, width, height);
    const SIZE placeSize{place.right - place.left, place.bottom - place.top};
    HBITMAP picture = LoadBitmapFromMemoryWithin(bytes.data(), bytes.size(), kPictureLimits, placeSize);
    if (picture == nullptr)
        return false;
    BITMAP decoded{};
    // The bitmap is asked for its real size rather than assumed to match the place; StretchBlt
    // makes up a difference.
    GetObjectW(picture, sizeof decoded, &decoded);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, picture);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, place.left, place.top, placeSize.cx, placeSize.cy, source, 0, 0, decoded.bmWidth, decoded.bmHeight,
               SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
    return true;
}

} // namespace

bool ReadPackagePictureBytes(const std::filesystem::path& package, std::vector<std::uint8_t>* bytes, std::string* error)
{
    rux::zip::ZipReader zip;
    // Both limits are set before the archive is opened, and they are equal because a single entry
    // is all that is read.
    zip.SetMaxEntrySize(kMaxPackagePictureBytes);
    zip.SetMaxTotalSize(kMaxPackagePictureBytes);
    std::error_code kind;
    // A pipe or a device would hold the read, or never end.
    if (!std::filesystem::is_regular_file(package, kind) || !zip.Open(package) ||
        !zip.ReadEntry(kPackagePictureEntry, bytes)) {
        // When the file is not a regular one the reader was never used and has no text of its own,
        // so the message is made here.
        if (error != nullptr)
            *error = zip.ErrorText().empty() ? "\"" + package.string() + "\" is no regular file." : zip.ErrorText();
        // On failure the caller gets an empty vector, whatever it held before or the read left in
        // it.
        bytes->clear();
        return false;
    }
    return true;
}

HBITMAP LoadPackagePicture(const std::filesystem::path& package)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadPackagePictureBytes(package, &bytes, nullptr))
        return nullptr;
    return LoadBitmapFromMemoryWithin(bytes.data(), bytes.size(), kPictureLimits);
}

RECT FitPictureRect(int pictureWidth, int pictureHeight, int width, int height)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || width <= 0 || height <= 0)
        return {0, 0, 0, 0};
    // The smaller ratio keeps the whole picture inside. For 200 x 100 in 128 x 32 the ratios are
    // 0.64 and 0.32, so it is placed as 64 x 32 at x = 32.
    const double scale = std::min(double(width) / pictureWidth, double(height) / pictureHeight);
    // Rounding can reach 0 for a sliver: 1 x 10000 in 96 x 96 has a scale of 0.0096, and the width
    // is raised to 1. The upper limit keeps rounding from passing the preview's edge.
    const int placedWidth = std::clamp(int(std::lround(pictureWidth * scale)), 1, width);
    const int placedHeight = std::clamp(int(std::lround(pictureHeight * scale)), 1, height);
    const int x = (width - placedWidth) / 2;
    const int y = (height - placedHeight) / 2;
    return {x, y, x + placedWidth, y + placedHeight};
}

PreviewResult DrawPackagePreview(const std::filesystem::path& package, int width, int height, HBITMAP* bitmap)
{
    *bitmap = nullptr;
    if (width <= 0 || height <= 0 || width > kMaxPreviewSide || height > kMaxPreviewSide)
        return PreviewResult::BadSize;
    std::vector<std::uint8_t> bytes;
    if (!ReadPackagePictureBytes(package, &bytes, nullptr))
        return PreviewResult::NoPicture;
    Canvas canvas(width, height);
    // A canvas that cannot be made is reported like a missing picture, since there is no bitmap to
    // hand over in either case.
    if (!canvas.Ready())
        return PreviewResult::NoPicture;
    FillWhite(canvas.Dc(), width, height);
    // The result is kept until the bitmap has been released, because a failed decode still hands
    // over the white canvas.
    const bool drawn = DrawPicture(bytes, canvas.Dc(), width, height);
    *bitmap = canvas.Release();
    return drawn ? PreviewResult::Drawn : PreviewResult::Blank;
}

} // namespace rux::common
