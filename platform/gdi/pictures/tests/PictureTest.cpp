// Pictures in and out of bitmaps: encoders chosen by extension or MIME type,
// memory round trips, damaged input, and files replaced only when complete.

#include "platform/gdi/tests/MemoryCanvas.h"

#include "platform/gdi/pictures/Pictures.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace {

std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

// A picture with distinct quarters, so a round trip shows it kept its layout.
void PaintQuarters(MemoryCanvas& canvas)
{
    // One colour per quarter in reading order: quarter 1 lands at x 16, y 0 and quarter 3 at x 16,
    // y 16. FillRect leaves out the right and bottom edges, so the squares meet at 16 without
    // overlapping. Four different colours make a flipped or mirrored picture fail the comparison.
    const COLORREF colours[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210), RGB(240, 220, 40)};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int x = (quarter % 2) * 16;
        const int y = (quarter / 2) * 16;
        RECT rect{x, y, x + 16, y + 16};
        HBRUSH brush = CreateSolidBrush(colours[quarter]);
        FillRect(canvas.Dc(), &rect, brush);
        DeleteObject(brush);
    }
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    // The destructor closes and flushes the file on return, so a load that follows sees the bytes.
    // A failed ASSERT here ends just this helper; the calling test runs on.
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool Near(COLORREF actual, COLORREF expected, int tolerance)
{
    // The channel values are promoted to int before the subtraction, so a darker actual value
    // gives a negative difference for abs instead of wrapping. Each channel must be within
    // tolerance on its own: with tolerance 2, 128 against 127 passes and 124 does not.
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    // The result of BitmapPixels is dereferenced unchecked, so callers first assert that their
    // bitmap exists.
    const QColor color = rux::gdi::BitmapPixels(bitmap)->pixelColor(x, y);
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
}

TEST(Pictures, JpegWrittenToMemoryReadsBack)
{
    MemoryCanvas canvas(32, 32);
    PaintQuarters(canvas);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(SaveBitmapToMemory(canvas.Bitmap(), L"image/jpeg", bytes));
    // Stops the test before the two index reads below if the encoder produced next to nothing.
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8) << "a JPEG starts with its start-of-image marker";
    HBITMAP decoded = LoadBitmapFromMemory(bytes.data(), bytes.size());
    ASSERT_NE(decoded, nullptr);
    BITMAP description{};
    GetObjectW(decoded, sizeof(description), &description);
    EXPECT_EQ(description.bmWidth, 32);
    EXPECT_EQ(description.bmHeight, 32);
    // JPEG is lossy, so colours are compared with a tolerance of 24 per channel. The points lie
    // well inside the first and last quarters (0 to 15 and 16 to 31), away from the edges where
    // neighbouring colours bleed into each other.
    EXPECT_TRUE(Near(PixelOf(decoded, 7, 7), canvas.Pixel(7, 7), 24));
    EXPECT_TRUE(Near(PixelOf(decoded, 24, 24), canvas.Pixel(24, 24), 24));
    DeleteObject(decoded);
}

TEST(Pictures, PngFileKeepsEveryPixel)
{
    QTemporaryDir folder;
    MemoryCanvas canvas(32, 32);
    PaintQuarters(canvas);
    // The upper-case extension makes the save depend on a lookup that ignores case.
    const std::wstring path = Wide(folder.filePath(QStringLiteral("1.PNG")));
    ASSERT_TRUE(SaveBitmapFile(canvas.Bitmap(), path.c_str()));
    HBITMAP loaded = LoadBitmapFile(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // PNG is lossless, so the colours must be equal. Steps of 5 give 0, 5, ... 30 both ways, 49
    // samples that reach all four quarters.
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 32; x += 5)
            ASSERT_EQ(PixelOf(loaded, x, y), canvas.Pixel(x, y)) << x << "," << y;
    DeleteObject(loaded);
}

