/*
 * Keeps strokes in ink space with one selection flag per stroke, and converts to pixels only for
 * drawing and measuring. Pointer events of the attached window arrive through OverlayInput, are
 * converted back to ink space and then draw, erase or select according to the mode. A press opens
 * a gesture, and moves and releases count only while it is open. Changes to the strokes go through
 * Edited, which makes saving encode them anew instead of returning the loaded text.
 */
#include "platform/ink/overlay/InkOverlay.h"

#include "platform/ink/isf/InkText.h"
#include "platform/ink/overlay/InkRenderer.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/win/windows/PaintApi.h"

#include <QObject>

#include <algorithm>
#include <climits>
#include <cmath>

namespace rux::ink {

namespace {

// How near (in pixels, beyond half the stroke's width) the eraser must come to a stroke.
constexpr double kEraserReachPixels = 3;

// Passes the watcher's events on to the overlay unchanged. The overlay owns this object through
// input_, so the reference stays valid.
class OverlayInput : public IPointerInput {
public:
    explicit OverlayInput(InkOverlay& overlay) : overlay_(overlay) {}
    void PointerDown(double x, double y, int pressure) override { overlay_.PointerDown(x, y, pressure); }
    void PointerMove(double x, double y, int pressure) override { overlay_.PointerMove(x, y, pressure); }
    void PointerUp(double x, double y, int pressure) override { overlay_.PointerUp(x, y, pressure); }

private:
    InkOverlay& overlay_;
};

// Projects p onto the line and limits t to the segment's ends. With a (0,0) and b (10,0), the
// point (3,4) is 4 away, while (13,4) has t cut from 1.3 to 1 and is 5 away. When a equals b, t is
// 0 and the result is the distance to that point.
double DistanceToSegment(POINT p, POINT a, POINT b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) / length
                          : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Counts the loop's edges that cross the horizontal ray to the right of p; an odd count means
// inside. Starting j at the last point closes the loop. In a square from (0,0) to (10,10), the
// point (5,5) meets only the edge at x 10. Horizontal edges fail the first test, so the division
// never has a zero divisor.
bool InsideLoop(POINT p, const std::vector<POINT>& loop)
{
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const POINT& a = loop[i];
        const POINT& b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) /
                                                        (static_cast<double>(b.y) - a.y) +
                                                    a.x)
            inside = !inside;
    }
    return inside;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
LONG RoundToLong(double value)
{
    return static_cast<LONG>(std::clamp(std::lround(value), long{INT_MIN}, long{INT_MAX}));
}

} // namespace

InkOverlay::InkOverlay() : input_(std::make_unique<OverlayInput>(*this)) {}

InkOverlay::~InkOverlay()
{
    // The watcher was given a reference to input_, so it ends while input_ and the ink still
    // exist.
    watcher_.reset();
}

// The base interface has its own id, which RenderInkName asks for when it creates the overlay.
void* InkOverlay::FindOtherInterface(REFIID riid) noexcept
{
    return riid == IInkNameOverlay::iid ? static_cast<IInkNameOverlay*>(this) : nullptr;
}

HRESULT InkOverlay::DeleteStrokes()
{
    strokes_.clear();
    selected_.clear();
    // Without this, saving the emptied ink would return the old text, since emptying does not
    // count as an edit.
    loadedText_.reset();
    edited_ = false;
    return S_OK;
}

HRESULT InkOverlay::Load(const VARIANT& data)
{
    // Both refusals with E_INVALIDARG return before LoadText, so the ink held so far stays.
    if (data.vt != VT_BSTR)
        return E_INVALIDARG;
    const std::wstring text = data.bstrVal != nullptr ? std::wstring(data.bstrVal, SysStringLen(data.bstrVal)) : L"";
    if (text.compare(0, kInkTextPrefix.size(), kInkTextPrefix) != 0)
        return E_INVALIDARG;
    return LoadText(text.substr(kInkTextPrefix.size())) ? S_OK : E_FAIL;
}

bool InkOverlay::LoadText(const std::wstring& storedText)
{
    std::string error;
    // Decoding fills a local list, so strokes left by a failed read never reach strokes_.
    std::vector<InkStroke> strokes;
    const bool read = DecodeInkText(storedText, &strokes, &error);
    strokes_ = read ? std::move(strokes) : std::vector<InkStroke>{};
    selected_.assign(strokes_.size(), false);
    loadedText_ = storedText;
    edited_ = false;
    return read;
}

std::wstring InkOverlay::SaveText() const
{
    if (!edited_ && loadedText_)
        return *loadedText_;
    return EncodeInkText(strokes_);
}

