#pragma once
// The frames of a direct channel between two processes (a unix stream socket,
// see PeerChannel): each is its size u32 (what follows it), its kind u8, a
// serial u32 and its payload. A channel opens with a hello from each side
// naming its sender's unique bus name; calls and posts carry request bytes,
// replies and refusals answer a call by its serial. The bytes come from
// another process: FrameReader checks every frame before it is used.

#include <cstdint>
#include <string>
#include <string_view>

namespace bridge {

enum class FrameKind : uint8_t {
    Hello = 1,   // payload: the sender's unique bus name; serial: kChannelVersion
    Call = 2,    // payload: a request; answered by a Reply or a Refusal with its serial
    Post = 3,    // payload: a request nobody waits for
    Reply = 4,   // payload: the reply bytes
    Refusal = 5, // payload: why the request was refused, in UTF-8
};

inline constexpr uint32_t kChannelVersion = 1;
inline constexpr size_t kFrameHeaderSize = 9;
// As much as a message through the bus may hold.
inline constexpr uint32_t kMaxFrameSize = 128u << 20;
// A hello with the longest unique bus name: all a process that has not named
// itself yet may send in one frame, so an unknown connection cannot make the
// channel hold a large frame.
inline constexpr uint32_t kMaxHelloFrameSize = 5 + 255;

struct Frame {
    FrameKind kind = FrameKind::Hello;
    uint32_t serial = 0;
    std::string_view payload;
};

// The header of a frame whose payload has `size` bytes.
std::string FrameHeader(FrameKind kind, uint32_t serial, size_t size);

class FrameReader {
public:
    enum class Result { Frame, NeedMore, Bad };
    // Takes the first frame off `bytes`: Frame with the frame (its payload a
    // view into `bytes`) and its whole size in *used; NeedMore when the frame
    // is not complete yet; Bad with the reason in *error, also for a frame
    // whose header announces more than maxSize (what follows the size u32).
    static Result Take(std::string_view bytes, Frame& frame, size_t* used, std::string* error,
                       uint32_t maxSize = kMaxFrameSize);
};

// Whether a hello's payload is a unique bus name (":" and at most 255 bytes
// of letters, digits, "." "_" "-").
bool IsUniqueBusName(std::string_view name);

} // namespace bridge
