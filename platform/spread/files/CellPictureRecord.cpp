#include "platform/spread/files/CellPictureRecord.h"

#include "platform/gdi/pictures/OlePicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <utility>
#include <vector>

namespace rux::spread {

namespace {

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

bool CellPictureRecord::Read(ByteReader& in, Sheet& sheet, PictureBudget* budget, std::wstring* why)
{
    std::uint64_t count = 0;
    if (!in.VarUInt(&count) || count > in.Remaining()) {
        *why = L"the cell pictures are damaged";
        return false;
    }
    // Every entry is read and its decoded size checked before any picture is decoded.
    std::vector<Entry> entries;
    for (std::uint64_t i = 0; i < count; ++i) {
        Entry entry{};
        std::uint8_t kind = 0;
        std::uint64_t size = 0;
        const bool header = in.Int32(&entry.col, kFirstRowHeaderColumn + 1, sheet.MaxCols()) &&
                            in.Int32(&entry.row, 0, sheet.MaxRows()) && in.U8(&kind) && kind <= 1 &&
                            in.VarUInt(&size) && size <= in.Remaining();
        if (!header || (entry.col < 0 && entry.col > sheet.RowHeaderCols().Last())) {
            *why = L"a cell picture's address is damaged";
            return false;
        }
        entry.kind = kind;
        entry.bytes.resize(static_cast<std::size_t>(size));
        for (BYTE& byte : entry.bytes)
            in.U8(&byte);
        std::uint64_t decoded = DecodedSize(entry.bytes);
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
        entries.push_back(std::move(entry));
    }
    for (const Entry& entry : entries) {
        CComPtr<IDispatch> picture;
        if (FAILED(LoadPictureFromMemory(entry.bytes.data(), entry.bytes.size(), IID_IDispatch,
                                         reinterpret_cast<void**>(&picture)))) {
            *why = L"a cell picture cannot be read";
            return false;
        }
        sheet.At(entry.col, entry.row).Extra().pictures.Of(kKinds[entry.kind]) = picture;
    }
    return true;
}

} // namespace rux::spread
