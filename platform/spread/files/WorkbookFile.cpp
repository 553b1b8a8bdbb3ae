/*
 * Turns a workbook into the control's own binary format: a magic, two version numbers, then tagged
 * records that each carry their length, closed by a CRC of all that came before. The same
 * functions write through a ByteWriter that counts, grows or fills given room, so a size counted
 * first holds for the later writing as long as the workbook stays unchanged between. The order of
 * records matters: row-header columns and pictures name no sheet and belong to the sheet record
 * just before them.
 */
#include "platform/spread/files/WorkbookFile.h"

#include "platform/spread/files/ByteStream.h"
#include "platform/spread/files/CellPictureRecord.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace rux::spread {

namespace {

constexpr std::uint8_t kMagic[8] = {'R', 'U', 'X', 'W', 'B', 'K', '\r', '\n'};
constexpr std::int32_t kIntMax = 0x7FFFFFFF;
constexpr std::int32_t kIntMin = -kIntMax - 1;
// SavedSize adds this without writing the record, so it must match what WriteEnd puts out: 4 + 4 +
// 4 bytes.
constexpr std::size_t kEndRecordSize = 12; // tag, length, CRC

// The first byte of a stored cell: three flags in the low bits and the value's kind from bit 4 up.
// KindShift is a distance, not a flag, though it equals HasNote. A kind numbered 2 with a style
// and a note gives 32 + 1 + 4 = 37.
enum CellBits : std::uint8_t { OwnStyle = 1, HasFormula = 2, HasNote = 4, KindShift = 4 };

std::uint32_t Crc(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Leaves four zero bytes for the length, which is not known yet, and hands back where they stand
// so that EndRecord can fill them in.
void BeginRecord(ByteWriter& out, const char* tag, std::size_t* lengthAt)
{
    for (int i = 0; i < 4; ++i)
        out.U8(static_cast<std::uint8_t>(tag[i]));
    *lengthAt = out.Size();
    out.U32(0);
}

void EndRecord(ByteWriter& out, std::size_t lengthAt)
{
    // Nothing to patch in a writer that counts, or that ran past its room.
    if (out.CountsOnly() || out.Overflowed())
        return;
    // The length counts the payload alone, without the tag and the length field. For a record
    // begun at 100, lengthAt is 104; with 4 bytes of payload the size is 112, and 112 - 104 - 4 =
    // 4.
    auto length = static_cast<std::uint32_t>(out.Size() - lengthAt - 4);
    for (int i = 0; i < 4; ++i)
        out.Written()[lengthAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
}

void WriteStyleValue(ByteWriter& out, const StyleValue& value)
{
    if (const auto* integer = std::get_if<std::int32_t>(&value))
        out.VarInt(*integer);
    else if (const auto* real = std::get_if<double>(&value))
        out.Real(*real);
    else
        out.Text(std::get<std::wstring>(value));
}

void WriteValue(ByteWriter& out, const Cell& cell)
{
    switch (cell.Kind()) {
    case CellValue::Kind::Number:
    case CellValue::Kind::Boolean: out.Real(cell.Number()); break;
    case CellValue::Kind::Text: {
        thread_local std::wstring scratch;
        out.Text(cell.TextView(scratch));
        break;
    }
    case CellValue::Kind::Error: out.U8(static_cast<std::uint8_t>(cell.error)); break;
    case CellValue::Kind::Empty: break;
    }
}

void WriteCell(ByteWriter& out, const Cell& cell)
{
    std::uint8_t bits = static_cast<std::uint8_t>(static_cast<std::uint8_t>(cell.Kind()) << KindShift);
    bits |= (cell.flags & Cell::HasStyle) ? OwnStyle : 0;
    bits |= cell.HasFormula() ? HasFormula : 0;
    bits |= cell.Note().empty() ? 0 : HasNote;
    out.U8(bits);
    if (bits & OwnStyle)
        out.VarUInt(cell.style);
    WriteValue(out, cell);
    if (bits & HasFormula)
        out.Text(cell.Formula());
    if (bits & HasNote)
        out.Text(cell.Note());
}

void WriteBook(ByteWriter& out, const Workbook& workbook)
{
    std::size_t at = 0;
    BeginRecord(out, "BOOK", &at);
    out.VarInt(workbook.AutoCalc() ? 1 : 0);
    out.VarInt(workbook.ActiveSheet());
    out.VarUInt(workbook.Settings().size());
    for (const auto& [id, value] : workbook.Settings()) {
        out.VarInt(id);
        out.U8(static_cast<std::uint8_t>(value.index()));
        WriteStyleValue(out, value);
    }
    out.VarUInt(workbook.CustomNames().size());
    for (const auto& [name, definition] : workbook.CustomNames()) {
        out.Text(name);
        out.Text(definition.text);
    }
    out.VarUInt(workbook.CustomFunctions().size());
    for (const auto& [name, count] : workbook.CustomFunctions()) {
        out.Text(name);
        out.VarInt(count);
    }
    EndRecord(out, at);

    BeginRecord(out, "STYL", &at);
    const CellStyle defaults;
    out.VarUInt(workbook.Styles().Size());
    // Every style is written, in index order, because cells, lines and sheets store bare indexes
    // into this table.
    for (std::uint32_t index = 0; index < workbook.Styles().Size(); ++index) {
        const CellStyle& style = workbook.Styles().Get(index);
        for (int number = 1; number <= kStyleFieldCount; ++number) {
            auto field = static_cast<StyleField>(number);
            StyleValue value = style.Get(field);
            if (value == defaults.Get(field))
                continue;
            out.U8(static_cast<std::uint8_t>(number));
            WriteStyleValue(out, value);
        }
        // Field numbers start at 1, so 0 can end the style's list; a style equal to the defaults
        // is this one byte.
        out.U8(0);
    }
    EndRecord(out, at);
}

void WriteLine(ByteWriter& out, const LineSettings& line)
{
    out.Real(line.size);
    out.VarInt((line.hidden ? 1 : 0) | (line.hasStyle ? 2 : 0));
    out.VarUInt(line.style);
    out.Text(line.id);
}

// Lines with default settings are left out, so each kept one carries its index. For the rows of a
// frame nothing is collected, but the count 0 is still written to keep the sheet record's layout.
void WriteLines(ByteWriter& out, const Sheet& sheet, bool columns, bool withContent)
{
    const LineSettings defaults;
    std::vector<std::pair<std::int32_t, const LineSettings*>> used;
    auto keep = [&](std::int32_t index, const LineSettings& line) {
        if (!(line == defaults))
            used.emplace_back(index, &line);
    };
    if (columns)
        sheet.ForEachColumnSetting(keep);
    else if (withContent)
        sheet.ForEachRowSetting(keep);
    out.VarUInt(used.size());
    for (auto [index, line] : used) {
        out.VarInt(index);
        WriteLine(out, *line);
    }
}

// A frame keeps the column-header row, row 0, of its cells.
constexpr CellBlock kFrameCells{0, 0, INT32_MAX, 0};

// The count of the sheet's cells that hold something, then each of them by row.
void WriteSheetCells(ByteWriter& out, const Sheet& sheet, bool withContent)
{
    // Both passes go through this one walk and skip the same blank cells; otherwise the count
    // written first would not match the cells after it.
    auto forEach = [&](auto&& visit) {
        if (withContent)
            sheet.ForEachCell(visit);
        else
            sheet.ForEachCellIn(kFrameCells, visit);
    };
    std::size_t cellCount = 0;
    forEach([&](std::int32_t, std::int32_t, const Cell& cell) { cellCount += cell.IsBlank() ? 0 : 1; });
    out.VarUInt(cellCount);
    // Starts at 0, so the first difference is the row itself: rows 3, 3 and 7 store 3, 0 and 4.
    std::int32_t lastRow = 0;
    forEach([&](std::int32_t col, std::int32_t row, const Cell& cell) {
        if (cell.IsBlank())
            return;
        out.VarInt(row - lastRow); // rows ascend, so the difference is small
        lastRow = row;
        out.VarInt(col);
        WriteCell(out, cell);
    });
}

void WriteSheet(ByteWriter& out, const Sheet& sheet, bool withContent)
{
    std::size_t at = 0;
    BeginRecord(out, "SHET", &at);
    out.Text(sheet.Name());
    out.VarInt(sheet.MaxCols());
    out.VarInt(sheet.MaxRows());
    out.VarUInt(sheet.SheetStyle());
    // The second bit is set when automatic calculation is off, so 0 stands for an unprotected
    // sheet that calculates.
    out.VarInt((sheet.Protected() ? 1 : 0) | (sheet.AutoCalc() ? 0 : 2));
    const SheetView& view = sheet.View();
    for (std::int32_t value : {view.activeCol, view.activeRow, view.selection.col, view.selection.row,
                               view.selection.col2, view.selection.row2, view.leftCol, view.topRow})
        out.VarInt(value);
    const PrintSettings& print = sheet.Print();
    out.VarInt((print.border ? 1 : 0) | (print.colHeaders ? 2 : 0) | (print.color ? 4 : 0) | (print.grid ? 8 : 0) |
               (print.rowHeaders ? 16 : 0) | (print.shadows ? 32 : 0));
    out.Text(print.header);
    out.Text(print.footer);
    for (std::int32_t value :
         {print.marginLeft, print.marginTop, print.marginRight, print.marginBottom, print.orientation})
        out.VarInt(value);
    out.VarUInt(sheet.Spans().size());
    for (const CellBlock& span : sheet.Spans())
        for (std::int32_t value : {span.col, span.row, span.col2, span.row2})
            out.VarInt(value);
    WriteLines(out, sheet, true, withContent);
    WriteLines(out, sheet, false, withContent);
    WriteSheetCells(out, sheet, withContent);
    EndRecord(out, at);
}

// The row-header columns beyond the row numbers of the sheet written just before:
// their count, then for each its settings and its cells by row.
void WriteRowHeaderColumns(ByteWriter& out, const Sheet& sheet, bool withContent)
{
    const RowHeaderColumns& columns = sheet.RowHeaderCols();
    if (columns.Count() == 1)
        return;
    std::size_t at = 0;
    BeginRecord(out, "RHDC", &at);
    out.VarInt(columns.Count());
    for (std::int32_t col = kFirstRowHeaderColumn + 1; col <= columns.Last(); ++col)
        WriteLine(out, *columns.FindLine(col));
    const std::int32_t lastRow = withContent ? INT32_MAX : kFrameCells.row2;
    std::size_t cellCount = 0;
    columns.ForEachCellInRows(
        0, lastRow, [&](std::int32_t, std::int32_t, const Cell& cell) { cellCount += cell.IsBlank() ? 0 : 1; });
    out.VarUInt(cellCount);
    columns.ForEachCellInRows(0, lastRow, [&](std::int32_t col, std::int32_t row, const Cell& cell) {
        if (cell.IsBlank())
            return;
        // Column first and the row in full, unlike WriteSheetCells, which stores the row
        // difference before the column.
        out.VarInt(col);
        out.VarInt(row);
        WriteCell(out, cell);
    });
    EndRecord(out, at);
}

// The pictures of the sheet written just before, when it has any.
void WriteCellPictures(ByteWriter& out, const Sheet& sheet)
{
    // Written in place; a sheet without pictures takes the record's start back.
    const std::size_t start = out.Size();
    std::size_t at = 0;
    BeginRecord(out, CellPictureRecord::kTag, &at);
    if (!CellPictureRecord::Write(out, sheet)) {
        out.Truncate(start);
        return;
    }
    EndRecord(out, at);
}

} // namespace

// Looks at the magic alone, not at the version after it; the size test comes first so that memcmp
// does not read past a shorter input.
bool WorkbookFile::HasOwnMagic(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

namespace {

// Every record before the last.
void WriteContent(ByteWriter& out, const Workbook& workbook, std::span<const int> withoutContent)
{
    out.Raw(kMagic);
    out.U32(WorkbookFile::kMajorVersion);
    out.U32(WorkbookFile::kMinorVersion);
    WriteBook(out, workbook);
    for (int sheet = 0; sheet < workbook.SheetCount(); ++sheet) {
        // The list holds sheet indexes from 0. A sheet in it is stored as a frame: its settings,
        // columns, spans and header row, without the other rows or any pictures.
        const bool withContent = std::find(withoutContent.begin(), withoutContent.end(), sheet) == withoutContent.end();
        WriteSheet(out, workbook.SheetAt(sheet), withContent);
        WriteRowHeaderColumns(out, workbook.SheetAt(sheet), withContent);
        if (withContent)
            WriteCellPictures(out, workbook.SheetAt(sheet));
    }
}

void WriteEnd(ByteWriter& out)
{
    // Taken before BeginRecord, so the checksum covers everything up to the END record and nothing
    // of it.
    std::uint32_t crc = Crc(out.Written());
    std::size_t at = 0;
    BeginRecord(out, "END ", &at);
    out.U32(crc);
    EndRecord(out, at);
}

} // namespace

std::vector<std::uint8_t> WorkbookFile::Save(const Workbook& workbook, std::span<const int> withoutContent)
{
    // Counted first, then written into room of that size: a large workbook is neither moved as it grows
    // nor given twice the room it needs.
    ByteWriter out;
    out.Reserve(SavedSize(workbook, withoutContent));
    WriteContent(out, workbook, withoutContent);
    WriteEnd(out);
    // Bytes gives a reference to the writer's own vector, so without the move the return would
    // copy the whole file.
    return std::move(out.Bytes());
}

std::size_t WorkbookFile::SavedSize(const Workbook& workbook, std::span<const int> withoutContent)
{
    ByteWriter counter(ByteWriter::Counting::Only);
    WriteContent(counter, workbook, withoutContent);
    // WriteEnd is not run here, since a counting writer has no bytes to take a checksum of.
    return counter.Size() + kEndRecordSize;
}

// True only when the room is filled exactly. For a workbook of 1000 bytes, room for 990 overflows
// and room for 1010 leaves a gap; both give false, with the room already written to.
bool WorkbookFile::SaveInto(const Workbook& workbook, std::span<std::uint8_t> room, std::span<const int> withoutContent)
{
    ByteWriter out(room);
    WriteContent(out, workbook, withoutContent);
    WriteEnd(out);
    return !out.Overflowed() && out.Size() == room.size();
}

} // namespace rux::spread