TEST(Pictures, EncoderIsChosenByExtensionWhateverItsCase)
{
    struct Case {
        const wchar_t* extension;
        bool served;
    };
    // The table also pins the odd spellings: an extension without its dot is served, while an
    // empty one and a lone dot are not. BMP has no encoder although pictures of that format can be
    // loaded.
    const Case cases[] = {{L".jpg", true},  {L".JPG", true}, {L"jpeg", true}, {L".jpe", true},
                          {L".jfif", true}, {L".png", true}, {L".Png", true}, {L".bmp", false},
                          {L".gif", false}, {L"", false},    {L".", false}};
    for (const Case& c : cases)
        EXPECT_EQ(HasPictureEncoder(c.extension), c.served) << QString::fromWCharArray(c.extension).toStdString();
    std::vector<BYTE> bytes;
    MemoryCanvas canvas(4, 4);
    EXPECT_TRUE(SaveBitmapToMemory(canvas.Bitmap(), L"image/png", bytes));
    // Memory saves are chosen by MIME type, and an unknown type must be reported as a failure
    // instead of falling back to another encoder.
    EXPECT_FALSE(SaveBitmapToMemory(canvas.Bitmap(), L"image/x-unknown", bytes));
}

TEST(Pictures, FailedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("tile.bmp"));
    WriteFile(name, "old contents");
    MemoryCanvas canvas(4, 4);
    EXPECT_FALSE(SaveBitmapFile(canvas.Bitmap(), Wide(name).c_str())) << "no encoder for .bmp";
    // Deleting the bitmap at once leaves a handle that no longer names a picture. The .png name
    // does have an encoder, so this save has to fail because of the bitmap, a different path from
    // the .bmp case above.
    HBITMAP stale = CreateCompatibleBitmap(canvas.Dc(), 2, 2);
    DeleteObject(stale);
    EXPECT_FALSE(SaveBitmapFile(stale, Wide(folder.filePath(QStringLiteral("x.png"))).c_str()));
    // A failed save must not leave an empty or partial file behind under the new name either.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("x.png"))));
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));
}

TEST(Pictures, DamagedOrMissingPicturesGiveNoBitmap)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("broken.jpg"));
    // The first four bytes are how a JPEG commonly begins, so the file looks right at the start
    // and is found broken only further in.
    WriteFile(name, "\xFF\xD8\xFF\xE0 not really a picture");
    EXPECT_EQ(LoadBitmapFile(Wide(name).c_str()), nullptr);
    EXPECT_EQ(LoadBitmapFile(Wide(folder.filePath(QStringLiteral("none.png"))).c_str()), nullptr);
    // Here nothing resembles a picture header, and the call after it covers a null pointer with
    // length 0.
    const BYTE garbage[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(LoadBitmapFromMemory(garbage, sizeof(garbage)), nullptr);
    EXPECT_EQ(LoadBitmapFromMemory(nullptr, 0), nullptr);
}

// A BMP header of 54 bytes claiming the given size, with the pixels of its first row.
QByteArray BmpHeader(qint32 width, qint32 height)
{
    // 54 is the 14-byte file header plus the 40-byte info header. Fields not set below stay zero,
    // which for the compression field means plain uncompressed pixels.
    QByteArray bytes(54, '\0');
    // Writes a value low byte first, as BMP stores its numbers: 1025 in 4 bytes becomes 01 04 00
    // 00.
    const auto put = [&](int at, qint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 60, 4);  // file size
    put(10, 54, 4); // pixel offset
    put(14, 40, 4); // info header size
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);  // planes
    put(28, 24, 2); // bits per pixel
    // Six more bytes, two pixels of three bytes each, bring the file to the 60 bytes its header
    // states, whatever width and height it claims.
    return bytes + QByteArray(6, '\x7f');
}