HRESULT InkOverlay::Save(std::wstring* text)
{
    if (text == nullptr)
        return E_POINTER;
    *text = std::wstring(kInkTextPrefix) + SaveText();
    return S_OK;
}

HRESULT InkOverlay::GetBoundingBox(RECT* inkSpace)
{
    if (inkSpace == nullptr)
        return E_POINTER;
    *inkSpace = RECT{};
    // The first point replaces the zero box; otherwise ink at (100,100) would give a box reaching
    // back to 0. Only points are measured, so half a stroke's width can lie outside.
    bool first = true;
    for (const InkStroke& stroke : strokes_) {
        for (const POINT& point : stroke.points) {
            if (first)
                *inkSpace = RECT{point.x, point.y, point.x, point.y};
            first = false;
            inkSpace->left = std::min(inkSpace->left, point.x);
            inkSpace->top = std::min(inkSpace->top, point.y);
            inkSpace->right = std::max(inkSpace->right, point.x);
            inkSpace->bottom = std::max(inkSpace->bottom, point.y);
        }
    }
    return S_OK;
}

// The device context plays no part: the ratio of ink units to pixels is fixed.
HRESULT InkOverlay::InkSpaceToPixel(HDC, POINT* points, int count)
{
    if (points == nullptr && count > 0)
        return E_POINTER;
    for (int index = 0; index < count; ++index)
        points[index] = InkToPixel(points[index]);
    return S_OK;
}

// With dx_ 53, ink x 265 becomes (265 + 53) / 26.5 = 12 pixels.
POINT InkOverlay::InkToPixel(POINT ink) const
{
    return POINT{RoundToLong((ink.x + dx_) / kInkUnitsPerPixel), RoundToLong((ink.y + dy_) / kInkUnitsPerPixel)};
}

// The inverse of InkToPixel: pixel 12 with dx_ 53 gives 318 - 53 = 265.
POINT InkOverlay::PixelToInk(double x, double y) const
{
    return POINT{RoundToLong(x * kInkUnitsPerPixel - dx_), RoundToLong(y * kInkUnitsPerPixel - dy_)};
}

HRESULT InkOverlay::GetStrokes(std::vector<InkStroke>* strokes)
{
    if (strokes == nullptr)
        return E_POINTER;
    *strokes = strokes_;
    return S_OK;
}

HRESULT InkOverlay::put_hWnd(HWND window)
{
    // The old window's watcher goes first, and a gesture begun there is dropped, so its release
    // cannot finish in the new window.
    watcher_.reset();
    pressed_ = false;
    window_ = window;
    if (window != nullptr)
        watcher_ = WatchPointer(window, *input_);
    return S_OK;
}

HRESULT InkOverlay::put_Enabled(bool enabled)
{
    enabled_ = enabled;
    // An unfinished stroke is abandoned; input resumes with the next press after enabling.
    if (!enabled)
        pressed_ = false;
    return S_OK;
}

HRESULT InkOverlay::put_EditingMode(InkOverlayEditingMode mode)
{
    if (mode < IOEM_Ink || mode > IOEM_Select)
        return E_INVALIDARG;
    mode_ = mode;
    // A gesture begun in one mode must not be finished by PointerUp in another.
    pressed_ = false;
    if (mode != IOEM_Select)
        selected_.assign(strokes_.size(), false);
    return S_OK;
}

HRESULT InkOverlay::SetDefaultDrawingAttributes(COLORREF color, double width)
{
    color_ = color;
    width_ = width;
    return S_OK;
}

HRESULT InkOverlay::SetWindowInputRectangle(const RECT& pixels)
{
    inputRect_ = pixels;
    return S_OK;
}

HRESULT InkOverlay::SetObjectTranslation(double dx, double dy)
{
    dx_ = dx;
    dy_ = dy;
    return S_OK;
}

HRESULT InkOverlay::Draw(HDC dc)
{
    // A copy, because the points are overwritten with pixels below. Widths stay in ink units, as
    // DrawPixelStrokes expects.
    std::vector<InkStroke> pixelStrokes = strokes_;
    // The stroke being written shows with the others.
    if (pressed_ && mode_ == IOEM_Ink && !current_.points.empty())
        pixelStrokes.push_back(current_);
    for (InkStroke& stroke : pixelStrokes)
        for (POINT& point : stroke.points)
            point = InkToPixel(point);
    DrawPixelStrokes(dc, pixelStrokes, POINT{0, 0}, 1.0);
    return S_OK;
}

std::vector<std::size_t> InkOverlay::Selection() const
{
    std::vector<std::size_t> selection;
    for (std::size_t index = 0; index < selected_.size(); ++index)
        if (selected_[index])
            selection.push_back(index);
    return selection;
}

