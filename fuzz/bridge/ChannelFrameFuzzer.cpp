// Feeds what another process could write on a direct channel: a stream of
// frames, taken as the channel takes them (a hello first, and nothing larger
// than a hello before it), with the requests and replies they carry decoded. A stream taken whole and one taken a byte
// at a time must give the same frames.

#include "fuzz/bridge/StandMarshaller.h"
#include "platform/bridge/BridgeMessage.h"
#include "platform/bridge/ChannelFrame.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace bridge;

namespace {

struct Taken {
    FrameKind kind;
    uint32_t serial;
    std::string payload;
    bool operator==(const Taken&) const = default;
};

// What the next frame may hold: a hello's worth until the first frame was taken.
uint32_t Bound(const std::vector<Taken>& taken)
{
    return taken.empty() ? kMaxHelloFrameSize : kMaxFrameSize;
}

// The frames of the stream up to the first bad one or the end.
std::vector<Taken> Frames(std::string_view stream)
{
    std::vector<Taken> frames;
    for (;;) {
        Frame frame;
        size_t used = 0;
        std::string error;
        if (FrameReader::Take(stream, frame, &used, &error, Bound(frames)) != FrameReader::Result::Frame)
            return frames;
        if (used < kFrameHeaderSize || used > stream.size() || used - 4 > Bound(frames))
            std::abort();
        frames.push_back({frame.kind, frame.serial, std::string(frame.payload)});
        stream.remove_prefix(used);
    }
}

// As the channel meets them: bytes arriving one at a time.
std::vector<Taken> FramesByteByByte(std::string_view stream)
{
    std::vector<Taken> frames;
    std::string buffer;
    for (char c : stream) {
        buffer += c;
        Frame frame;
        size_t used = 0;
        std::string error;
        const FrameReader::Result result = FrameReader::Take(buffer, frame, &used, &error, Bound(frames));
        if (result == FrameReader::Result::Bad)
            return frames;
        if (result == FrameReader::Result::Frame) {
            frames.push_back({frame.kind, frame.serial, std::string(frame.payload)});
            buffer.erase(0, used);
        }
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    const std::vector<Taken> frames = Frames(stream);
    if (size < 4096 && FramesByteByByte(stream) != frames)
        std::abort();
    if (frames.empty() || frames[0].kind != FrameKind::Hello || !IsUniqueBusName(frames[0].payload))
        return 0;
    StandMarshaller marshaller;
    for (size_t i = 1; i < frames.size(); ++i) {
        const Taken& frame = frames[i];
        std::string error;
        if (frame.kind == FrameKind::Call || frame.kind == FrameKind::Post) {
            Request request;
            DecodeRequest(frame.payload, request, marshaller, &error);
        } else if (frame.kind == FrameKind::Reply) {
            Reply reply;
            DecodeReply(frame.payload, Operation(frame.serial % 6 + 1), reply, marshaller, &error);
        } else if (frame.kind == FrameKind::Hello) {
            return 0; // a second hello ends the channel
        }
    }
    return 0;
}
