// Pictures on button and picture cells: kept by the cells (moving with rows and
// columns, cleared with formatting), painted on the sheet and the printed page,
// and carried by the workbook buffer as PNG bytes.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/OlePicture.h"
#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/files/ByteStream.h"
#include "platform/spread/files/CellPictureRecord.h"
#include "platform/spread/files/WorkbookFile.h"
#include "platform/spread/view/PrintLayout.h"
#include "platform/spread/view/SheetGeometry.h"
#include "platform/spread/view/SheetPainter.h"
#include "platform/spread/view/SheetPrinter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string_view>
#include <unistd.h>

namespace rux::spread {
namespace {

using namespace testing;

constexpr DISPID kCol = 22;
constexpr DISPID kRow = 102;
constexpr DISPID kCol2 = 23;
constexpr DISPID kRow2 = 103;
constexpr DISPID kBlockMode = 12;
constexpr DISPID kCellType = 18;
constexpr DISPID kButtonPicture = 135;
constexpr DISPID kButtonText = 138;
constexpr DISPID kButtonPicturePosition = 130;
constexpr DISPID kPictureCenter = 176;
constexpr DISPID kCellPicture = 178;
constexpr DISPID kClearRange = 464;
constexpr DISPID kReset = 479;
constexpr DISPID kInsertRows = 476;
constexpr DISPID kDeleteRows = 471;
constexpr DISPID kInsertCols = 475;
constexpr DISPID kDeleteCols = 470;

// A picture object over a bitmap of one colour, with a black pixel in its top-left corner.
CComVariant MakePicture(QColor colour, int width = 10, int height = 8)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixelColor(0, 0, Qt::black);
    PICTDESC desc;
    desc.bmp.hbitmap = gdi::CreateBitmapFromImage(image);
    CComPtr<IDispatch> picture;
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IDispatch, TRUE, reinterpret_cast<void**>(&picture)), S_OK);
    return CComVariant(picture.p);
}

QImage PixelsOf(IDispatch* picture)
{
    CComQIPtr<IPicture> drawable(picture);
    OLE_HANDLE handle = 0;
    if (!drawable || FAILED(drawable->get_Handle(&handle)))
        return {};
    const QImage* pixels = gdi::BitmapPixels(HandleFromNumber<HBITMAP>(handle));
    return pixels != nullptr ? *pixels : QImage();
}

class CellPictureTest : public ::testing::Test {
protected:
    void SetUp() override { control = MakeComObject<SpreadControl>(); }

    void Address(LONG col, LONG row)
    {
        Put(control, kBlockMode, CComVariant(false));
        Put(control, kCol, CComVariant(col));
        Put(control, kRow, CComVariant(row));
    }
    HRESULT PutPicture(LONG col, LONG row, DISPID member, const CComVariant& picture)
    {
        Address(col, row);
        return Put(control, member, picture);
    }
    IUnknown* PictureAt(LONG col, LONG row, DISPID member = kCellPicture)
    {
        Address(col, row);
        CComVariant kept = Get(control, member);
        return kept.vt == VT_DISPATCH ? CComQIPtr<IUnknown>(kept.pdispVal).p : nullptr;
    }
    void Size(DISPID member, LONG line, double size)
    {
        ASSERT_EQ(Invoke(control, member, DISPATCH_PROPERTYPUT, {CComVariant(line), CComVariant(size)}), S_OK)
            << member;
    }
    void Method(DISPID id, std::vector<CComVariant> arguments)
    {
        ASSERT_EQ(Invoke(control, id, DISPATCH_METHOD, std::move(arguments)), S_OK) << id;
    }
    std::size_t PicturedCells(int sheet = 0)
    {
        std::size_t count = 0;
        control->Book().SheetAt(sheet).ForEachCell(
            [&](std::int32_t, std::int32_t, const Cell& cell) { count += cell.HasPictures() ? 1 : 0; });
        return count;
    }

