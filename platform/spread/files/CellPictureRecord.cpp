#include "platform/spread/files/CellPictureRecord.h"

#include "platform/gdi/pictures/OlePicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace rux::spread {

namespace {

constexpr CellPictureKind kKinds[] = {CellPictureKind::Button, CellPictureKind::Picture};

// One pictured cell and the position of its picture's bytes among the distinct ones.
struct Entry {
    std::int32_t col;
    std::int32_t row;
    int kind;
    std::size_t picture;
};

template <class Visit>
void ForEachPicturedCell(const Sheet& sheet, Visit&& visit)
{
    auto each = [&](std::int32_t col, std::int32_t row, const Cell& cell) {
        if (cell.HasPictures())
            visit(col, row, cell);
    };
    sheet.ForEachCell(each);
    sheet.RowHeaderCols().ForEachCell(each);
}

// The bytes the picture takes once decoded, read from its header alone; 0 when it tells none.
std::uint64_t DecodedSize(const std::vector<std::uint8_t>& bytes)
{
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return 0;
    return std::uint64_t(size.width()) * std::uint64_t(size.height()) * 4;
}

// Reads an entry's column, row and kind; false when one lies outside the sheet or its row-header columns.
bool ReadEntryAddress(ByteReader& in, const Sheet& sheet, Entry* entry)
{
    std::uint8_t kind = 0;
    const bool read = in.Int32(&entry->col, kFirstRowHeaderColumn + 1, sheet.MaxCols()) &&
                      in.Int32(&entry->row, 0, sheet.MaxRows()) && in.U8(&kind) && kind <= 1;
    entry->kind = kind;
    return read && !(entry->col < 0 && entry->col > sheet.RowHeaderCols().Last());
}

// Counts one distinct picture against the budget, by the size its header tells; false, with *why, when it
// tells none or goes beyond a bound.
bool Budgeted(const std::vector<BYTE>& bytes, PictureBudget* budget, std::wstring* why)
{
    const std::uint64_t decoded = DecodedSize(bytes);
    if (decoded == 0) {
        *why = L"a cell picture cannot be read";
        return false;
    }
    if (decoded > kMaxPictureBytes || decoded > budget->bytes) {
        *why = L"a cell picture is larger than this control takes";
        return false;
    }
    if (budget->count == 0) {
        *why = L"it holds more cell pictures than this control takes";
        return false;
    }
    budget->bytes -= decoded;
    --budget->count;
    return true;
}

// Decodes the distinct pictures and gives each entry's cell its picture.
bool PlacePictures(const std::vector<const std::vector<BYTE>*>& distinct, const std::vector<Entry>& entries,
                   Sheet& sheet, std::wstring* why)
{
    std::vector<CComPtr<IDispatch>> pictures(distinct.size());
    for (std::size_t at = 0; at < distinct.size(); ++at)
        if (FAILED(LoadPictureFromMemory(distinct[at]->data(), distinct[at]->size(), IID_IDispatch,
                                         reinterpret_cast<void**>(&pictures[at])))) {
            *why = L"a cell picture cannot be read";
            return false;
        }
    for (const Entry& entry : entries)
        sheet.At(entry.col, entry.row).SetPicture(kKinds[entry.kind], pictures[entry.picture]);
    return true;
}

} // namespace

bool CellPictureRecord::Write(ByteWriter& out, const Sheet& sheet)
{
    // A first pass encodes each picture object once, however many cells show it (a sheet that shows one
    // state picture on every row); a second writes the entries as it meets them, so a sheet of many pictured
    // cells needs no list of them beside the bytes.
    std::vector<std::vector<BYTE>> encoded;
    std::map<IDispatch*, std::optional<std::size_t>> encodedOf;
    std::size_t entries = 0;
    ForEachPicturedCell(sheet, [&](std::int32_t, std::int32_t, const Cell& cell) {
        for (CellPictureKind kind : kKinds) {
            IDispatch* picture = cell.Picture(kind);
            if (picture == nullptr)
                continue;
            auto [known, added] = encodedOf.try_emplace(picture);
            if (added) {
                std::vector<BYTE> bytes;
                if (SUCCEEDED(SavePictureToMemory(picture, bytes))) {
                    known->second = encoded.size();
                    encoded.push_back(std::move(bytes));
                }
            }
            entries += known->second ? 1 : 0;
        }
    });
    if (entries == 0)
        return false;
    out.VarUInt(encoded.size());
    for (const std::vector<BYTE>& bytes : encoded) {
        out.VarUInt(bytes.size());
        out.Raw(bytes);
    }
    out.VarUInt(entries);
    ForEachPicturedCell(sheet, [&](std::int32_t col, std::int32_t row, const Cell& cell) {
        for (std::size_t kind = 0; kind < std::size(kKinds); ++kind) {
            IDispatch* picture = cell.Picture(kKinds[kind]);
            if (picture == nullptr)
                continue;
            if (const std::optional<std::size_t>& position = encodedOf.find(picture)->second) {
                out.VarInt(col);
                out.VarInt(row);
                out.U8(static_cast<std::uint8_t>(kind));
                out.VarUInt(*position);
            }
        }
    });
    return true;
}

