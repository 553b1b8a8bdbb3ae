/*
 * Saves the pictures of a sheet's cells to a byte stream and puts them back. Write gathers and
 * encodes the entries first because their count leads the payload; Read checks each entry's
 * numbers before using them and sets the picture through Sheet::At.
 */
#include "CellPictureRecord.h"

#include "platform/gdi/OlePicture.h"

#include <utility>
#include <vector>

namespace rux::spread {

namespace {

// The order must match the enum's numeric values: Write stores the cast value and Read uses that
// number as an index here.
constexpr CellPictureKind kKinds[] = {CellPictureKind::Button, CellPictureKind::Picture};

struct Entry {
    std::int32_t col;
    std::int32_t row;
    int kind;
    std::vector<BYTE> bytes;
};

template <class Visit>
void ForEachPicturedCell(const Sheet& sheet, Visit&& visit)
{
    auto each = [&](std::int32_t col, std::int32_t row, const Cell& cell) {
        if (const CellPictures* pictures = cell.Pictures())
            visit(col, row, *pictures);
    };
    sheet.ForEachCell(each);
    sheet.RowHeaderCols().ForEachCell(each);
}

} // namespace

bool CellPictureRecord::Write(ByteWriter& out, const Sheet& sheet)
{
    std::vector<Entry> entries;
    ForEachPicturedCell(sheet, [&](std::int32_t col, std::int32_t row, const CellPictures& pictures) {
        for (CellPictureKind kind : kKinds) {
            Entry entry{col, row, static_cast<int>(kind), {}};
            if (pictures.Of(kind) && SUCCEEDED(SavePictureToMemory(pictures.Of(kind), entry.bytes)))
                entries.push_back(std::move(entry));
        }
    });
    if (entries.empty())
        return false;
    out.VarUInt(entries.size());
    for (const Entry& entry : entries) {
        out.VarInt(entry.col);
        out.VarInt(entry.row);
        out.U8(static_cast<std::uint8_t>(entry.kind));
        out.VarUInt(entry.bytes.size());
        out.Raw(entry.bytes);
    }
    return true;
}

bool CellPictureRecord::Read(ByteReader& in, Sheet& sheet, std::wstring* why)
{
    std::uint64_t count = 0;
    // An entry takes at least one byte, so a count above the bytes left is damaged and is refused
    // before the loop.
    if (!in.VarUInt(&count) || count > in.Remaining()) {
        *why = L"the cell pictures are damaged";
        return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        std::int32_t col = 0;
        std::int32_t row = 0;
        std::uint8_t kind = 0;
        std::uint64_t size = 0;
        // The kind is bounded before it indexes kKinds, and the size before it sets the length of
        // an allocation.
        const bool header = in.Int32(&col, kFirstRowHeaderColumn + 1, sheet.MaxCols()) && in.Int32(&row, 0, sheet.MaxRows())
                         && in.U8(&kind) && kind <= 1 && in.VarUInt(&size) && size <= in.Remaining();
        // A header column past the last one held would make Sheet::At return its scratch cell, and
        // the picture would be lost.
        if (!header || (col < 0 && col > sheet.RowHeaderCols().Last())) {
            *why = L"a cell picture's address is damaged";
            return false;
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        for (std::uint8_t& byte : bytes)
            in.U8(&byte);
        CComPtr<IDispatch> picture;
        if (FAILED(LoadPictureFromMemory(bytes.data(), bytes.size(), IID_IDispatch, reinterpret_cast<void**>(&picture)))) {
            *why = L"a cell picture cannot be read";
            return false;
        }
        // Entries are applied as they are read, so a false return for a later one leaves the
        // earlier pictures in the sheet.
        sheet.At(col, row).Extra().pictures.Of(kKinds[kind]) = picture;
    }
    return true;
}

} // namespace rux::spread
