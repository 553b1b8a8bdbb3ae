// The ink serialised format: the empty ink, streams built by hand after the
// format's description, round trips of our own streams, and bounded refusal
// of hostile streams and text.
#include "platform/ink/isf/IsfCodec.h"
#include "platform/ink/isf/InkText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace rux::ink;
using Bytes = std::vector<std::uint8_t>;

// Wraps tag bytes as a whole stream: version 0, then the size of what follows.
Bytes Stream(const Bytes& body)
{
    // The size is written seven bits at a time, lowest group first, with the high bit set while
    // more groups follow. A body of 200 bytes would give 0xC8, 0x01.
    Bytes stream{0};
    std::uint64_t size = body.size();
    while (size >= 0x80) {
        stream.push_back(static_cast<std::uint8_t>(size | 0x80));
        size >>= 7;
    }
    stream.push_back(static_cast<std::uint8_t>(size));
    stream.insert(stream.end(), body.begin(), body.end());
    return stream;
}

using Points = std::vector<std::pair<long, long>>;

// POINT has no comparison of its own. Pairs can be compared, and printed when a check fails.
Points PointsOf(const InkStroke& stroke)
{
    Points points;
    for (const POINT& point : stroke.points)
        points.emplace_back(point.x, point.y);
    return points;
}

TEST(IsfCodec, EmptyInkIsTheSevenBytesOfTheFormatTagAlone)
{
    const Bytes empty{0x00, 0x05, 0x1C, 0x03, 0x80, 0x80, 0x04};
    EXPECT_EQ(EncodeIsf({}), empty);
    EXPECT_EQ(EncodeInkText({}), L"AAUcA4CABA==");
    // Starts with a stroke in the list, so an empty result shows that decoding replaces what was
    // there.
    std::vector<InkStroke> strokes{InkStroke{}};
    std::string error;
    ASSERT_TRUE(DecodeIsf(empty, &strokes, &error)) << error;
    EXPECT_TRUE(strokes.empty());
    ASSERT_TRUE(DecodeInkText(L"", &strokes, &error));
    EXPECT_TRUE(strokes.empty());
    EXPECT_TRUE(IsEmptyInkText(L""));
    EXPECT_TRUE(IsEmptyInkText(L"AAUcA4CABA=="));
    // A single point is already ink.
    EXPECT_FALSE(IsEmptyInkText(EncodeInkText({InkStroke{{{1, 2}}, 0, 53, {}}})));
}

TEST(IsfCodec, ReadsStreamsBuiltAfterTheFormat)
{
    // The three lists hold one entry for each expected stroke, in stream order.
    struct Case {
        const char* what;
        Bytes body;
        std::vector<Points> points;
        std::vector<COLORREF> colors;
        std::vector<double> widths;
    };
    // Where a stream names no colour or width, black and 53 are expected. In the second case each
    // value adds to a running step: 10, 0, 0 gives steps of 10 and so 10, 20, 30. Four-bit values
    // are signed, so 0xF is -1. In the last case the point (3, 0) doubles to (6, 0), and index 1
    // picks the second block, as counting starts at 0.
    const Case cases[] = {
        {"bit-packed values, attributes block with a two-group colour",
         {0x03, 0x05, 68, 0xFF, 0x01, 69, 100, // drawing attributes: colour 0xFF, width 100
          0x0A, 0x09, 3, 0x08, 10, 20, 30, 0x08, 5, 6, 7},
         {{{10, 5}, {20, 6}, {30, 7}}},
         {0xFF},
         {100}},
        {"second differences in five bits",
         {0x0A, 0x07, 3, 0x25, 0x50, 0x00, 0x25, 0x28, 0x00}, // x 10,20,30 and y 5,10,15 as 10,0,0 / 5,0,0
         {{{10, 5}, {20, 10}, {30, 15}}},
         {0},
         {53}},
        {"negative values and an ink space rectangle, GUID table and custom tag skipped",
         {0x00, 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0xAA, 0xBB, 100, 0x01, 0x00, //
          0x0A, 0x05, 2, 0x04, 0xF0, 0x04, 0x10},                                // x −1, 0 ; y 1, 0 in four bits
         {{{-1, 1}, {0, 0}}},
         {0},
         {53}},
        {"drawing attributes table and index, then an isotropic scale",
         {0x02, 0x06, 0x02, 68,   0x01, 0x02, 68,   0x02, // two blocks: colour 1, colour 2
          0x09, 0x01, 0x11, 0x00, 0x00, 0x00, 0x40,       // index 1; scale 2.0f
          0x0A, 0x05, 1,    0x04, 0x30, 0x04, 0x00},      // one point (3, 0)
         {{{6, 0}}},
         {2},
         {53}},
    };
    for (const Case& c : cases) {
        std::vector<InkStroke> strokes;
        std::string error;
        ASSERT_TRUE(DecodeIsf(Stream(c.body), &strokes, &error)) << c.what << ": " << error;
        // Stops here on a wrong count, since the loop below indexes the expected lists by stroke.
        ASSERT_EQ(strokes.size(), c.points.size()) << c.what;
        for (std::size_t index = 0; index < strokes.size(); ++index) {
            EXPECT_EQ(PointsOf(strokes[index]), c.points[index]) << c.what;
            EXPECT_EQ(strokes[index].color, c.colors[index]) << c.what;
            EXPECT_EQ(strokes[index].width, c.widths[index]) << c.what;
        }
    }
}