    // Saves the workbook of a sheet of the row count that shows a red picture in column 2 of every row and a
    // blue button picture in cell 3,1.
    std::vector<std::uint8_t> SavedWithOnePictureOnEveryRow(LONG rows)
    {
        CComVariant red = MakePicture(Qt::red);
        CComVariant blue = MakePicture(Qt::blue);
        Put(control, 68, CComVariant(rows)); // the sheet's row count
        Sheet& sheet = control->Book().SheetAt(0);
        for (LONG row = 1; row <= rows; ++row)
            sheet.At(2, row).SetPicture(CellPictureKind::Picture, red.pdispVal);
        sheet.At(3, 1).SetPicture(CellPictureKind::Button, blue.pdispVal);
        return WorkbookFile::Save(control->Book());
    }

    // Loads a buffer of SavedWithOnePictureOnEveryRow into a control of its own and checks that every row
    // shares one red picture object and the button is blue; the fixture's control is left as it was.
    void ExpectOnePictureSharedByEveryRow(const std::vector<std::uint8_t>& buffer, LONG rows)
    {
        CComPtr<SpreadControl> loaded = MakeComObject<SpreadControl>();
        std::wstring error;
        ASSERT_EQ(WorkbookFile::Load(buffer, loaded->Book(), &error), WorkbookLoad::Loaded)
            << std::string(error.begin(), error.end());
        std::swap(control, loaded);
        EXPECT_EQ(PicturedCells(), std::size_t(rows) + 1);
        IUnknown* first = PictureAt(2, 1);
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(PictureAt(2, rows), first);
        EXPECT_NE(PictureAt(3, 1, kButtonPicture), first);
        Address(2, rows);
        EXPECT_EQ(PixelsOf(Get(control, kCellPicture).pdispVal).pixelColor(1, 1), QColor(Qt::red));
        Address(3, 1);
        EXPECT_EQ(PixelsOf(Get(control, kButtonPicture).pdispVal).pixelColor(1, 1), QColor(Qt::blue));
        std::swap(control, loaded);
    }

    CComPtr<SpreadControl> control;
};

TEST_F(CellPictureTest, PicturesMoveWithInsertedAndDeletedRowsAndColumns)
{
    CComVariant red = MakePicture(Qt::red);
    CComVariant blue = MakePicture(Qt::blue);
    IUnknown* redObject = CComQIPtr<IUnknown>(red.pdispVal).p;
    IUnknown* blueObject = CComQIPtr<IUnknown>(blue.pdispVal).p;
    ASSERT_EQ(PutPicture(3, 4, kCellPicture, red), S_OK);
    ASSERT_EQ(PutPicture(3, 4, kButtonPicture, blue), S_OK);

    struct Step {
        DISPID method;
        LONG first;
        LONG count;
        LONG col; // where the pictures stand afterwards
        LONG row;
    };
    const Step steps[] = {
        {kInsertRows, 2, 3, 3, 7}, {kInsertCols, 1, 2, 5, 7}, {kDeleteRows, 1, 2, 5, 5},
        {kDeleteCols, 4, 1, 4, 5}, {kInsertRows, 6, 1, 4, 5}, // below the cell: it stays
    };
    for (const Step& step : steps) {
        Method(step.method, {CComVariant(step.first), CComVariant(step.count)});
        EXPECT_EQ(PictureAt(step.col, step.row), redObject) << step.method;
        EXPECT_EQ(PictureAt(step.col, step.row, kButtonPicture), blueObject) << step.method;
        EXPECT_EQ(PicturedCells(), 1u) << step.method;
    }
    // Deleting the cell's row takes its pictures along.
    Method(kDeleteRows, {CComVariant(5L), CComVariant(1L)});
    EXPECT_EQ(PicturedCells(), 0u);
}

