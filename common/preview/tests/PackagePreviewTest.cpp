// The package preview: the picture entry found whatever its letter case, fitted
// and centred on white, and hostile packages (no archive, no entry, an entry or
// a picture past the bounds, bytes that are no picture) refused or left white.

#include "common/preview/PackagePreview.h"
#include "common/preview/tests/PreviewFixtures.h"

#include "platform/gdi/objects/Gdi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using rux::common::DrawPackagePreview;
using rux::common::FitPictureRect;
using rux::common::PreviewResult;
using namespace rux::common::testing;

constexpr COLORREF kRed = RGB(200, 20, 20);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Gives each test a folder of its own and one bitmap slot. GoogleTest runs TearDown before the
// destructor, so the folder goes first and the last bitmap is freed after it.
class PackagePreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rux-preview-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // Each call writes to the same path, so a new package replaces the one before: a test that
    // needs two files at once has to name the other itself.
    fs::path Package(const std::string& entry, const std::vector<std::uint8_t>& bytes)
    {
        const fs::path path = folder_ / "A.rux3";
        EXPECT_TRUE(WritePackage(path, entry, bytes));
        return path;
    }
    // Draws the preview and keeps the bitmap for the checks; freed after the test.
    PreviewResult Draw(const fs::path& path, int width, int height)
    {
        // The slot is overwritten without freeing what it held. A test that draws more than once
        // calls TearDownBitmap before the next draw if the last one gave a bitmap.
        const PreviewResult result = DrawPackagePreview(path, width, height, &bitmap_);
        return result;
    }
    // Samples every seventh pixel both ways, 36 of them for 40 x 40. The assertion stops this
    // helper at the first mismatch, not the calling test.
    void ExpectAllWhite(int width, int height)
    {
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 7)
                ASSERT_EQ(PixelAt(bitmap_, x, y), kWhite) << x << ", " << y;
    }
    // The slot keeps its old value, so a call in the middle of a test must be followed by Draw,
    // which sets it to null or to a new bitmap before the destructor frees it again.
    void TearDownBitmap()
    {
        if (bitmap_ != nullptr)
            DeleteObject(bitmap_);
    }
    ~PackagePreview() override { TearDownBitmap(); }

    fs::path folder_;
    HBITMAP bitmap_ = nullptr;
};

TEST(PackagePreviewFit, LongerSideFillsThePreviewAndThePictureIsCentred)
{
    struct Case {
        int pictureWidth, pictureHeight, width, height;
        RECT expected;
    };
    // Right and bottom are exclusive. In the second row the scale is 96 / 200 = 0.48, which makes
    // the picture 48 x 96, and (96 - 48) / 2 = 24 puts it at columns 24 to 71.
    const Case cases[] = {
        {200, 100, 96, 96, {0, 24, 96, 72}},  // twice as wide: white bands above and below
        {100, 200, 96, 96, {24, 0, 72, 96}},  // twice as high: bands left and right
        {50, 50, 96, 96, {0, 0, 96, 96}},     // a small square grows to the whole preview
        {1, 10000, 96, 96, {47, 0, 48, 96}},  // a sliver keeps at least one pixel
        {200, 100, 128, 32, {32, 0, 96, 32}}, // a wide preview: the height decides
        {0, 100, 96, 96, {0, 0, 0, 0}},       // no picture size: nothing placed
    };
    for (const Case& c : cases) {
        const RECT rect = FitPictureRect(c.pictureWidth, c.pictureHeight, c.width, c.height);
        EXPECT_EQ(rect.left, c.expected.left) << c.pictureWidth << "x" << c.pictureHeight;
        EXPECT_EQ(rect.top, c.expected.top) << c.pictureWidth << "x" << c.pictureHeight;
        EXPECT_EQ(rect.right, c.expected.right) << c.pictureWidth << "x" << c.pictureHeight;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.pictureWidth << "x" << c.pictureHeight;
    }
}

// The picture is placed as 96 x 48 in rows 24 to 71. The rows checked lie just inside and just
// outside both edges, at the left, middle and right, so a shifted, narrower or stretched picture
// would fail.
TEST_F(PackagePreview, WidePictureIsDrawnAcrossTheMiddleBand)
{
    ASSERT_EQ(Draw(Package("Image.jpeg", SolidJpeg(200, 100, kRed)), 96, 96), PreviewResult::Drawn);
    for (int x : {0, 48, 95}) {
        EXPECT_EQ(PixelAt(bitmap_, x, 22), kWhite) << x;
        // JPEG is lossy, so the red is compared with a tolerance; the white around it was never
        // encoded and must match exactly.
        EXPECT_TRUE(Near(PixelAt(bitmap_, x, 26), kRed)) << x;
        EXPECT_TRUE(Near(PixelAt(bitmap_, x, 69), kRed)) << x;
        EXPECT_EQ(PixelAt(bitmap_, x, 73), kWhite) << x;
    }
}

TEST_F(PackagePreview, HighPictureIsDrawnDownTheMiddleBand)
{
    // The same check turned on its side: the picture covers columns 24 to 71 over the full height.
    ASSERT_EQ(Draw(Package("Image.jpeg", SolidJpeg(100, 200, kRed)), 96, 96), PreviewResult::Drawn);
    for (int y : {0, 48, 95}) {
        EXPECT_EQ(PixelAt(bitmap_, 22, y), kWhite) << y;
        EXPECT_TRUE(Near(PixelAt(bitmap_, 26, y), kRed)) << y;
        EXPECT_TRUE(Near(PixelAt(bitmap_, 69, y), kRed)) << y;
        EXPECT_EQ(PixelAt(bitmap_, 73, y), kWhite) << y;
    }
}

