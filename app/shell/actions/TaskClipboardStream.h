#pragma once
// The bytes of the task clipboard format: task records, depth-first, each a
// fixed sequence of little-endian fields, closed by the int32 -1 where the next
// record's ID would be. Strings are a byte count and UTF-16LE text without a
// terminating zero; an empty string is written as the count 0.
//
// The reader takes blocks from other processes: it never reads beyond the
// block and refuses a stream that is cut short, whose strings or numbers are
// malformed, whose texts are longer than a document holds, that repeats a
// task ID, or whose records name a parent that did not come before them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rux::shell {

inline constexpr std::int32_t kClipboardStreamEnd = -1;

// One task as the stream carries it.
struct ClipboardTaskRecord {
    std::int32_t id = 0;
    std::wstring name;
    std::int32_t priority = 0;
    double startDate = 0;
    double endDate = 0;
    double duration = 0;
    std::int32_t durationUnit = 0;
    std::int32_t percentComplete = 0;
    std::int16_t isMilestone = 0;   // -1 true, 0 false
    std::int16_t bitmappedTask = 0; // -1 true, 0 false
    std::wstring tabletData;
    std::wstring notes;
    std::int32_t color = 0;
    std::int32_t parentId = 0; // 0 for a top-level record

    bool operator==(const ClipboardTaskRecord&) const = default;
};

// Appends one record; false (the stream unchanged) when a text holds
// characters that UTF-16 cannot carry.
bool AppendClipboardTask(std::vector<std::uint8_t>& stream, const ClipboardTaskRecord& record);
void AppendClipboardStreamEnd(std::vector<std::uint8_t>& stream);

// The records of a stream, in stream order; nullopt for a damaged stream.
// Bytes after the terminator are ignored.
std::optional<std::vector<ClipboardTaskRecord>> ReadClipboardStream(std::span<const std::uint8_t> bytes);

// How many levels the records of a read stream nest: 1 when none has a parent, 0 for none.
std::size_t NestingDepth(const std::vector<ClipboardTaskRecord>& records);

} // namespace rux::shell