TEST_F(CellPictureTest, ClearingFormattingResettingAndDeletingTheSheetDropThePictures)
{
    CComVariant picture = MakePicture(Qt::green);
    ASSERT_EQ(PutPicture(2, 2, kCellPicture, picture), S_OK);
    ASSERT_EQ(PutPicture(5, 6, kButtonPicture, picture), S_OK);

    // A data-only clear keeps them, as it keeps styles; a full clear takes them.
    Method(kClearRange, {CComVariant(1L), CComVariant(1L), CComVariant(9L), CComVariant(9L), CComVariant(true)});
    EXPECT_EQ(PicturedCells(), 2u);
    Method(kClearRange, {CComVariant(1L), CComVariant(1L), CComVariant(3L), CComVariant(3L), CComVariant(false)});
    EXPECT_EQ(PictureAt(2, 2), nullptr);
    EXPECT_EQ(PicturedCells(), 1u);

    // Putting nothing takes a picture off.
    ASSERT_EQ(PutPicture(5, 6, kButtonPicture, CComVariant()), S_OK);
    EXPECT_EQ(PicturedCells(), 0u);
    EXPECT_TRUE(control->Book().SheetAt(0).Find(5, 6) == nullptr || control->Book().SheetAt(0).Find(5, 6)->IsBlank());

    ASSERT_EQ(PutPicture(2, 2, kCellPicture, picture), S_OK);
    Method(kReset, {});
    EXPECT_EQ(PicturedCells(), 0u);

    ASSERT_TRUE(control->Book().SetSheetCount(2));
    control->State().workingSheet = 1;
    ASSERT_EQ(PutPicture(2, 2, kCellPicture, picture), S_OK);
    ASSERT_TRUE(control->Book().DeleteSheets(1, 1));
    ASSERT_TRUE(control->Book().SetSheetCount(2));
    EXPECT_EQ(PicturedCells(1), 0u) << "a new sheet in the deleted one's place starts without its pictures";
}

TEST_F(CellPictureTest, AWholeSheetPutReachesOnlyTheCellsThatExist)
{
    Put(control, 68, CComVariant(static_cast<LONG>(kMaxSheetRows)));
    Put(control, 67, CComVariant(static_cast<LONG>(kMaxSheetColumns)));
    control->Book().SetCellText(0, 2, 3, L"a", nullptr);
    control->Book().SetCellText(0, 7, 900000, L"b", nullptr);
    CComVariant picture = MakePicture(Qt::red);
    ASSERT_EQ(PutPicture(-1, -1, kCellPicture, picture), S_OK);
    EXPECT_EQ(PicturedCells(), 2u);
    EXPECT_NE(PictureAt(7, 900000), nullptr);

    // A whole column: only its existing cells; a bounded block: every cell of it.
    ASSERT_EQ(PutPicture(-1, -1, kCellPicture, CComVariant()), S_OK);
    EXPECT_EQ(PicturedCells(), 0u);
    ASSERT_EQ(PutPicture(7, -1, kButtonPicture, picture), S_OK);
    EXPECT_EQ(PicturedCells(), 1u);
    Put(control, kBlockMode, CComVariant(true));
    Put(control, kCol, CComVariant(1L));
    Put(control, kRow, CComVariant(1L));
    Put(control, kCol2, CComVariant(2L));
    Put(control, kRow2, CComVariant(2L));
    ASSERT_EQ(Put(control, kCellPicture, picture), S_OK);
    EXPECT_EQ(PicturedCells(), 5u);
}

TEST_F(CellPictureTest, WhatIsNoPictureIsRefused)
{
    for (const CComVariant& value :
         {CComVariant(12L), CComVariant(L"picture.png"), CComVariant(static_cast<IDispatch*>(control.p))})
        EXPECT_FAILED(PutPicture(2, 2, kCellPicture, value)) << value.vt;
    EXPECT_EQ(PicturedCells(), 0u);
}

// Where the record of a sheet's pictures, of this tag, starts in a buffer; the buffer's size when it has none.
std::size_t RecordAt(const std::vector<std::uint8_t>& bytes, const char* tag)
{
    for (std::size_t at = 16; at + 8 <= bytes.size();) {
        if (std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at)))
            return at;
        at += 8 + (bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                   static_cast<std::size_t>(bytes[at + 7]) << 24);
    }
    return bytes.size();
}

