// isf_render_500: a handwritten note of 500 strokes (40 points each) decoded
// from its stored text and drawn into an off-screen picture, median of 21 runs.

#include "bench/notes/NotesSteps.h"
#include "bench/support/BenchTiming.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/ink/isf/InkText.h"
#include "platform/ink/overlay/InkOverlay.h"

#include <cmath>

namespace {

std::wstring HandwrittenInk(int strokes)
{
    std::vector<rux::ink::InkStroke> ink;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        // COLORREF keeps red in its low byte, so 0xFF0000 is blue; every third stroke gets it and
        // the others are black.
        rux::ink::InkStroke written{{}, static_cast<COLORREF>(stroke % 3 == 0 ? 0xFF0000 : 0), 53, {}};
        // Strokes sit on a grid of 25 to a row, 800 units apart. Stroke 27 starts at left 1600 (27
        // % 25 = 2) and top 800, because 27 / 25 is integer division and gives 1.
        const double left = (stroke % 25) * 800.0;
        const double top = (stroke / 25) * 800.0;
        for (int point = 0; point < 40; ++point)
            written.points.push_back(POINT{static_cast<LONG>(left + point * 15 + 200 * std::sin(point * 0.4)),
                                           static_cast<LONG>(top + 300 + 250 * std::cos(point * 0.3 + stroke))});
        ink.push_back(std::move(written));
    }
    return rux::ink::EncodeInkText(ink);
}

void RunIsfSteps(const std::vector<long>&)
{
    constexpr int kStrokes = 500;
    const std::wstring text = HandwrittenInk(kStrokes);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 800, 640);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const double milliseconds = MedianMilliseconds(21, [&](int) {
        // A new overlay for every run keeps the decoding inside the measured time. The stroke
        // count is checked so that a failed or partial load stops the bench instead of passing as
        // a fast run.
        CComPtr<rux::ink::InkOverlay> overlay = MakeComObject<rux::ink::InkOverlay>();
        if (!overlay->LoadText(text) || overlay->Strokes().size() != kStrokes)
            std::abort();
        overlay->Draw(dc);
    });
    PrintStep("isf_render_500", kStrokes, milliseconds, 2);
    // GDI does not delete a bitmap while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

const NotesStepGroup isfSteps("isf", RunIsfSteps);

} // namespace