void InkOverlay::SetSelectionColor(COLORREF color)
{
    for (const std::size_t index : Selection()) {
        // Giving a stroke the colour it already has is no edit, so the loaded text can still be
        // saved back as it was.
        if (strokes_[index].color != color) {
            strokes_[index].color = color;
            Edited();
        }
    }
}

// The right and bottom edges lie outside. The initial zero rectangle counts as empty and so admits
// the whole window.
bool InkOverlay::InInput(double x, double y) const
{
    if (inputRect_.right <= inputRect_.left || inputRect_.bottom <= inputRect_.top)
        return true;
    return x >= inputRect_.left && x < inputRect_.right && y >= inputRect_.top && y < inputRect_.bottom;
}

void InkOverlay::PointerDown(double x, double y, int pressure)
{
    // Only the press is tested against the rectangle; a gesture begun inside may continue beyond
    // it.
    if (!enabled_ || !InInput(x, y))
        return;
    pressed_ = true;
    const POINT ink = PixelToInk(x, y);
    switch (mode_) {
    case IOEM_Ink: current_ = InkStroke{{ink}, color_, width_, {pressure}}; break;
    case IOEM_Delete: EraseAt(ink); break;
    case IOEM_Select: loop_ = {ink}; break;
    }
}

void InkOverlay::PointerMove(double x, double y, int pressure)
{
    if (!pressed_)
        return;
    const POINT ink = PixelToInk(x, y);
    switch (mode_) {
    case IOEM_Ink:
        current_.points.push_back(ink);
        current_.pressure.push_back(pressure);
        Repaint();
        break;
    case IOEM_Delete: EraseAt(ink); break;
    case IOEM_Select: loop_.push_back(ink); break;
    }
}

void InkOverlay::PointerUp(double x, double y, int pressure)
{
    if (!pressed_)
        return;
    // Adds the release position to the gesture, which needs pressed_ still set. A click therefore
    // gives two points.
    PointerMove(x, y, pressure);
    pressed_ = false;
    if (mode_ == IOEM_Ink) {
        // All zeros mean the device gave no pressure, so none is stored. One non-zero value keeps
        // the whole list, in step with the points.
        if (std::all_of(current_.pressure.begin(), current_.pressure.end(), [](int p) { return p == 0; }))
            current_.pressure.clear();
        strokes_.push_back(std::move(current_));
        // strokes_ and selected_ must stay equally long, because both are indexed by stroke
        // number.
        selected_.push_back(false);
        current_ = InkStroke{};
        Edited();
    } else if (mode_ == IOEM_Select) {
        // Selecting leaves the ink unchanged, so this repaints without marking an edit.
        SelectInLoop();
        loop_.clear();
        Repaint();
    }
}

void InkOverlay::Edited()
{
    edited_ = true;
    Repaint();
}

void InkOverlay::Repaint()
{
    // The window shows the ink as it is written, not only at its next paint.
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

void InkOverlay::EraseAt(POINT ink)
{
    // Runs backwards so that removing a stroke does not shift the indices still to be visited.
    for (std::size_t index = strokes_.size(); index-- > 0;) {
        const InkStroke& stroke = strokes_[index];
        // In ink units: a stroke 53 wide is hit within 26.5 + 79.5 = 106 units, which is 4 pixels.
        const double reach = stroke.width / 2 + kEraserReachPixels * kInkUnitsPerPixel;
        bool hit = false;
        // The last point is paired with itself, so a stroke of a single point can be hit too.
        for (std::size_t point = 0; point < stroke.points.size() && !hit; ++point)
            hit = DistanceToSegment(ink, stroke.points[point],
                                    stroke.points[point + 1 < stroke.points.size() ? point + 1 : point]) <= reach;
        if (hit) {
            strokes_.erase(strokes_.begin() + static_cast<std::ptrdiff_t>(index));
            selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(index));
            Edited();
        }
    }
}

void InkOverlay::SelectInLoop()
{
    selected_.assign(strokes_.size(), false);
    // Fewer than three points enclose nothing, so a plain click just clears the selection.
    if (loop_.size() < 3)
        return;
    for (std::size_t index = 0; index < strokes_.size(); ++index) {
        const auto& points = strokes_[index].points;
        const auto inside = std::count_if(points.begin(), points.end(), [&](POINT p) { return InsideLoop(p, loop_); });
        // Strictly more than half: of four points, two inside are not enough and three are.
        selected_[index] = !points.empty() && inside * 2 > static_cast<std::ptrdiff_t>(points.size());
    }
}

} // namespace rux::ink