// The pictures a picture record holds once each.
std::vector<std::vector<std::uint8_t>> StoredPictures(ByteReader& in)
{
    std::uint64_t count = 0;
    in.VarUInt(&count);
    std::vector<std::vector<std::uint8_t>> pictures(static_cast<std::size_t>(count));
    for (std::vector<std::uint8_t>& picture : pictures) {
        std::uint64_t size = 0;
        in.VarUInt(&size);
        picture.resize(static_cast<std::size_t>(size));
        for (std::uint8_t& byte : picture)
            in.U8(&byte);
    }
    return pictures;
}

// Where the entries of the buffer's (first) picture record start.
std::size_t EntriesOfPictureRecord(const std::vector<std::uint8_t>& bytes)
{
    const std::size_t at = RecordAt(bytes, CellPictureRecord::kTag);
    EXPECT_LT(at, bytes.size());
    ByteReader in(std::span<const std::uint8_t>(bytes).subspan(at + 8));
    StoredPictures(in);
    return at + 8 + in.Position();
}

TEST_F(CellPictureTest, TheWorkbookBufferKeepsThePicturesPixels)
{
    CComVariant red = MakePicture(Qt::red, 12, 9);
    CComVariant blue = MakePicture(Qt::blue, 5, 7);
    ASSERT_EQ(PutPicture(3, 4, kCellPicture, red), S_OK);
    ASSERT_EQ(PutPicture(6, 1, kButtonPicture, blue), S_OK);
    control->Book().SetCellText(0, 6, 1, L"kept too", nullptr);
    std::vector<std::uint8_t> bytes = WorkbookFile::Save(control->Book());

    Workbook loaded;
    std::wstring error;
    ASSERT_EQ(WorkbookFile::Load(bytes, loaded, &error), WorkbookLoad::Loaded)
        << QString::fromStdWString(error).toStdString();
    const Cell* pictureCell = loaded.SheetAt(0).Find(3, 4);
    const Cell* buttonCell = loaded.SheetAt(0).Find(6, 1);
    ASSERT_TRUE(pictureCell != nullptr && pictureCell->HasPictures());
    ASSERT_TRUE(buttonCell != nullptr && buttonCell->HasPictures());
    EXPECT_EQ(PixelsOf(pictureCell->Picture(CellPictureKind::Picture)), PixelsOf(red.pdispVal));
    EXPECT_EQ(PixelsOf(buttonCell->Picture(CellPictureKind::Button)), PixelsOf(blue.pdispVal));
    EXPECT_EQ(pictureCell->Picture(CellPictureKind::Button), nullptr);
    EXPECT_EQ(loaded.TextAt(0, 6, 1), L"kept too");

    // Damaged picture bytes: refused, and the open workbook stays as it was.
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(png), std::end(png));
    ASSERT_NE(at, bytes.end());
    std::vector<std::uint8_t> damaged = bytes;
    damaged[static_cast<std::size_t>(at - bytes.begin()) + 1] = 'X';
    loaded.SetCellText(0, 1, 1, L"open", nullptr);
    error.clear();
    EXPECT_EQ(WorkbookFile::Load(damaged, loaded, &error), WorkbookLoad::Damaged);
    EXPECT_NE(error.find(L"picture"), std::wstring::npos);
    EXPECT_EQ(loaded.TextAt(0, 1, 1), L"open");
    EXPECT_TRUE(loaded.SheetAt(0).Find(3, 4)->HasPictures());

    // Damaged entries of the record: after the pictures, the entries' count, then each one's column, row,
    // kind and picture.
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"more entries than bytes", 0, 0x7F},
        {"a column left of the row-header columns the sheet has", 1, 0x7F}, // -64
        {"a row beyond the sheet", 2, 0x7E}, // 63, past the sheet's rows once it has fewer
        {"a kind that is neither button nor picture", 3, 2},
        {"a picture beyond those the record holds", 4, 2},
    };
    Put(control, 68, CComVariant(50L));
    bytes = WorkbookFile::Save(control->Book());
    const std::size_t entries = EntriesOfPictureRecord(bytes);
    ASSERT_EQ(bytes[entries], 2) << "two entries";
    for (const Case& c : cases) {
        damaged = bytes;
        damaged[entries + c.offset] = c.value;
        error.clear();
        EXPECT_EQ(WorkbookFile::Load(damaged, loaded, &error), WorkbookLoad::Damaged) << c.what;
        EXPECT_NE(error.find(L"picture"), std::wstring::npos) << c.what;
        EXPECT_EQ(loaded.TextAt(0, 1, 1), L"open") << c.what;
    }
}

