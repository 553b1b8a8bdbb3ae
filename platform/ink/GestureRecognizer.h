#pragma once
// Recognises the application gestures of a single pen or mouse stroke by
// comparing it with one template per gesture: the stroke is resampled to
// evenly spaced points, scaled uniformly into a unit box and centred, and the
// template with the smallest mean point distance wins when that distance is
// small enough and the stroke's path is about as long for its size. Direction matters (right is not left), speed and size do not.

#include <optional>
#include <vector>

namespace rux::ink {

struct InkPoint {
    double x = 0;
    double y = 0; // screen direction: y grows downward
};

// The application gesture ids the recognizer knows.
enum GestureId : int {
    kGestureScratchOut = 0xF001,
    kGestureTriangle = 0xF002,
    kGestureCurlicue = 0xF010,
    kGestureDoubleCurlicue = 0xF011,
    kGestureDoubleCircle = 0xF021,
    kGestureUp = 0xF058,
    kGestureDown = 0xF059,
    kGestureRight = 0xF05B,
    kGestureDownRight = 0xF06B,
};

struct GestureMatch {
    int id = 0;
    double score = 0; // 1 for a perfect match
};

class GestureRecognizer {
public:
    GestureRecognizer();

    // The best gesture among the enabled ones, or nothing for a stroke too
    // short or too unlike every template.
    std::optional<GestureMatch> Recognize(const std::vector<InkPoint>& stroke, const std::vector<int>& enabled) const;

    // The template strokes, for tests and drawing.
    static std::vector<InkPoint> TemplateStroke(int id);

private:
    struct Template {
        int id;
        std::vector<InkPoint> points; // normalised
        double pathRatio;             // path length over the box's longer side
    };
    std::vector<Template> templates_;
};

// Resampled to n evenly spaced points along the path.
std::vector<InkPoint> Resample(const std::vector<InkPoint>& stroke, std::size_t n);

} // namespace rux::ink
