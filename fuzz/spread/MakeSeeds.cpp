// spread_fuzz_seeds <corpus folder>: writes a handful of seed inputs for each
// spreadsheet fuzz target with the control's own writers.

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/pictures/OlePicture.h"
#include "platform/spread/files/ByteStream.h"
#include "platform/spread/files/CellPictureRecord.h"
#include "platform/spread/files/ExcelExchange.h"
#include "platform/spread/files/WorkbookFile.h"
#include "platform/spread/files/XlsReply.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace rux::spread;

namespace {

// Creates the missing parent folders first, because an output stream makes the file but not its
// directories. Opening without append replaces an existing file, so a second run overwrites the
// seeds.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Fills A1:C4 of the first sheet with row * 10 + col * 0.25, so A1 is 10.25 and C4 is 40.75, and
// puts a text in D1. The cell calls take the sheet index first, then column before row.
void Numbers(Workbook& workbook)
{
    for (std::int32_t row = 1; row <= 4; ++row)
        for (std::int32_t col = 1; col <= 3; ++col)
            workbook.SetCellValue(0, col, row, CellValue::FromNumber(row * 10 + col * 0.25));
    workbook.SetCellText(0, 4, 1, L"Total", nullptr);
}

void Everything(Workbook& workbook)
{
    std::wstring error;
    // The numbers go in first because the formulas below refer to them. The second sheet has to
    // exist before it is named, and both Costs and Rate are set up before the formulas that use
    // them.
    Numbers(workbook);
    workbook.SetSheetCount(2);
    workbook.SheetAt(1).SetName(L"Costs");
    workbook.SetActiveSheet(1);
    workbook.SetCustomName(L"Rate", L"Costs!B2*2", &error);
    workbook.AddCustomFunction(L"DateDiff", 2);
    // Goes into E1. Its SUM part covers exactly the block filled by Numbers, which adds up to 306.
    workbook.SetCellFormula(0, 5, 1, L"SUM(A1:C4)+Rate", &error);
    workbook.SetCellFormula(0, 5, 2, L"IF(A1>1,\"big\",\"small\")&A2%", &error);
    workbook.SetCellFormula(1, 2, 2, L"-A1^2/4", &error);
    workbook.SetCellNote(0, 1, 1, L"a note");
    CellStyle style;
    style.cellType = static_cast<std::int32_t>(CellType::Currency);
    style.currencySymbol = L"$";
    style.decimalPlaces = 2;
    Sheet& sheet = workbook.SheetAt(0);
    // The cell keeps what the workbook's style table returns for the style, not the style itself.
    // Writing to the cell directly also means setting the HasStyle flag by hand on the next line.
    sheet.At(2, 2).style = workbook.Styles().Intern(style);
    sheet.At(2, 2).flags |= Cell::HasStyle;
    sheet.Column(3).size = 20;
    sheet.Row(4).hidden = true;
    sheet.Spans().push_back(CellBlock{1, 5, 2, 6});
    sheet.RowHeaderCols().SetCount(2);
    sheet.RowHeaderCols().At(-999, 1).SetValue(CellValue::FromText(L"head"));
}

// A picture object of one colour; none when it cannot be made.
CComPtr<IDispatch> SolidPicture(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    PICTDESC desc;
    desc.bmp.hbitmap = rux::gdi::CreateBitmapFromImage(image);
    CComPtr<IDispatch> picture;
    // TRUE makes the picture object own the bitmap, so the bitmap must not be deleted here. A
    // failed call leaves the pointer null, which both callers test for.
    OleCreatePictureIndirect(&desc, IID_IDispatch, TRUE, reinterpret_cast<void**>(&picture));
    return picture;
}

void Picture(Workbook& workbook)
{
    Numbers(workbook);
    if (CComPtr<IDispatch> picture = SolidPicture(6, 4, Qt::blue))
        workbook.SheetAt(0).At(2, 3).SetPicture(CellPictureKind::Picture, picture);
}

// One small picture on more cells than the pictures a buffer may bring: one picture all the same.
void SharedPicture(Workbook& workbook)
{
    CComPtr<IDispatch> picture = SolidPicture(2, 2, Qt::red);
    if (!picture)
        return;
    Sheet& sheet = workbook.SheetAt(0);
    // One row more than kMaxPictures, and the sheet is sized to it before the loop reaches the
    // last row.
    const auto rows = static_cast<std::int32_t>(kMaxPictures) + 1;
    sheet.SetMaxRows(rows);
    for (std::int32_t row = 1; row <= rows; ++row)
        sheet.At(1, row).SetPicture(CellPictureKind::Picture, picture);
}

// Builds a reply by hand: the magic, then records that each start with a letter. S carries a sheet
// name; N, T and D carry two variable-length numbers and then a real, a text or a date written as
// text. The second sheet gets no cells, and a single E closes the reply.
std::vector<std::uint8_t> XlsReply()
{
    ByteWriter out;
    for (char c : kXlsReplyMagic)
        out.U8(static_cast<std::uint8_t>(c));
    out.U8('S');
    out.Text(L"Sheet1");
    out.U8('N');
    out.VarUInt(0);
    out.VarUInt(1);
    out.Real(12.5);
    out.U8('T');
    out.VarUInt(1);
    out.VarUInt(0);
    out.Text(L"text");
    out.U8('D');
    out.VarUInt(2);
    out.VarUInt(0);
    out.Text(L"2024-02-29 12:30:00");
    out.U8('S');
    out.Text(L"Empty");
    out.U8('E');
    return out.Bytes();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: spread_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt chooses its platform plugin while this object is constructed, so the variable has to be
    // set before it. With offscreen the tool runs without a display.
    QApplication application(argc, argv);
    std::filesystem::path folder = argv[1];
    std::wstring error;
    int index = 0;
    // buffer/repeated-form*.bin hold the two picture workbooks as the previous minor version wrote them,
    // each picture in every entry; they are kept, not written here.
    for (void (*fill)(Workbook&) : {&Numbers, &Everything, &Picture, &SharedPicture}) {
        Workbook workbook;
        fill(workbook);
        // Counts before use, so the files are workbook1.bin to workbook4.bin in the order of the
        // list; reordering the list changes which content each name holds.
        ++index;
        WriteFile(folder / "buffer" / ("workbook" + std::to_string(index) + ".bin"), WorkbookFile::Save(workbook));
        std::vector<int> sheets;
        for (int sheet = 0; sheet < workbook.SheetCount(); ++sheet)
            sheets.push_back(sheet);
        std::filesystem::create_directories(folder / "xlsx");
        // The picture workbooks are saved as buffers only, so xlsx receives workbook1 and
        // workbook2. A failed export is reported, but the remaining seeds are still written and
        // the exit code stays 0.
        if (fill != &Picture && fill != &SharedPicture &&
            !ExportXlsx(workbook, sheets, folder / "xlsx" / ("workbook" + std::to_string(index) + ".xlsx"), &error))
            std::fprintf(stderr, "export failed\n");
    }
    WriteText(folder / "formula" / "sum.txt", "SUM(A1:B3)*2+A1%");
    WriteText(folder / "formula" / "names.txt", "Rate=A1*2\nTotal=Rate+Other!A2\nTotal/Rate");
    WriteText(folder / "formula" / "functions.txt", "IF(AND(A1>1,B2=\"text\"),MAX(A1:A3),-MIN($A$1:A3))&\"x\"");
    WriteText(folder / "formula" / "cycle.txt", "X=X+X\nX+1");
    // The two leading bytes stand in a literal of their own because a hex escape takes every hex
    // digit after it: joined to the text, the second would read as \x011 and swallow the first
    // cell's 1.
    WriteText(folder / "paste" / "block.txt", std::string("\x01\x01") + "1\t2\t3\n4\t5\t6\n");
    WriteText(folder / "paste" / "mixed.txt",
              std::string("\x02\x03") + "=A1+B1\ttext\n1e308\t-5.25\n2024-01-31\t12%\n");
    WriteFile(folder / "xlsreply" / "reply.bin", XlsReply());
    return 0;
}