// The bytes with their closing checksum made right again after a change.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes)
{
    const std::size_t end = bytes.size() - 12; // the "END " record: tag, length, checksum
    auto crc = static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(end)));
    for (int i = 0; i < 4; ++i)
        bytes[end + 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    return bytes;
}

// One entry of a picture record: the cell, the kind and the position of its picture.
struct PictureEntry {
    std::int32_t col;
    std::int32_t row;
    std::uint8_t kind;
    std::size_t picture;
};

// The payload of a picture record of the tag: each picture once, or in every entry that shows it.
std::vector<std::uint8_t> PicturePayload(const char* tag, const std::vector<std::vector<std::uint8_t>>& pictures,
                                         const std::vector<PictureEntry>& entries)
{
    const bool once = std::string_view(tag) == CellPictureRecord::kTag;
    ByteWriter payload;
    if (once) {
        payload.VarUInt(pictures.size());
        for (const std::vector<std::uint8_t>& picture : pictures) {
            payload.VarUInt(picture.size());
            payload.Raw(picture);
        }
    }
    payload.VarUInt(entries.size());
    for (const PictureEntry& entry : entries) {
        payload.VarInt(entry.col);
        payload.VarInt(entry.row);
        payload.U8(entry.kind);
        if (once) {
            payload.VarUInt(entry.picture);
        } else {
            payload.VarUInt(pictures[entry.picture].size());
            payload.Raw(pictures[entry.picture]);
        }
    }
    return std::move(payload.Bytes());
}

// The buffer with its picture record replaced by one of this tag and payload, its checksum made right.
std::vector<std::uint8_t> WithPictureRecord(const std::vector<std::uint8_t>& good, const char* tag,
                                            const std::vector<std::uint8_t>& payload)
{
    const std::size_t at = RecordAt(good, CellPictureRecord::kTag);
    EXPECT_LT(at, good.size());
    const std::size_t length = good[at + 4] | good[at + 5] << 8 | good[at + 6] << 16 |
                               static_cast<std::size_t>(good[at + 7]) << 24;
    std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at));
    bytes.insert(bytes.end(), tag, tag + 4);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(payload.size() >> (8 * i)));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes.insert(bytes.end(), good.begin() + static_cast<std::ptrdiff_t>(at + 8 + length), good.end());
    return Resealed(bytes);
}

// The buffer as the previous minor version wrote it: its picture record repeats each picture in every entry.
std::vector<std::uint8_t> InRepeatingForm(const std::vector<std::uint8_t>& bytes)
{
    const std::size_t at = RecordAt(bytes, CellPictureRecord::kTag);
    EXPECT_LT(at, bytes.size());
    ByteReader in(std::span<const std::uint8_t>(bytes).subspan(at + 8));
    const std::vector<std::vector<std::uint8_t>> pictures = StoredPictures(in);
    std::uint64_t count = 0;
    in.VarUInt(&count);
    std::vector<PictureEntry> entries(static_cast<std::size_t>(count));
    for (PictureEntry& entry : entries) {
        std::uint64_t picture = 0;
        in.Int32(&entry.col, -100, 100000);
        in.Int32(&entry.row, 0, 100000);
        in.U8(&entry.kind);
        in.VarUInt(&picture);
        entry.picture = static_cast<std::size_t>(picture);
    }
    std::vector<std::uint8_t> repeated = WithPictureRecord(
        bytes, CellPictureRecord::kRepeatedTag, PicturePayload(CellPictureRecord::kRepeatedTag, pictures, entries));
    repeated[12] = 2;
    return Resealed(repeated);
}