TEST_F(PackagePreview, PictureEntryIsFoundWhateverItsLetterCase)
{
    for (const char* name : {"Image.jpeg", "IMAGE.JPEG", "image.Jpeg"}) {
        // Frees the bitmap of the round before; in the first round there is none yet.
        TearDownBitmap();
        EXPECT_EQ(Draw(Package(name, SolidJpeg(32, 32, kRed)), 16, 16), PreviewResult::Drawn) << name;
        EXPECT_TRUE(Near(PixelAt(bitmap_, 8, 8), kRed)) << name;
    }
}

// Covers four ways to have no picture: a file that is no archive, an archive without the entry, a
// folder and a missing path. The bitmap must stay null in each case, which is also why nothing is
// freed between the rounds.
TEST_F(PackagePreview, FilesWithoutAPictureEntryGiveNoBitmap)
{
    const fs::path xml = folder_ / "plain.rux3";
    std::ofstream(xml) << "<?xml version=\"1.0\"?><Project/>";
    const fs::path other = Package("Document.xml", {'<', 'a', '/', '>'});
    // The folder's name contains the entry's name, yet it is refused because it is no regular
    // file.
    const fs::path named = folder_ / "Image.jpeg.rux3";
    fs::create_directory(named); // a folder, not an archive
    for (const fs::path& path : {xml, other, named, folder_ / "missing.rux3"}) {
        EXPECT_EQ(Draw(path, 96, 96), PreviewResult::NoPicture) << path;
        EXPECT_EQ(bitmap_, nullptr) << path;
    }
}

TEST_F(PackagePreview, PictureEntryPastItsBoundIsNeverRead)
{
    // Zeros deflate to almost nothing: the archive is small, the entry is not.
    const std::vector<std::uint8_t> large(rux::common::kMaxPackagePictureBytes + 1, 0);
    // The entry is one byte over the limit of 16 MiB, the smallest size that must be refused.
    const fs::path path = Package("Image.jpeg", large);
    // Shows that the refusal comes from the unpacked size, as the archive itself is far below the
    // limit.
    EXPECT_LT(fs::file_size(path), 1u << 20);
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(rux::common::ReadPackagePictureBytes(path, &bytes, &error));
    // Checks for the cause as well, so a package refused for some other reason would not pass.
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(Draw(path, 96, 96), PreviewResult::NoPicture);
}

TEST_F(PackagePreview, UndecodablePicturesLeaveTheWhitePreview)
{
    const std::vector<std::uint8_t> jpeg = SolidJpeg(64, 32, kRed);
    // The first 20 bytes of a real JPEG, too few to hold a picture.
    const std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + 20);
    // These entries can all be read, the empty one included, so the result is Blank and not
    // NoPicture. The claimed 65000 x 65000 comes to 4,225,000,000 pixels against a limit of
    // 25,165,824. The 12001 x 4 picture has only 48,004 pixels, so the side limit alone refuses
    // it.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"no picture at all", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}},
        {"an empty entry", {}},
        {"a header cut short", cut},
        {"a claimed size past the pixel bound", WithClaimedSize(jpeg, 65000, 65000)},
        {"a real picture past the side bound", SolidJpeg(rux::common::kMaxPackagePictureSide + 1, 4, kRed)},
    };
    for (const auto& [what, bytes] : cases) {
        TearDownBitmap();
        // This has to stop the test on failure, because the white check reads the bitmap.
        ASSERT_EQ(Draw(Package("Image.jpeg", bytes), 40, 40), PreviewResult::Blank) << what;
        ExpectAllWhite(40, 40);
    }
}

TEST_F(PackagePreview, SizesOutsideTheBoundsGiveNoBitmap)
{
    // The package is a good one, so a refusal can come only from the size asked for.
    const fs::path path = Package("Image.jpeg", SolidJpeg(8, 8, kRed));
    // A zero width, a negative height and 2049, the first side past the limit. Writing out the
    // first pair gives the list its type, which the bare braces after it cannot.
    for (const auto& [width, height] : {std::pair{0, 96}, {96, -1}, {rux::common::kMaxPreviewSide + 1, 96}}) {
        EXPECT_EQ(Draw(path, width, height), PreviewResult::BadSize) << width << "x" << height;
        EXPECT_EQ(bitmap_, nullptr);
    }
}

TEST_F(PackagePreview, PictureAtItsOwnSizeForTheTemplateList)
{
    // No fitting takes place here: the bitmap keeps the 60 x 20 of the JPEG, and the entry is
    // again found in another letter case.
    HBITMAP picture = rux::common::LoadPackagePicture(Package("IMAGE.JPEG", SolidJpeg(60, 20, kRed)));
    ASSERT_NE(picture, nullptr);
    BITMAP description{};
    ASSERT_NE(GetObjectW(picture, sizeof description, &description), 0);
    EXPECT_EQ(description.bmWidth, 60);
    EXPECT_EQ(description.bmHeight, 20);
    // This bitmap is not in the fixture's slot, so the test frees it itself.
    DeleteObject(picture);
    // Without a canvas to fall back on, a picture past the limits gives null here, where a preview
    // would give a white bitmap.
    EXPECT_EQ(
        rux::common::LoadPackagePicture(Package("Image.jpeg", WithClaimedSize(SolidJpeg(8, 8, kRed), 65000, 65000))),
        nullptr);
}

} // namespace
