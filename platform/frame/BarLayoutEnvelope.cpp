/*
 * Wraps a record in a header of mark, version, length and checksum, and unwraps it only when all
 * four agree. Sealing and opening share the header's fixed offsets, so a change to one side or to
 * the constants must be made on the other too.
 */
#include "platform/frame/BarLayoutEnvelope.h"

#include <QCryptographicHash>

#include <cstring>

namespace rux::frame {

namespace {

constexpr char kMark[8] = {'R', 'U', 'X', 'L', 'A', 'Y', 'O', 'T'};
constexpr std::uint32_t kVersion = 1;
constexpr qsizetype kChecksumBytes = 32;
// 8 + 4 + 4 + 32 = 48, which is also the offset of the record.
constexpr qsizetype kHeaderBytes = qsizetype(sizeof kMark) + 4 + 4 + kChecksumBytes;

void PutU32(QByteArray& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// Reads four bytes, low byte first, without a bounds check; the caller must know that they exist.
std::uint32_t U32At(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= std::uint32_t(std::uint8_t(bytes[at++])) << shift;
    return value;
}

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

} // namespace

QByteArray SealBarLayout(const QByteArray& record)
{
    QByteArray sealed(kMark, sizeof kMark);
    PutU32(sealed, kVersion);
    PutU32(sealed, std::uint32_t(record.size()));
    sealed.append(Checksum(record));
    sealed.append(record);
    return sealed;
}

std::optional<QByteArray> OpenBarLayout(const QByteArray& sealed, std::wstring* why)
{
    // Passing the size test is what allows the fixed-offset reads below.
    if (sealed.size() < kHeaderBytes || std::memcmp(sealed.constData(), kMark, sizeof kMark) != 0)
        return Refuse(why, L"it was not written by this program");
    // The version lies at offset 8, the length at 12.
    if (U32At(sealed, sizeof kMark) != kVersion)
        return Refuse(why, L"it has a version this program does not know");
    if (U32At(sealed, sizeof kMark + 4) != std::uint64_t(sealed.size() - kHeaderBytes))
        return Refuse(why, L"its length does not match");
    const QByteArrayView record = QByteArrayView(sealed).sliced(kHeaderBytes);
    // The stored checksum fills bytes 16 to 47 and covers the record alone, not the header.
    if (Checksum(record) != QByteArrayView(sealed).sliced(sizeof kMark + 8, kChecksumBytes))
        return Refuse(why, L"its checksum does not match");
    // Copies the record out of the view, so the result does not depend on sealed.
    return record.toByteArray();
}

} // namespace rux::frame