TEST_F(CellPictureTest, ReadersThatDoNotKnowThePictureRecordSkipIt)
{
    ASSERT_EQ(PutPicture(2, 2, kCellPicture, MakePicture(Qt::red)), S_OK);
    control->Book().SetCellText(0, 3, 3, L"text", nullptr);
    std::vector<std::uint8_t> bytes = WorkbookFile::Save(control->Book());
    const std::size_t at = RecordAt(bytes, CellPictureRecord::kTag);
    ASSERT_LT(at, bytes.size());

    // A record this reader does not know stands where an older one meets the pictures.
    bytes[at] = 'X';
    Workbook loaded;
    std::wstring error;
    ASSERT_EQ(WorkbookFile::Load(Resealed(bytes), loaded, &error), WorkbookLoad::Loaded);
    EXPECT_EQ(loaded.TextAt(0, 3, 3), L"text");
    const Cell* cell = loaded.SheetAt(0).Find(2, 2);
    EXPECT_TRUE(cell == nullptr || !cell->HasPictures());

    // A buffer of the previous minor version, which has no pictures, reads as before.
    control->Book().ClearBlock(0, CellBlock{2, 2, 2, 2}, false);
    bytes = WorkbookFile::Save(control->Book());
    ASSERT_EQ(RecordAt(bytes, CellPictureRecord::kTag), bytes.size());
    bytes[12] = 1;
    ASSERT_EQ(WorkbookFile::Load(Resealed(bytes), loaded, &error), WorkbookLoad::Loaded);
    EXPECT_EQ(loaded.TextAt(0, 3, 3), L"text");
}

// The start of a PNG file that says it is width x height pixels, with no pixels after it.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&](const char* type, std::vector<std::uint8_t> data) {
        auto put32 = [&](std::uint32_t value) {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        };
        put32(static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), typed.begin(), typed.end());
        put32(static_cast<std::uint32_t>(crc32(0L, typed.data(), static_cast<uInt>(typed.size()))));
    };
    std::vector<std::uint8_t> header;
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(value >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {});
    chunk("IEND", {});
    return bytes;
}

TEST_F(CellPictureTest, PicturesThatWouldDecodeBeyondTheBoundsAreRefused)
{
    ASSERT_EQ(PutPicture(2, 2, kCellPicture, MakePicture(Qt::red)), S_OK);
    const std::vector<std::uint8_t> good = WorkbookFile::Save(control->Book());

    // The buffer with its picture record, of either form, holding these pictures (one bounded, compressed
    // header each) instead, each on a cell of its own.
    auto withPictures = [&](const char* tag, const std::vector<std::vector<std::uint8_t>>& pictures) {
        std::vector<PictureEntry> entries;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            entries.push_back(PictureEntry{1, static_cast<std::int32_t>(i) + 1, 1, i});
        return WithPictureRecord(good, tag, PicturePayload(tag, pictures, entries));
    };
    const std::vector<std::uint8_t> nearBound = PngHeaderOnly(4096, 4000); // 62.5 MB decoded
    struct Case {
        const char* what;
        std::vector<std::vector<std::uint8_t>> pictures;
        const wchar_t* why;
    } cases[] = {
        {"one picture beyond its bound", {PngHeaderOnly(4097, 4096)}, L"larger than"},
        {"a picture of 100,000 x 100,000 pixels", {PngHeaderOnly(100000, 100000)}, L"larger than"},
        {"five pictures beyond the bound of all",
         {nearBound, PngHeaderOnly(4096, 3999), PngHeaderOnly(4096, 3998), PngHeaderOnly(4096, 3997),
          PngHeaderOnly(4096, 3996)},
         L"larger than"},
        {"one picture within the bounds but without its pixels", {nearBound}, L"cannot be read"},
    };
    Workbook open;
    open.SetCellText(0, 1, 1, L"open", nullptr);
    const std::vector<std::uint8_t> before = WorkbookFile::Save(open);
    for (const char* tag : {CellPictureRecord::kTag, CellPictureRecord::kRepeatedTag})
        for (const Case& item : cases) {
            std::wstring error;
            EXPECT_EQ(WorkbookFile::Load(withPictures(tag, item.pictures), open, &error), WorkbookLoad::Damaged)
                << tag << ": " << item.what;
            EXPECT_NE(error.find(item.why), std::wstring::npos) << tag << ": " << item.what;
            EXPECT_EQ(WorkbookFile::Save(open), before) << tag << ": " << item.what;
        }
}