TEST(IsfCodec, ReadsPressureNamedByTheStrokeDescriptor)
{
    // Descriptor: normal pressure after X and Y; two points (1, 3) and (2, 4) with pressures 5 and 6.
    const Bytes body{0x05, 0x01, 56, 0x0A, 0x07, 2, 0x04, 0x12, 0x04, 0x34, 0x04, 0x56};
    std::vector<InkStroke> strokes;
    std::string error;
    ASSERT_TRUE(DecodeIsf(Stream(body), &strokes, &error)) << error;
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(PointsOf(strokes[0]), (Points{{1, 3}, {2, 4}}));
    // The third packet goes to the pressure list and not into the points. It has one value for
    // each point.
    EXPECT_EQ(strokes[0].pressure, (std::vector<int>{5, 6}));
}

TEST(IsfCodec, StrokesRoundTripWithPointsColoursAndWidths)
{
    // The points jump far in both directions, up to 2^27 in one step, to strain the packing of
    // differences. The third stroke repeats the colour and width of the first after another pen
    // was used, so the stream must switch back.
    const std::vector<InkStroke> strokes{
        InkStroke{{{0, 0}, {265, 530}, {-40000, 1200000}, {7, 7}}, 0x0000FF, 53, {}},
        InkStroke{{{100, 100}}, 0x00FF00, 106, {}},
        InkStroke{{{-5, -5}, {5, 5}}, 0x0000FF, 53, {}},
        InkStroke{{{1 << 26, -(1 << 26)}, {-(1 << 26), 1 << 26}}, 0xABCDEF, 26, {}},
    };
    std::vector<InkStroke> back;
    std::string error;
    ASSERT_TRUE(DecodeInkText(EncodeInkText(strokes), &back, &error)) << error;
    ASSERT_EQ(back.size(), strokes.size());
    for (std::size_t index = 0; index < strokes.size(); ++index) {
        EXPECT_EQ(PointsOf(back[index]), PointsOf(strokes[index])) << "stroke " << index;
        EXPECT_EQ(back[index].color, strokes[index].color) << "stroke " << index;
        EXPECT_EQ(back[index].width, strokes[index].width) << "stroke " << index;
    }
    // Widths are whole ink units in the stream: a medium pen's 79.5 is kept as 80.
    ASSERT_TRUE(DecodeInkText(EncodeInkText({InkStroke{{{1, 1}}, 0, 79.5, {}}}), &back, &error));
    // 80 does not equal the 79.5 that went in, so a medium pen's width changes once when its ink
    // is stored and loaded.
    EXPECT_EQ(back.front().width, 80);
}

TEST(IsfCodec, RefusesHostileStreamsWithAReason)
{
    // The reason is a piece of text the error message must contain. It proves that the stream was
    // refused for the intended fault and not for some other.
    struct Case {
        const char* what;
        Bytes stream;
        const char* reason;
    };
    // Ten groups of seven bits already cover 64 bits, so an eleventh cannot be valid. Point counts
    // must be weighed against the bytes present before anything is sized by them: 0xFF, 0x7F
    // claims 127 + 127 * 128 = 16383 points with two bytes left.
    const Case cases[] = {
        {"another version", {0x01, 0x00}, "version"},
        {"size beyond the bytes", {0x00, 0x7F, 0x1C}, "size"},
        {"multi-byte integer of eleven groups",
         Stream({0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), "stroke"},
        {"stroke claiming 2^40 points", Stream({0x0A, 0x07, 0x80, 0x80, 0x80, 0x80, 0x80, 0x20, 0x00}), "points"},
        {"stroke claiming more points than its bytes hold", Stream({0x0A, 0x04, 0xFF, 0x7F, 0x08, 0x01}), "points"},
        {"Huffman packet data", Stream({0x0A, 0x03, 1, 0x80, 0x00}), "Huffman"},
        {"unknown tag", Stream({45, 0x00}), "tag 45"},
        {"drawing attributes index outside its table", Stream({0x09, 0x03}), "index"},
        {"packet data cut short", Stream({0x0A, 0x03, 4, 0x10, 0xFF}), "shorter"},
        {"stroke property list", Stream({0x05, 0x02, 0x0B, 56}), "descriptor tag 11"},
    };
    for (const Case& c : cases) {
        // Begins with a stroke in the list, because a refusal must leave it empty and not with old
        // or partly read ink.
        std::vector<InkStroke> strokes{InkStroke{}};
        std::string error;
        EXPECT_FALSE(DecodeIsf(c.stream, &strokes, &error)) << c.what;
        EXPECT_TRUE(strokes.empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(IsfCodec, RefusesTextThatIsNotBase64)
{
    // In turn: a character outside the alphabet, a length that is no multiple of four, too much
    // padding, padding before the end, and the prefix, which the overlay's Load expects but this
    // function does not accept.
    for (const wchar_t* text : {L"AAU*A4CABA==", L"AAUcA4CABA=", L"A===", L"AA=A", L"base64:AAUcA4CABA=="}) {
        std::vector<InkStroke> strokes;
        std::string error;
        EXPECT_FALSE(DecodeInkText(text, &strokes, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
