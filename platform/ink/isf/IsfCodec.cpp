/*
 * Turns strokes into an ink stream and hands streams to a fresh IsfReader. Encoding runs in two
 * passes over the strokes: the first collects the distinct drawing attributes, the second writes
 * each stroke that has points, with an index tag where the attributes change. The body is built
 * first because its size precedes it.
 */
#include "platform/ink/isf/IsfCodec.h"

#include "platform/ink/isf/IsfBytes.h"
#include "platform/ink/isf/IsfReader.h"
#include "platform/ink/isf/IsfTags.h"
#include "platform/ink/isf/PacketData.h"

#include <algorithm>
#include <cmath>

namespace rux::ink {

namespace {

// Coordinates are kept within this bound so that second differences fit the packed form's 31 bits.
constexpr std::int32_t kCoordinateBound = 1 << 27;

// Holds the values as they are written, so strokes that differ only below the rounding share one
// table entry.
struct DrawingAttributes {
    COLORREF color;
    std::uint64_t width;
    bool operator==(const DrawingAttributes&) const = default;
};

DrawingAttributes AttributesOf(const InkStroke& stroke)
{
    // NaN and infinity are replaced before lround, which has no usable result for them.
    const double width = std::isfinite(stroke.width) ? std::clamp(stroke.width, 1.0, double{1 << 20}) : 53.0;
    return DrawingAttributes{stroke.color & 0xFFFFFFu, static_cast<std::uint64_t>(std::lround(width))};
}

void AppendSized(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& content)
{
    AppendUnsigned(out, content.size());
    out.insert(out.end(), content.begin(), content.end());
}

std::vector<std::uint8_t> AttributesBlock(const DrawingAttributes& attributes)
{
    std::vector<std::uint8_t> block;
    AppendUnsigned(block, isf::kColor);
    AppendUnsigned(block, attributes.color);
    AppendUnsigned(block, isf::kStylusWidth);
    AppendUnsigned(block, attributes.width);
    AppendUnsigned(block, isf::kStylusHeight);
    AppendUnsigned(block, attributes.width);
    return block;
}

// No stroke descriptor is written, so the reader's default one applies: X values, then Y values,
// nothing after them.
std::vector<std::uint8_t> StrokePayload(const InkStroke& stroke)
{
    std::vector<std::int32_t> xs, ys;
    for (const POINT& point : stroke.points) {
        xs.push_back(std::clamp(static_cast<std::int32_t>(point.x), -kCoordinateBound, kCoordinateBound));
        ys.push_back(std::clamp(static_cast<std::int32_t>(point.y), -kCoordinateBound, kCoordinateBound));
    }
    std::vector<std::uint8_t> payload;
    AppendUnsigned(payload, xs.size());
    AppendPacketValues(payload, xs);
    AppendPacketValues(payload, ys);
    return payload;
}

} // namespace

bool DecodeIsf(std::span<const std::uint8_t> stream, std::vector<InkStroke>* strokes, std::string* error)
{
    // IsfReader keeps the first message it finds in *error, so an old one would hide the new
    // cause.
    error->clear();
    IsfReader reader;
    return reader.Read(stream, strokes, error);
}

std::vector<std::uint8_t> EncodeIsf(const std::vector<InkStroke>& strokes)
{
    std::vector<DrawingAttributes> table;
    // Strokes without points are passed over in both loops, so the later search always finds its
    // entry.
    for (const InkStroke& stroke : strokes)
        if (!stroke.points.empty() && std::find(table.begin(), table.end(), AttributesOf(stroke)) == table.end())
            table.push_back(AttributesOf(stroke));

    std::vector<std::uint8_t> body;
    AppendUnsigned(body, isf::kPersistentFormat);
    std::vector<std::uint8_t> format;
    AppendUnsigned(format, isf::kPersistentFormatVersion);
    AppendSized(body, format);
    if (table.size() == 1) {
        AppendUnsigned(body, isf::kDrawAttrsBlock);
        AppendSized(body, AttributesBlock(table.front()));
    } else if (table.size() > 1) {
        std::vector<std::uint8_t> blocks;
        for (const DrawingAttributes& attributes : table)
            AppendSized(blocks, AttributesBlock(attributes));
        AppendUnsigned(body, isf::kDrawAttrsTable);
        AppendSized(body, blocks);
    }
    // The reader also starts at entry 0. Strokes with attributes A, B, B, A get index 1 before the
    // second and index 0 before the fourth.
    std::size_t current = 0;
    for (const InkStroke& stroke : strokes) {
        if (stroke.points.empty())
            continue;
        const auto index =
            static_cast<std::size_t>(std::find(table.begin(), table.end(), AttributesOf(stroke)) - table.begin());
        if (index != current) {
            AppendUnsigned(body, isf::kDrawAttrsIndex);
            AppendUnsigned(body, index);
            current = index;
        }
        AppendUnsigned(body, isf::kStroke);
        AppendSized(body, StrokePayload(stroke));
    }
    // The leading 0 is the format version. Without strokes the body is 1C 03 80 80 04, so the
    // stream is 00 05 1C 03 80 80 04.
    std::vector<std::uint8_t> stream{0};
    AppendSized(stream, body);
    return stream;
}

} // namespace rux::ink