// A sheet that shows one state picture on each of its many rows: more cells than the pictures a buffer may
// bring, yet one picture, which comes back as one object that every cell shares.
TEST_F(CellPictureTest, OnePictureOnMoreCellsThanTheBoundAllowsPicturesComesBackShared)
{
    const LONG rows = static_cast<LONG>(kMaxPictures) + 1;
    const std::vector<std::uint8_t> bytes = SavedWithOnePictureOnEveryRow(rows);

    ExpectOnePictureSharedByEveryRow(bytes, rows);
}

// A picture that many cells show is written once; a buffer of the previous minor version, which repeats it in
// every entry, reads the same.
TEST_F(CellPictureTest, APictureManyCellsShowIsWrittenOnceAndTheRepeatingFormStillReads)
{
    const LONG rows = 200;
    const std::vector<std::uint8_t> bytes = SavedWithOnePictureOnEveryRow(rows);
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
    std::size_t written = 0;
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), std::begin(png), std::end(png))) != bytes.end();
         ++at)
        ++written;
    EXPECT_EQ(written, 2u);

    for (const std::vector<std::uint8_t>& buffer : {bytes, InRepeatingForm(bytes)})
        ExpectOnePictureSharedByEveryRow(buffer, rows);
    const std::vector<std::uint8_t> repeated = InRepeatingForm(bytes);
    EXPECT_LT(RecordAt(repeated, CellPictureRecord::kRepeatedTag), repeated.size());
}

