// The gesture matcher on drawn strokes: each of the nine gestures drawn at
// different sizes and speeds, a little slanted and shaky, is recognised as
// itself; scribbles, taps and disabled gestures give nothing.
#include "platform/ink/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace rux::ink;

constexpr int kAll[] = {kGestureRight,       kGestureUp,       kGestureDown,     kGestureDownRight,
                        kGestureScratchOut,  kGestureTriangle, kGestureCurlicue, kGestureDoubleCurlicue,
                        kGestureDoubleCircle};

struct Hand {
    double size;    // pixels
    double slant;   // radians
    double aspect;  // height over width
    double shake;   // share of the size
    bool slowStart; // points crowd at the start as a hand speeds up
};

// The shape as a hand would draw it: dense points at an uneven pace, scaled,
// slanted, squashed and wavering, offset somewhere on the window.
std::vector<InkPoint> Draw(int id, const Hand& hand, unsigned seed)
{
    const std::vector<InkPoint> shape = Resample(GestureRecognizer::TemplateStroke(id), 400);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0, 6.28);
    const double px = phase(random), py = phase(random);
    std::vector<InkPoint> points;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // Uneven pace: keep points more often where the hand is slow.
        const double t = static_cast<double>(i) / shape.size();
        if (hand.slowStart && t > 0.3 && i % 3 != 0)
            continue;
        const double x = shape[i].x, y = shape[i].y * hand.aspect;
        const double rx = x * std::cos(hand.slant) - y * std::sin(hand.slant);
        const double ry = x * std::sin(hand.slant) + y * std::cos(hand.slant);
        // A slow waver across the stroke, as a hand's.
        const double wx = hand.shake * std::sin(2 * 3.14159 * 3 * t + px);
        const double wy = hand.shake * std::sin(2 * 3.14159 * 2 * t + py);
        points.push_back({200 + hand.size * (rx + wx), 150 + hand.size * (ry + wy)});
    }
    return points;
}

TEST(GestureRecognizer, RecognisesEachGestureDrawnByDifferentHands)
{
    const Hand hands[] = {
        {40, 0, 1, 0.01, false},
        {150, 0.08, 0.9, 0.02, true},
        {600, -0.1, 1.1, 0.015, false},
        {90, 0.05, 0.8, 0.02, true},
    };
    const GestureRecognizer recognizer;
    const std::vector<int> enabled(std::begin(kAll), std::end(kAll));
    for (const int id : kAll) {
        unsigned seed = 1;
        for (const Hand& hand : hands) {
            const auto match = recognizer.Recognize(Draw(id, hand, seed++), enabled);
            ASSERT_TRUE(match.has_value()) << std::hex << id << " size " << hand.size;
            EXPECT_EQ(match->id, id) << std::hex << id << " size " << std::dec << hand.size;
        }
    }
}

TEST(GestureRecognizer, DirectionMattersForLines)
{
    const GestureRecognizer recognizer;
    const std::vector<int> enabled(std::begin(kAll), std::end(kAll));
    // Leftward and the other L are not among the gestures.
    EXPECT_FALSE(recognizer.Recognize({{300, 100}, {200, 100}, {100, 100}}, enabled).has_value());
    EXPECT_FALSE(recognizer.Recognize({{100, 100}, {200, 100}, {200, 200}}, enabled).has_value()) << "right then down";
    EXPECT_EQ(recognizer.Recognize({{100, 300}, {100, 200}, {100, 100}}, enabled)->id, kGestureUp);
}

TEST(GestureRecognizer, ScribblesTapsAndDisabledGesturesGiveNothing)
{
    const GestureRecognizer recognizer;
    const std::vector<int> enabled(std::begin(kAll), std::end(kAll));
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> step(-40, 40);
        std::vector<InkPoint> scribble{{200, 200}};
        for (int i = 0; i < 40; ++i)
            scribble.push_back({scribble.back().x + step(random), scribble.back().y + step(random)});
        const auto match = recognizer.Recognize(scribble, enabled);
        EXPECT_FALSE(match.has_value()) << "scribble " << seed << " taken for " << std::hex << match->id;
    }
    EXPECT_FALSE(recognizer.Recognize({{10, 10}, {12, 11}}, enabled).has_value()) << "a tap";
    EXPECT_FALSE(recognizer.Recognize({}, enabled).has_value());
    const auto right = Draw(kGestureRight, {100, 0, 1, 0.01, false}, 3);
    EXPECT_FALSE(recognizer.Recognize(right, {kGestureUp, kGestureDown}).has_value());
}

} // namespace
