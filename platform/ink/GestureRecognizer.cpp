/*
 * Classifies a stroke by comparing it point by point with a fixed set of shapes. The constructor
 * puts each template through the same normalisation as an incoming stroke, so a given index means
 * the same fraction of the path in both. Recognize then narrows the choice by raw length, enabled
 * ids, path ratio and finally mean distance. It changes no member, so one stroke has no influence
 * on the next.
 */
#include "platform/ink/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rux::ink {

namespace {

// Templates and strokes must share this count, because MeanDistance pairs their points by index.
constexpr std::size_t kPoints = 64;
// A stroke shorter than this (in its own units) is a tap, not a gesture.
constexpr double kMinimumPathLength = 10;
// Mean distance, in unit boxes, above which a stroke is no gesture.
constexpr double kMaximumDistance = 0.12;
// How much longer or shorter than the template's the stroke's path may be,
// measured in its own box: a scribble is far longer than a line.
constexpr double kPathRatioTolerance = 1.6;

double Distance(const InkPoint& a, const InkPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double PathLength(const std::vector<InkPoint>& points)
{
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += Distance(points[i - 1], points[i]);
    return length;
}

// Needs at least one point. The tiny floor keeps the divisions by this size finite when all points
// coincide.
double BoxSize(const std::vector<InkPoint>& points)
{
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const InkPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return std::max({maxX - minX, maxY - minY, 1e-9});
}

// The path's length over its box's longer side.
double PathRatio(const std::vector<InkPoint>& points)
{
    return PathLength(points) / BoxSize(points);
}

// Uniform scaling keeps straight strokes straight: the longer side becomes 1.
std::vector<InkPoint> Normalise(const std::vector<InkPoint>& stroke)
{
    // Resampling comes before the centre is taken: a slowly drawn part has more raw points and
    // would otherwise pull the average towards itself.
    std::vector<InkPoint> points = Resample(stroke, kPoints);
    const double size = BoxSize(points);
    double cx = 0, cy = 0;
    for (const InkPoint& p : points) {
        cx += p.x;
        cy += p.y;
    }
    cx /= static_cast<double>(points.size());
    cy /= static_cast<double>(points.size());
    for (InkPoint& p : points)
        p = {(p.x - cx) / size, (p.y - cy) / size};
    return points;
}

// Pairing by index is what makes direction count. A line to the right runs from x = -0.5 to 0.5;
// against the same line drawn leftwards the mean is about 0.5, far over the limit of 0.12. Both
// lists must be equally long and not empty.
double MeanDistance(const std::vector<InkPoint>& a, const std::vector<InkPoint>& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += Distance(a[i], b[i]);
    return sum / static_cast<double>(a.size());
}

std::vector<InkPoint> Polyline(std::initializer_list<InkPoint> corners)
{
    return {corners};
}

// Loops along a rising diagonal: `loops` clockwise turns of radius r.
std::vector<InkPoint> Curl(int loops)
{
    std::vector<InkPoint> points;
    // One loop gives 180 steps and two give 300, so longer curls stay about as finely drawn. Each
    // ends at (1, -1), which is up and to the right because y grows downward.
    const int steps = 120 * loops + 60;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double angle = 2 * std::numbers::pi * loops * t;
        // Drift up and to the right, with circles that close on themselves.
        points.push_back({t + 0.25 * std::sin(angle), -t + 0.25 * (1 - std::cos(angle))});
    }
    return points;
}

std::vector<InkPoint> Circle(double turns)
{
    std::vector<InkPoint> points;
    const int steps = static_cast<int>(90 * turns);
    for (int i = 0; i <= steps; ++i) {
        // Two turns make 180 steps of 4 degrees. The path starts at the top, (0, -1), and goes
        // right first, so it runs clockwise on the screen.
        const double angle = 2 * std::numbers::pi * turns * i / steps;
        points.push_back({std::sin(angle), -std::cos(angle)});
    }
    return points;
}

} // namespace