bool CellPictureRecord::Read(ByteReader& in, Sheet& sheet, PictureBudget* budget, std::wstring* why)
{
    // Every picture's decoded size is checked, and every entry read, before any picture is decoded.
    std::uint64_t count = 0;
    if (!in.VarUInt(&count) || count > in.Remaining()) {
        *why = L"the cell pictures are damaged";
        return false;
    }
    if (count > budget->count) {
        *why = L"it holds more cell pictures than this control takes";
        return false;
    }
    std::vector<std::vector<BYTE>> stored(static_cast<std::size_t>(count));
    std::vector<const std::vector<BYTE>*> distinct;
    for (std::vector<BYTE>& bytes : stored) {
        std::uint64_t size = 0;
        if (!in.VarUInt(&size) || size > in.Remaining()) {
            *why = L"the cell pictures are damaged";
            return false;
        }
        bytes.resize(static_cast<std::size_t>(size));
        for (BYTE& byte : bytes)
            in.U8(&byte);
        if (!Budgeted(bytes, budget, why))
            return false;
        distinct.push_back(&bytes);
    }
    constexpr std::size_t kLeastEntryBytes = 4; // column, row, kind, picture
    if (!in.VarUInt(&count) || count > in.Remaining() / kLeastEntryBytes) {
        *why = L"the cell pictures are damaged";
        return false;
    }
    std::vector<Entry> entries(static_cast<std::size_t>(count));
    for (Entry& entry : entries) {
        std::uint64_t picture = 0;
        if (!ReadEntryAddress(in, sheet, &entry) || !in.VarUInt(&picture) || picture >= stored.size()) {
            *why = L"a cell picture's address is damaged";
            return false;
        }
        entry.picture = static_cast<std::size_t>(picture);
    }
    return PlacePictures(distinct, entries, sheet, why);
}

bool CellPictureRecord::ReadRepeated(ByteReader& in, Sheet& sheet, PictureBudget* budget, std::wstring* why)
{
    std::uint64_t count = 0;
    if (!in.VarUInt(&count) || count > in.Remaining()) {
        *why = L"the cell pictures are damaged";
        return false;
    }
    // Every entry is read and its decoded size checked before any picture is decoded. Entries of the same
    // bytes are one picture: decoded, counted against the budget and held once, shared by their cells.
    std::vector<Entry> entries;
    std::vector<const std::vector<BYTE>*> distinct;
    std::map<std::vector<BYTE>, std::size_t> positionOf;
    for (std::uint64_t i = 0; i < count; ++i) {
        Entry entry{};
        std::uint64_t size = 0;
        if (!ReadEntryAddress(in, sheet, &entry) || !in.VarUInt(&size) || size > in.Remaining()) {
            *why = L"a cell picture's address is damaged";
            return false;
        }
        std::vector<BYTE> bytes(static_cast<std::size_t>(size));
        for (BYTE& byte : bytes)
            in.U8(&byte);
        auto [known, added] = positionOf.try_emplace(std::move(bytes), distinct.size());
        entry.picture = known->second;
        entries.push_back(entry);
        if (!added)
            continue;
        if (!Budgeted(known->first, budget, why))
            return false;
        distinct.push_back(&known->first);
    }
    return PlacePictures(distinct, entries, sheet, why);
}

} // namespace rux::spread
