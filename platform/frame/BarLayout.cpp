/*
 * Turns a bar layout into bytes and back, wraps such bytes in a checksummed envelope, and moves a
 * frame's layout to and from the profile store. A record is a mark, a pane count, the panes at a
 * fixed size each, then a docking state preceded by its length. Reading works through a cursor
 * that does not check bounds itself, so each caller tests sizes before it reads. Saving and
 * loading hand the frame's bytes over whole and do not look inside them.
 */
#include "platform/frame/BarLayout.h"

#include "platform/frame/MainFrame.h"
#include "platform/frame/ProfileStore.h"

#include <QCryptographicHash>

#include <cstring>

namespace rux::frame {

namespace {

constexpr char kMagic[8] = {'R', 'U', 'X', 'B', 'A', 'R', 'S', '1'};
// Caps the pane data at 4096 * 7 = 28672 bytes, whatever count the input claims.
constexpr std::uint32_t kMaxPanes = 4096;
// The id, then one byte each for autoHidden, shown and area; it must match what WriteBarLayout
// appends per pane.
constexpr std::uint32_t kPaneBytes = 4 + 1 + 1 + 1;
const wchar_t* const kSection = L"BarState";

constexpr char kEnvelopeMark[8] = {'R', 'U', 'X', 'L', 'A', 'Y', 'O', 'T'};
constexpr std::uint32_t kEnvelopeVersion = 1;
constexpr qsizetype kChecksumBytes = 32;
// 8 + 4 + 4 + 32 = 48 bytes stand before the record.
constexpr qsizetype kEnvelopeBytes = qsizetype(sizeof kEnvelopeMark) + 4 + 4 + kChecksumBytes;

// Writes the low byte first whatever the machine's byte order: 0x0102 becomes 02 01 00 00.
void PutU32(QByteArray& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// A cursor over bytes it does not own: the array must outlive the reader. U32, U8 and Take move on
// without a check, so a size test has to come first.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}
    // Subtracts the position instead of adding count to it, so a huge count cannot wrap around and
    // pass.
    bool Has(std::size_t count) const { return std::size_t(bytes_.size()) - at_ >= count; }
    std::uint32_t U32()
    {
        std::uint32_t value = 0;
        // Going through uint8_t keeps a byte of 0x80 or above from being sign-extended into the
        // higher bits.
        for (int shift = 0; shift < 32; shift += 8)
            value |= std::uint32_t(std::uint8_t(bytes_[qsizetype(at_++)])) << shift;
        return value;
    }
    std::uint8_t U8() { return std::uint8_t(bytes_[qsizetype(at_++)]); }
    QByteArray Take(std::size_t count)
    {
        QByteArray part = bytes_.mid(qsizetype(at_), qsizetype(count));
        at_ += count;
        return part;
    }
    bool AtEnd() const { return at_ == std::size_t(bytes_.size()); }

private:
    const QByteArray& bytes_;
    std::size_t at_ = 0;
};

QByteArray Checksum(QByteArrayView record)
{
    return QCryptographicHash::hash(record, QCryptographicHash::Sha256);
}

std::optional<QByteArray> Refuse(std::wstring* why, const wchar_t* reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

// Accepts exactly one area; no area (0) or a combination such as left and right (3) is refused.
bool IsArea(int area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea || area == Qt::TopDockWidgetArea ||
           area == Qt::BottomDockWidgetArea;
}

} // namespace

QByteArray WriteBarLayout(const BarLayoutRecord& layout)
{
    QByteArray bytes(kMagic, sizeof kMagic);
    PutU32(bytes, std::uint32_t(layout.panes.size()));
    for (const PaneRecord& pane : layout.panes) {
        PutU32(bytes, pane.id);
        bytes.append(char(pane.autoHidden ? 1 : 0));
        bytes.append(char(pane.shown ? 1 : 0));
        // One byte is enough, as the four dock areas are 1, 2, 4 and 8.
        bytes.append(char(pane.area));
    }
    PutU32(bytes, std::uint32_t(layout.windowState.size()));
    bytes.append(layout.windowState);
    return bytes;
}

std::optional<BarLayoutRecord> ReadBarLayout(const QByteArray& bytes)
{
    Reader reader(bytes);
    if (!reader.Has(sizeof kMagic + 4) || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    reader.Take(sizeof kMagic);
    const std::uint32_t count = reader.U32();
    // The count is tested before any pane is read, so the loop below needs no checks of its own.
    if (count > kMaxPanes || !reader.Has(std::size_t(count) * kPaneBytes))
        return std::nullopt;
    BarLayoutRecord layout;
    for (std::uint32_t i = 0; i < count; ++i) {
        PaneRecord pane;
        pane.id = reader.U32();
        const std::uint8_t autoHidden = reader.U8();
        const std::uint8_t shown = reader.U8();
        pane.area = reader.U8();
        // Flags other than 0 and 1 count as damage rather than as true.
        if (autoHidden > 1 || shown > 1 || !IsArea(pane.area))
            return std::nullopt;
        pane.autoHidden = autoHidden == 1;
        pane.shown = shown == 1;
        layout.panes.push_back(pane);
    }
    if (!reader.Has(4))
        return std::nullopt;
    const std::uint32_t stateSize = reader.U32();
    if (!reader.Has(stateSize))
        return std::nullopt;
    layout.windowState = reader.Take(stateSize);
    // The record must end with the docking state; bytes left over refuse the whole layout.
    if (!reader.AtEnd())
        return std::nullopt;
    return layout;
}

QByteArray SealBarLayout(const QByteArray& record)
{
    QByteArray sealed(kEnvelopeMark, sizeof kEnvelopeMark);
    PutU32(sealed, kEnvelopeVersion);
    PutU32(sealed, std::uint32_t(record.size()));
    sealed.append(Checksum(record));
    sealed.append(record);
    return sealed;
}

std::optional<QByteArray> OpenBarLayout(const QByteArray& sealed, std::wstring* why)
{
    // The size test comes first: it keeps memcmp and the header reads below within the array, and
    // the subtraction below from going negative.
    if (sealed.size() < kEnvelopeBytes || std::memcmp(sealed.constData(), kEnvelopeMark, sizeof kEnvelopeMark) != 0)
        return Refuse(why, L"it was not written by this program");
    Reader reader(sealed);
    reader.Take(sizeof kEnvelopeMark);
    if (reader.U32() != kEnvelopeVersion)
        return Refuse(why, L"it has a version this program does not know");
    // Compared in 64 bits, so a size beyond 32 bits is not cut down to a matching value. An
    // envelope of 148 bytes must state 100.
    if (reader.U32() != std::uint64_t(sealed.size() - kEnvelopeBytes))
        return Refuse(why, L"its length does not match");
    const QByteArray checksum = reader.Take(kChecksumBytes);
    const QByteArray record = reader.Take(std::size_t(sealed.size() - kEnvelopeBytes));
    if (Checksum(record) != checksum)
        return Refuse(why, L"its checksum does not match");
    return record;
}

bool SaveBarState(const MainFrame& frame, IProfileStore& store, const std::wstring& profile)
{
    const QByteArray bytes = frame.SaveBarLayout();
    return store.WriteBinary(kSection, profile, std::vector<BYTE>(bytes.begin(), bytes.end()));
}

bool LoadBarState(MainFrame& frame, IProfileStore& store, const std::wstring& profile)
{
    std::vector<BYTE> data;
    // A failed read returns before the frame is touched.
    if (!store.ReadBinary(kSection, profile, data))
        return false;
    // QByteArray copies the bytes, so they do not depend on the local vector.
    return frame.RestoreBarLayout(QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
}

} // namespace rux::frame