// Paints cell (col, row) of sheet 0 alone, as the sheet window does, and gives its pixels.
QImage PaintCell(Workbook& book, std::int32_t col, std::int32_t row)
{
    const Sheet& sheet = book.SheetAt(0);
    QImage image(static_cast<int>(PixelsOfColumn(sheet, col)), static_cast<int>(PixelsOfRow(sheet, row)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SheetPaintOptions options;
    options.grid = false;
    options.colHeaders = false;
    options.rowHeaders = false;
    SheetPainter(book, 0).Paint(painter, QPointF(0, 0), LineBand{col, col}, LineBand{row, row}, options);
    return image;
}

// The left-most column and the top row holding the colour; -1 when none does.
QPoint FirstOf(const QImage& image, QColor colour)
{
    QPoint first(-1, -1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                first.setX(first.x() < 0 ? x : std::min(first.x(), x));
                first.setY(first.y() < 0 ? y : std::min(first.y(), y));
            }
    return first;
}

TEST_F(CellPictureTest, PictureCellsShowTheirPictureCentredOrAtTheCorner)
{
    Workbook& book = control->Book();
    Size(217, 2, 15.0);
    Size(220, 1, 30.0);
    Address(2, 1);
    Put(control, kCellType, CComVariant(9L));
    ASSERT_EQ(Put(control, kCellPicture, MakePicture(Qt::red, 10, 8)), S_OK);
    const int width = static_cast<int>(PixelsOfColumn(book.SheetAt(0), 2));
    const int height = static_cast<int>(PixelsOfRow(book.SheetAt(0), 1));
    ASSERT_GT(width, 20);
    ASSERT_GT(height, 16);

    QImage corner = PaintCell(book, 2, 1);
    EXPECT_EQ(corner.pixelColor(0, 0), QColor(Qt::black)) << "the picture's own corner pixel";
    EXPECT_EQ(FirstOf(corner, Qt::red), QPoint(0, 0));
    EXPECT_EQ(corner.pixelColor(9, 7), QColor(Qt::red));
    EXPECT_EQ(corner.pixelColor(10, 8), QColor(Qt::white));

    Put(control, kPictureCenter, CComVariant(true));
    QImage centred = PaintCell(book, 2, 1);
    const QPoint expected(static_cast<int>(std::round(width / 2.0 - 5)),
                          static_cast<int>(std::round(height / 2.0 - 4)));
    EXPECT_EQ(centred.pixelColor(expected), QColor(Qt::black));
    EXPECT_EQ(centred.pixelColor(expected + QPoint(9, 7)), QColor(Qt::red));
    EXPECT_EQ(centred.pixelColor(0, 0), QColor(Qt::white));

    // A cell that is not a picture cell keeps its picture but does not show it.
    Put(control, kCellType, CComVariant(1L));
    EXPECT_EQ(FirstOf(PaintCell(book, 2, 1), Qt::red), QPoint(-1, -1));
}

TEST_F(CellPictureTest, ButtonPicturesStandBesideTheTextByTheirPosition)
{
    Workbook& book = control->Book();
    Size(217, 2, 20.0);
    Address(2, 1);
    Put(control, kCellType, CComVariant(7L));
    Put(control, kButtonText, CComVariant(L"Next"));
    ASSERT_EQ(Put(control, kButtonPicture, MakePicture(Qt::red, 8, 8)), S_OK);
    const int width = static_cast<int>(PixelsOfColumn(book.SheetAt(0), 2));

    struct Case {
        LONG position;
        bool right;
    };
    for (Case c : {Case{3, false}, Case{2, true}}) {
        Put(control, kButtonPicturePosition, CComVariant(c.position));
        QPoint first = FirstOf(PaintCell(book, 2, 1), Qt::red);
        ASSERT_GE(first.x(), 0) << c.position;
        if (c.right)
            EXPECT_EQ(first.x(), width - 1 - 3 - 8) << "a gap left of the face's right edge";
        else
            EXPECT_EQ(first.x(), 1 + 3) << "a gap right of the face's left edge";
    }
    // Without a text the picture is centred on the face.
    Put(control, kButtonText, CComVariant(L""));
    QPoint alone = FirstOf(PaintCell(book, 2, 1), Qt::red);
    EXPECT_NEAR(alone.x() + 4, width / 2.0, 1.5);
}

TEST_F(CellPictureTest, PrintedPagesShowThePictures)
{
    Address(2, 2);
    Put(control, kCellType, CComVariant(9L));
    Put(control, kPictureCenter, CComVariant(true));
    ASSERT_EQ(Put(control, kCellPicture, MakePicture(Qt::red, 6, 6)), S_OK);
    const Sheet& sheet = control->Book().SheetAt(0);
    PrintLayout layout(sheet);
    QImage page(static_cast<int>(layout.PageWidth()), static_cast<int>(layout.PageHeight()), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    SheetPrinter(control->Book(), 0).PaintPage(painter, layout, 0);
    painter.end();
    EXPECT_GE(FirstOf(page, Qt::red).x(), 0);

    const auto folder = std::filesystem::temp_directory_path() / ("cellpicture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    control->PrintFile() = (folder / "pictures.pdf").wstring();
    EXPECT_EQ(Invoke(control, 462, DISPATCH_METHOD, {CComVariant(1L)}), S_OK);
    EXPECT_GT(std::filesystem::file_size(folder / "pictures.pdf"), 0u);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace rux::spread
