/*
 * Turns task records into one flat block of bytes and back again. Writing appends to a vector the
 * caller owns: one call for each record, parents before their children, then a single call for the
 * end mark, without which the reader refuses the block. Reading runs a bounds-checked cursor over
 * the block and gives back either the full list of records or nothing. Writer and reader share no
 * field table, so a change to the order or width of a field must be made in both.
 */
#include "app/shell/actions/TaskClipboardStream.h"

#include "common/files/DocumentBounds.h"
#include "platform/base/TextEncoding.h"
#include "platform/oleaut/text/OleDate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace rux::shell {

namespace {

// The width of T is the width in the stream, so the record's field types are part of the format:
// an int16 flag takes 2 bytes, a double 8.
template <typename T>
void AppendNumber(std::vector<std::uint8_t>& stream, T value)
{
    static_assert(std::endian::native == std::endian::little, "the stream is little-endian");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    stream.insert(stream.end(), bytes, bytes + sizeof(T));
}

void AppendText(std::vector<std::uint8_t>& stream, const std::vector<std::uint8_t>& text)
{
    // The count is in bytes, not characters: "ab" is written as 4 followed by 4 bytes.
    AppendNumber(stream, static_cast<std::uint32_t>(text.size()));
    stream.insert(stream.end(), text.begin(), text.end());
}

// Bounded reads over the block: every read fails once the bytes run out.
class StreamCursor {
public:
    explicit StreamCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    template <typename T>
    bool Read(T& value)
    {
        // offset_ never passes the size, so this unsigned subtraction cannot wrap; adding
        // sizeof(T) to offset_ only after this test keeps it so.
        if (bytes_.size() - offset_ < sizeof(T))
            return false;
        // Copied rather than cast, because fields are packed without padding: after a
        // one-character name the start date lies 14 bytes into its record, no multiple of 8.
        std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
        offset_ += sizeof(T);
        return true;
    }

    bool ReadText(std::wstring& text)
    {
        std::uint32_t count = 0;
        // The count is compared with what is left after the count itself, before subspan, which
        // has undefined behaviour beyond the end.
        if (!Read(count) || count > bytes_.size() - offset_)
            return false;
        std::optional<std::wstring> decoded = WideFromUtf16Le(bytes_.subspan(offset_, count));
        // A text no document could hold is none this program copied.
        if (!decoded || !rux::common::FitsTextBound(*decoded))
            return false;
        text = std::move(*decoded);
        offset_ += count;
        return true;
    }

    bool ReadDate(double& date) { return Read(date) && IsOleDateInRange(date); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

// The fields after the ID, in stream order.
bool ReadRecordBody(StreamCursor& cursor, ClipboardTaskRecord& record)
{
    // The && chain fixes the order of the reads and stops at the first failure, leaving the record
    // half filled; the caller then drops it.
    return cursor.ReadText(record.name) && cursor.Read(record.priority) && cursor.ReadDate(record.startDate) &&
           cursor.ReadDate(record.endDate) && cursor.Read(record.duration) && IsOleSpanInRange(record.duration) &&
           cursor.Read(record.durationUnit) && cursor.Read(record.percentComplete) && cursor.Read(record.isMilestone) &&
           cursor.Read(record.bitmappedTask) && cursor.ReadText(record.tabletData) && cursor.ReadText(record.notes) &&
           cursor.Read(record.color) && cursor.Read(record.parentId);
}

} // namespace

bool AppendClipboardTask(std::vector<std::uint8_t>& stream, const ClipboardTaskRecord& record)
{
    const auto name = Utf16LeFromWide(record.name);
    const auto tabletData = Utf16LeFromWide(record.tabletData);
    const auto notes = Utf16LeFromWide(record.notes);
    // All three texts are converted before the first append, so a failure leaves no partial record
    // behind. With three empty texts a record takes 64 bytes.
    if (!name || !tabletData || !notes)
        return false;
    AppendNumber(stream, record.id);
    AppendText(stream, *name);
    AppendNumber(stream, record.priority);
    AppendNumber(stream, record.startDate);
    AppendNumber(stream, record.endDate);
    AppendNumber(stream, record.duration);
    AppendNumber(stream, record.durationUnit);
    AppendNumber(stream, record.percentComplete);
    AppendNumber(stream, record.isMilestone);
    AppendNumber(stream, record.bitmappedTask);
    AppendText(stream, *tabletData);
    AppendText(stream, *notes);
    AppendNumber(stream, record.color);
    AppendNumber(stream, record.parentId);
    return true;
}

void AppendClipboardStreamEnd(std::vector<std::uint8_t>& stream)
{
    AppendNumber(stream, kClipboardStreamEnd);
}

std::optional<std::vector<ClipboardTaskRecord>> ReadClipboardStream(std::span<const std::uint8_t> bytes)
{
    StreamCursor cursor(bytes);
    std::vector<ClipboardTaskRecord> records;
    std::unordered_set<std::int32_t> earlierIds;
    std::int32_t id = 0;
    // An empty block fails here, while a block holding just the end mark yields an empty list.
    if (!cursor.Read(id))
        return std::nullopt;
    while (id != kClipboardStreamEnd) {
        ClipboardTaskRecord record;
        record.id = id;
        // Task IDs start at 1 and name one record each; a parent must be a record already read.
        if (id < 1 || !ReadRecordBody(cursor, record))
            return std::nullopt;
        if (record.parentId != 0 && !earlierIds.contains(record.parentId))
            return std::nullopt;
        // The ID is added after the parent check, so a record naming itself as parent is refused
        // too.
        if (!earlierIds.insert(id).second)
            return std::nullopt;
        records.push_back(std::move(record));
        if (!cursor.Read(id))
            return std::nullopt;
    }
    return records;
}

// Each record lies a level below its parent, which came before it.
std::size_t NestingDepth(const std::vector<ClipboardTaskRecord>& records)
{
    std::unordered_map<std::int32_t, std::size_t> levels;
    std::size_t deepest = 0;
    for (const ClipboardTaskRecord& record : records) {
        const auto parent = levels.find(record.parentId);
        // Parent 0 is never found, as read IDs start at 1, and gives level 1. IDs 1, 2, 3 with
        // parents 0, 1, 2 get levels 1, 2, 3, so the result is 3.
        const std::size_t level = parent == levels.end() ? 1 : parent->second + 1;
        levels[record.id] = level;
        deepest = std::max(deepest, level);
    }
    return deepest;
}

} // namespace rux::shell