// Skins and backgrounds take pictures within limits, judged from the header
// before anything is decoded: a 60-byte file claiming 3 million rows is refused.
TEST(Pictures, BoundedLoadsRefusePicturesPastTheLimitsBeforeDecoding)
{
    QTemporaryDir folder;
    // The rows probe a side limit of 1024 and a pixel limit of 65,536 separately: 1025 by 1 is one
    // too wide with few pixels, while 1000 by 1000 has permitted sides but a million pixels.
    const PictureLimits limits{1024, 1024 * 64};
    struct Row {
        const char* what;
        QByteArray bytes;
        bool loads;
    };
    const Row rows[] = {
        {"small", BmpHeader(2, 1), true},
        {"3 million rows", BmpHeader(1, 3014672), false},
        {"too wide", BmpHeader(1025, 1), false},
        {"too many pixels", BmpHeader(1000, 1000), false},
        {"no picture", QByteArray("not a picture"), false},
    };
    for (const Row& row : rows) {
        const QString name = folder.filePath("part.bmp");
        // Opening for writing alone truncates the file, so nothing of the previous row's picture
        // remains under the shared name.
        WriteFile(name, row.bytes);
        HBITMAP bitmap = LoadBitmapFileWithin(Wide(name).c_str(), limits);
        EXPECT_EQ(bitmap != nullptr, row.loads) << row.what;
        if (bitmap != nullptr)
            DeleteObject(bitmap);
    }
    // A named pipe is refused without waiting for a writer.
    const QString pipe = folder.filePath("pipe.bmp");
    // Opening a pipe for reading normally blocks until another process opens it for writing, so a
    // mistake here would show as a hanging test, not a failed one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(LoadBitmapFileWithin(Wide(pipe).c_str(), limits), nullptr);
}

TEST(Pictures, EveryReadFormatIsRecognisedByContent)
{
    QTemporaryDir folder;
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    // Each picture is stored under a name that claims another format: the content decides.
    const char* formats[] = {"BMP", "PNG", "JPEG"};
    for (const char* format : formats) {
        const QString name = folder.filePath(QStringLiteral("%1.gif").arg(QLatin1String(format)));
        // The explicit format argument overrides the suffix, so BMP.gif really holds BMP data.
        ASSERT_TRUE(picture.save(name, format)) << format;
        HBITMAP loaded = LoadBitmapFile(Wide(name).c_str());
        ASSERT_NE(loaded, nullptr) << format;
        // The tolerance is there for JPEG; the other two formats keep the red exactly.
        EXPECT_TRUE(Near(PixelOf(loaded, 1, 1), RGB(255, 0, 0), 8)) << format;
        DeleteObject(loaded);
    }
    // A one-pixel red GIF: header, a two-colour table, one image of LZW codes clear, 0, end.
    const BYTE gif[] = {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0,    0, 0,   0,
                        0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B};
    HBITMAP decoded = LoadBitmapFromMemory(gif, sizeof(gif));
    ASSERT_NE(decoded, nullptr);
    // GIF stores palette entries without loss, so no tolerance is needed.
    EXPECT_EQ(PixelOf(decoded, 0, 0), RGB(255, 0, 0));
    DeleteObject(decoded);
}

TEST(Pictures, TranslucentPixelsAreLaidOverWhite)
{
    QTemporaryDir folder;
    QImage picture(4, 2, QImage::Format_ARGB32);
    // The whole picture starts clear; then one pixel becomes opaque red and one half-transparent
    // black, which gives the three cases checked below.
    picture.fill(Qt::transparent);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    picture.setPixelColor(1, 0, QColor(0, 0, 0, 128));
    const QString png = folder.filePath(QStringLiteral("clear.png"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    HBITMAP laid = LoadBitmapFile(Wide(png).c_str());
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(PixelOf(laid, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(laid, 3, 1), RGB(255, 255, 255));
    // Black at alpha 128 over white leaves 255 - 128 = 127 in each channel; the tolerance of 2
    // allows for rounding in the blend.
    EXPECT_TRUE(Near(PixelOf(laid, 1, 0), RGB(127, 127, 127), 2));
    DeleteObject(laid);
}

} // namespace