std::vector<InkPoint> Resample(const std::vector<InkPoint>& stroke, std::size_t n)
{
    if (stroke.empty())
        return std::vector<InkPoint>(n);
    // n points have n - 1 gaps: 64 points on a path 126 long lie 2 apart.
    const double interval = PathLength(stroke) / static_cast<double>(n - 1);
    std::vector<InkPoint> out{stroke.front()};
    // A path without length has no gaps to walk, so its one position is repeated n times.
    if (interval <= 0)
        return std::vector<InkPoint>(n, stroke.front());
    double carried = 0;
    InkPoint previous = stroke.front();
    for (std::size_t i = 1; i < stroke.size() && out.size() < n; ++i) {
        InkPoint current = stroke[i];
        double d = Distance(previous, current);
        while (carried + d >= interval && out.size() < n) {
            // carried is the distance covered since the last output point, and stays below
            // interval between segments, so d is above zero here. For x = 0, 3, 10 and n = 3 the
            // interval is 5: the first segment leaves carried at 3, then t = 2/7 puts a point at
            // 5, and the remaining 5 puts the next at 10.
            const double t = (interval - carried) / d;
            const InkPoint q{previous.x + t * (current.x - previous.x), previous.y + t * (current.y - previous.y)};
            out.push_back(q);
            previous = q;
            d = Distance(previous, current);
            carried = 0;
        }
        carried += d;
        previous = current;
    }
    // Rounding can leave the last gap a hair short; the stroke's end fills it so that exactly n
    // points come back.
    while (out.size() < n)
        out.push_back(stroke.back());
    return out;
}

std::vector<InkPoint> GestureRecognizer::TemplateStroke(int id)
{
    switch (id) {
    case kGestureRight: return Polyline({{0, 0}, {1, 0}});
    case kGestureUp: return Polyline({{0, 1}, {0, 0}});
    case kGestureDown: return Polyline({{0, 0}, {0, 1}});
    case kGestureDownRight: return Polyline({{0, 0}, {0, 1}, {1, 1}});
    case kGestureScratchOut: return Polyline({{0, 0}, {1, 0.05}, {0, 0.1}, {1, 0.15}, {0, 0.2}, {1, 0.25}, {0, 0.3}});
    case kGestureTriangle: return Polyline({{0.5, 0}, {0, 0.87}, {1, 0.87}, {0.5, 0}});
    case kGestureCurlicue: return Curl(1);
    case kGestureDoubleCurlicue: return Curl(2);
    case kGestureDoubleCircle: return Circle(2);
    default: return {};
    }
}

GestureRecognizer::GestureRecognizer()
{
    // Each id listed here needs a case in TemplateStroke: BoxSize reads the first point, which the
    // empty default stroke does not have.
    for (const int id : {kGestureRight, kGestureUp, kGestureDown, kGestureDownRight, kGestureScratchOut,
                         kGestureTriangle, kGestureCurlicue, kGestureDoubleCurlicue, kGestureDoubleCircle})
        templates_.push_back({id, Normalise(TemplateStroke(id)), PathRatio(TemplateStroke(id))});
}

std::optional<GestureMatch> GestureRecognizer::Recognize(const std::vector<InkPoint>& stroke,
                                                         const std::vector<int>& enabled) const
{
    if (stroke.size() < 2 || PathLength(stroke) < kMinimumPathLength)
        return std::nullopt;
    const std::vector<InkPoint> points = Normalise(stroke);
    const double ratio = PathRatio(stroke);
    std::optional<GestureMatch> best;
    double bestDistance = kMaximumDistance;
    for (const Template& t : templates_) {
        if (std::find(enabled.begin(), enabled.end(), t.id) == enabled.end())
            continue;
        // The tolerance works both ways. The down-right template has path 2 in a box of 1, so it
        // accepts ratios from 1.25 to 3.2.
        if (ratio > t.pathRatio * kPathRatioTolerance || ratio * kPathRatioTolerance < t.pathRatio)
            continue;
        const double distance = MeanDistance(points, t.points);
        // bestDistance starts at the limit, so the first match must already beat it, and on a tie
        // the earlier template stays. A distance of 0.03 scores 1 - 0.03 / 0.12 = 0.75.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = GestureMatch{t.id, 1 - distance / kMaximumDistance};
        }
    }
    return best;
}

} // namespace rux::ink
