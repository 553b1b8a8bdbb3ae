/*
 * Frames messages for a byte stream: FrameHeader writes the header the payload follows, and
 * FrameReader::Take cuts one frame off the front of what has arrived. On NeedMore the caller keeps
 * its bytes and tries again with more; on Frame it drops *used bytes.
 */
#include "platform/bridge/ChannelFrame.h"

#include "platform/bridge/BridgeMessage.h"
#include "platform/bridge/WireReader.h"
#include "platform/bridge/WireWriter.h"

namespace bridge {

static_assert(kMaxHelloFrameSize == 5 + kMaxBusName);

std::string FrameHeader(FrameKind kind, uint32_t serial, size_t size)
{
    WireWriter writer;
    // The size counts kind (1), serial (4) and payload but not itself: a payload of 10 bytes gives
    // 15, and Take reports 19 used.
    writer.U32(uint32_t(size + 5));
    writer.U8(uint8_t(kind));
    writer.U32(serial);
    return writer.Take();
}

FrameReader::Result FrameReader::Take(std::string_view bytes, Frame& frame, size_t* used, std::string* error,
                                      uint32_t maxSize)
{
    if (bytes.size() < kFrameHeaderSize)
        return Result::NeedMore;
    WireReader reader(bytes.substr(0, kFrameHeaderSize));
    const uint32_t size = reader.U32();
    const uint8_t kind = reader.U8();
    frame.serial = reader.U32();
    // Checked before waiting for the payload, so an oversized frame fails on its header alone.
    if (size < 5 || size > maxSize) {
        *error = "a frame of " + std::to_string(size) + " bytes";
        return Result::Bad;
    }
    if (kind < uint8_t(FrameKind::Hello) || kind > uint8_t(FrameKind::Refusal)) {
        *error = "unknown frame kind " + std::to_string(kind);
        return Result::Bad;
    }
    if (bytes.size() - 4 < size)
        return Result::NeedMore;
    frame.kind = FrameKind(kind);
    // A view into the caller's bytes, valid only as long as they are.
    frame.payload = bytes.substr(kFrameHeaderSize, size - 5);
    *used = size_t(size) + 4;
    return Result::Frame;
}

bool IsUniqueBusName(std::string_view name)
{
    if (name.size() < 2 || name.size() > kMaxBusName || name[0] != ':')
        return false;
    for (char c : name.substr(1)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace bridge
