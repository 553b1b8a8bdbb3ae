/*
 * Paints the chart in layers, where later ones cover earlier ones: background, shading, period
 * lines, project markers, links, then bars with their labels. Row positions come from the layout
 * and are shifted by the top of the target rectangle, so the same layout can be drawn at another
 * height. Shapes come from the skin where it has the needed part and from plain GDI otherwise. The
 * drawing tools are shared and outlive a paint, so a method that selects one puts the previous
 * object back before it returns.
 */
#include "chart/control/ganttpane/painting/ChartPainter.h"

#include "chart/control/ganttpane/bars/BarGeometry.h"
#include "chart/control/ganttpane/bars/LinkRoute.h"
#include "chart/control/ganttpane/timescale/ShortDateText.h"

#include "platform/gdi/drawing/Graphics.h"

#include <algorithm>
#include <cstdlib>

namespace rux::control {

namespace {

// Shading over a background picture lets the picture show through.
constexpr rux::gdi::ArgbColor kTranslucentShade{50, 100, 100, 100};
// Opaque, in the same grey as the cellLine pen, so cell borders look alike with and without a
// picture.
constexpr rux::gdi::ArgbColor kTranslucentCellLine{255, 192, 192, 192};

// LineTo leaves out its end point, so this covers x0 to x1 - 1 and draws nothing when both are
// equal.
void HorizontalLine(HDC dc, LONG x0, LONG x1, LONG y)
{
    MoveToEx(dc, x0, y, nullptr);
    LineTo(dc, x1, y);
}

void VerticalLine(HDC dc, LONG x, LONG y0, LONG y1)
{
    MoveToEx(dc, x, y0, nullptr);
    LineTo(dc, x, y1);
}

// FillRect leaves out the right and bottom edges, so boxes that share an edge value don't overlap.
void FillBox(HDC dc, LONG left, LONG top, LONG right, LONG bottom, HBRUSH brush)
{
    const RECT box{left, top, right, bottom};
    FillRect(dc, &box, brush);
}

} // namespace

void ChartPainter::DrawChart(HDC dc, const RECT& rect, const ChartLayout& layout, const ChartTimeCells& time) const
{
    DrawBackground(dc, rect, layout, time);
    DrawLinks(dc, rect, layout);
    DrawBarsAndLabels(dc, rect, layout);
}

void ChartPainter::DrawBackground(HDC dc, const RECT& rect, const ChartLayout& layout, const ChartTimeCells& time) const
{
    // The picture has to be painted first, since its result decides whether the shading is drawn
    // translucent over it.
    const bool translucent = DrawBackgroundPicture(dc, rect);
    DrawShading(dc, rect, time, translucent);
    DrawPeriodLines(dc, rect, time);
    DrawProjectMarkers(dc, rect, layout, time);
}

// The tiled picture at (0, 0) in its own size, or white without one; true when the picture was drawn.
bool ChartPainter::DrawBackgroundPicture(HDC dc, const RECT& rect) const
{
    const TiledBackground* background = pictures_.skin != nullptr ? &pictures_.skin->Background() : nullptr;
    // When printing, the picture also needs exportBackground; without it the output gets the plain
    // brush like a chart with no skin.
    const bool drawn = background != nullptr && background->HasPicture() &&
                       (!sizes_.printing || sizes_.exportBackground);
    if (!drawn) {
        FillRect(dc, &rect, tools_.background);
        return false;
    }
    if (sizes_.printing) {
        // An exported picture shows the background from the chart's corner on.
        FillRect(dc, &rect, tools_.background);
        BitBlt(dc, rect.left, rect.top, background->Width(), background->Height(), background->Dc(), 0, 0, SRCCOPY);
        return true;
    }
    BitBlt(dc, 0, 0, background->Width(), background->Height(), background->Dc(), 0, 0, SRCCOPY);
    return true;
}

// Shades hour or day cells only. The enumerator delivers cell edges, so a cell lies between two
// successive results and takes the class returned with its right edge.
void ChartPainter::DrawShading(HDC dc, const RECT& rect, const ChartTimeCells& time, bool translucent) const
{
    if (!time.cells || (time.subperiod != stHour && time.subperiod != stDay))
        return;
    time.cells->Reset(sizes_.printing ? 1 : 0);
    LONG left = 0, right = 0, shade = 0;
    // The first result only gives the left edge of the first cell; its class is overwritten by the
    // next call.
    if (time.cells->Next(&left, &shade) != S_OK)
        return;
    HGDIOBJ oldPen = SelectObject(dc, tools_.cellLine);
    rux::gdi::Graphics graphics(dc);
    while (time.cells->Next(&right, &shade) == S_OK) {
        // The range check also protects the index shading[shade - 1] below. In an hour view only
        // class 1 is shaded.
        const bool shaded = time.subperiod == stHour ? shade == 1 : shade >= 1 && shade <= 3;
        // Starting one pixel in keeps the previous cell's border visible. With edges 20 and 30 the
        // fill covers 21 to 29 and the line stands at 30.
        const LONG x0 = rect.left + left + 1, x1 = rect.left + right;
        if (shaded && translucent) {
            graphics.FillRectangle(kTranslucentShade, x0, rect.top, x1 - x0, rect.bottom - rect.top);
            // This line ends at rect.bottom - 1, while VerticalLine is given rect.bottom because
            // LineTo stops one pixel short.
            graphics.DrawLine(kTranslucentCellLine, 1, x1, rect.top, x1, rect.bottom - 1);
        } else if (shaded) {
            FillBox(dc, x0, rect.top, x1, rect.bottom, tools_.shading[shade - 1]);
            VerticalLine(dc, x1, rect.top, rect.bottom);
        }
        // Unshaded cells must advance the edge as well, or the next shaded cell would stretch back
        // over them.
        left = right;
    }
    SelectObject(dc, oldPen);
}

void ChartPainter::DrawPeriodLines(HDC dc, const RECT& rect, const ChartTimeCells& time) const
{
    if (!time.periods)
        return;
    time.periods->Reset(sizes_.printing ? 1 : 0);
    HGDIOBJ oldPen = SelectObject(dc, tools_.periodLine);
    LONG x = 0;
    // Any result other than S_OK ends the loop, a failure as well as the end of the list.
    while (time.periods->Next(&x) == S_OK)
        VerticalLine(dc, rect.left + x, rect.top, rect.bottom);
    SelectObject(dc, oldPen);
}

void ChartPainter::DrawProjectMarkers(HDC dc, const RECT& rect, const ChartLayout& layout,
                                      const ChartTimeCells& time) const
{
    DATE earliest = 0, latest = 0;
    // Without a date extent there is nothing to mark, and the dc has not been changed yet.
    if (!layout.DateExtent(earliest, latest))
        return;
    HGDIOBJ oldPen = SelectObject(dc, tools_.projectMarker);
    HGDIOBJ oldFont = SelectObject(dc, tools_.label);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = GetTextAlign(dc);
    // The earliest date is right-aligned with a negative gap and the latest left-aligned with a
    // positive one, so both texts stand outside the project's span.
    const struct {
        DATE date;
        UINT align;
        LONG gap;
    } markers[] = {{earliest, TA_RIGHT, -sizes_.markerGap}, {latest, TA_LEFT, sizes_.markerGap}};
    for (const auto& marker : markers) {
        const LONG x = rect.left + time.scale.DateToX(marker.date);
        VerticalLine(dc, x, rect.top, rect.bottom);
        const std::wstring text = ShortDateText(marker.date);
        SetTextAlign(dc, marker.align);
        TextOutW(dc, x + marker.gap, rect.top, text.c_str(), static_cast<int>(text.size()));
    }
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
}

void ChartPainter::DrawLinks(HDC dc, const RECT& rect, const ChartLayout& layout) const
{
    HGDIOBJ oldPen = SelectObject(dc, tools_.link);
    for (const LinkEntry& link : layout.Links()) {
        const TaskBarRecord* source = layout.Find(link.source);
        const TaskBarRecord* dependent = layout.Find(link.dependent);
        // A link is skipped when either end has no record in the layout. The reach test then drops
        // links that can't touch rect before the costlier routing.
        if (!source || !dependent || !LinkMayReach(*source, *dependent, rect.top, rect, sizes_.linkStub))
            continue;
        const LinkRoute route = RouteLink(link.type, *source, *dependent, rect.top, sizes_);
        if (route.points.empty())
            continue;
        Polyline(dc, route.points.data(), static_cast<int>(route.points.size()));
        // Horizontal and vertical sizes are kept apart, as a printer's resolution can differ by
        // axis. An upright arrow has its length along y and its half width along x; a sideways one
        // swaps them.
        const bool upright = route.arrow == ArrowDirection::Down || route.arrow == ArrowDirection::Up;
        const LONG length = upright ? sizes_.arrowLengthY : sizes_.arrowLengthX;
        const LONG halfWidth = upright ? sizes_.arrowHalfWidthX : sizes_.arrowHalfWidthY;
        for (const auto& [from, to] : ArrowHeadLines(route.arrow, route.tip, length, halfWidth)) {
            MoveToEx(dc, from.x, from.y, nullptr);
            LineTo(dc, to.x, to.y);
        }
    }
    SelectObject(dc, oldPen);
}

// Sets up the font, transparent text and baseline alignment that DrawLabel relies on, once for the
// whole run of rows.
void ChartPainter::DrawBarsAndLabels(HDC dc, const RECT& rect, const ChartLayout& layout) const
{
    HGDIOBJ oldFont = SelectObject(dc, tools_.label);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    for (const TaskBarRecord* record : layout.RowRecords()) {
        // The record keeps its layout position; both calls add rect.top themselves.
        DrawTaskBar(dc, *record, rect.top, layout.CriticalPathShown());
        DrawLabel(dc, *record, rect.top);
    }
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

// A milestone is labelled with its start date and other bars with their bar text; an empty text
// draws nothing. It measures the font already selected in dc, so the caller must have chosen the
// label font.
void ChartPainter::DrawLabel(HDC dc, const TaskBarRecord& record, LONG yOffset) const
{
    const bool milestone = record.Kind() == BarKind::Milestone;
    const std::wstring text = milestone ? ShortDateText(record.start) : BarGeometry::BarText(record);
    if (text.empty())
        return;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const LONG middle = yOffset + record.rect.top + (record.rect.bottom - record.rect.top) / 2;
    // A milestone is centred on the left edge of its rectangle, so its label is measured from
    // there and not from the right edge.
    const LONG x = milestone ? record.rect.left + sizes_.milestoneLabelGap : record.rect.right + sizes_.labelGap;
    // The y passed is the baseline. With an ascent of 11 and a descent of 3 it lies 4 below the
    // middle, so the text reaches 7 pixels to either side.
    TextOutW(dc, x, middle + (metrics.tmAscent - metrics.tmDescent) / 2, text.c_str(), static_cast<int>(text.size()));
}

// An empty result tells the caller to draw the GDI shape. The test is made per part, so a skin
// lacking one picture still serves the other bar kinds.
std::optional<SkinPainter> ChartPainter::Skins(HDC dc, ChartSkin::Part needed) const
{
    if (pictures_.skin == nullptr || pictures_.skin->PartBitmap(needed) == nullptr)
        return std::nullopt;
    if (sizes_.printing)
        return SkinPainter::ForPrint(*pictures_.skin, dc);
    const LONG clipRight = std::max(static_cast<LONG>(GetDeviceCaps(dc, HORZRES)), pictures_.width);
    return SkinPainter(*pictures_.skin, dc, clipRight);
}

void ChartPainter::DrawTaskBar(HDC dc, const TaskBarRecord& record, LONG yOffset, bool criticalPathShown) const
{
    // Works on a copy, so the layout's own rectangle stays unshifted for later paints.
    TaskBarRecord shifted = record;
    shifted.rect.top += yOffset;
    shifted.rect.bottom += yOffset;
    const RECT& row = shifted.rect;
    const RECT bar = BarGeometry::BarRect(shifted, sizes_);
    const LONG middle = row.top + (row.bottom - row.top) / 2;
    switch (record.Kind()) {
    case BarKind::Group:
        if (const auto skins = Skins(dc, ChartSkin::GroupLeft)) {
            LONG height = skins->GroupBarHeight();
            // The 0.5 rounds to the nearest pixel, and the lower bound of 1 keeps a bar visible at
            // small scales. A picture 12 high at factor 1 and 4 pixels per millimetre gives 16.
            if (sizes_.printing) // a third of the picture's height in millimetres
                height = std::max<LONG>(1, static_cast<LONG>(height * sizes_.factor / 3 * sizes_.pixelsPerMmY + 0.5));
            // Centres the bar picture in the row: a height of 10 in a row of 20 starts 5 below its
            // top.
            const LONG top = row.top + (row.bottom - row.top - height) / 2;
            skins->DrawSkinnedGroupBar({row.left, top, row.right, top + height});
        } else {
            DrawGroupBracket(dc, bar);
        }
        return;
    case BarKind::Milestone:
        // Printing uses scaled half sizes around the point, while the screen uses a fixed box of
        // 10 by 10 pixels that reaches from 4 above the middle to 6 below.
        if (const auto skins = Skins(dc, ChartSkin::Milestone))
            skins->DrawMilestoneImage(
                sizes_.printing ? RECT{row.left - sizes_.milestonePictureHalfX, middle - sizes_.milestonePictureHalfY,
                                       row.left + sizes_.milestonePictureHalfX, middle + sizes_.milestonePictureHalfY}
                                : RECT{row.left - 5, middle - 4, row.left + 5, middle + 6});
        else
            DrawMilestone(dc, row.left, middle);
        return;
    case BarKind::Task: DrawTaskShape(dc, record, row, bar, criticalPathShown); return;
    }
}

// Takes only the colour and percentage from record, whose rectangle is not shifted; positions must
// come from row and bar.
void ChartPainter::DrawTaskShape(HDC dc, const TaskBarRecord& record, const RECT& row, const RECT& bar,
                                 bool criticalPathShown) const
{
    const COLORREF fill = BarGeometry::TaskFillColor(record, criticalPathShown);
    if (const auto skins = Skins(dc, ChartSkin::BarLeft)) {
        skins->DrawSkinnedBar(bar, fill);
    } else {
        // The fill differs by task, so this brush is made for one bar. It has to be deselected
        // before it is deleted.
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ oldPen = SelectObject(dc, tools_.outline);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Rectangle(dc, bar.left, bar.top, bar.right, bar.bottom);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
    }
    // The strip is centred on the row, not on bar: a row of 20 with a strip of 4 starts 8 down.
    const LONG stripTop = row.top + (row.bottom - row.top - sizes_.progress) / 2;
    const LONG stripRight = BarGeometry::ProgressRight(bar, record.percentComplete);
    // The strip begins one pixel inside the left outline, so a right end at or before that pixel
    // means nothing to fill.
    if (stripRight > bar.left + 1) {
        // The strip must contrast with the fill: where ProgressColor answers black, the black
        // brush lightBarProgress is taken, otherwise the grey one.
        HBRUSH strip = BarGeometry::ProgressColor(fill) == RGB(0, 0, 0) ? tools_.lightBarProgress
                                                                        : tools_.darkBarProgress;
        FillBox(dc, bar.left + 1, stripTop, stripRight, stripTop + sizes_.progress, strip);
    }
}

// Draws a beam of groupThickness rows across the bar, then the feet from the same top row, so the
// two overlap at the ends.
void ChartPainter::DrawGroupBracket(HDC dc, const RECT& bar) const
{
    HGDIOBJ oldPen = SelectObject(dc, tools_.groupBracket);
    for (LONG k = 0; k < sizes_.groupThickness; ++k)
        HorizontalLine(dc, bar.left, bar.right, bar.top + k);
    // Two feet tapering downward over the bracket's height.
    const LONG height = std::max<LONG>(1, sizes_.groupBar);
    // height is at least 1, which keeps the division below valid. A foot of 6 over a height of 3
    // gives widths 6, 4 and 2, measured inward from both ends.
    for (LONG k = 0; k < height; ++k) {
        const LONG foot = sizes_.groupFoot - k * sizes_.groupFoot / height;
        HorizontalLine(dc, bar.left, bar.left + foot, bar.top + k);
        HorizontalLine(dc, bar.right - foot, bar.right, bar.top + k);
    }
    SelectObject(dc, oldPen);
}

// Builds a filled diamond from horizontal lines, with x and y as its centre.
void ChartPainter::DrawMilestone(HDC dc, LONG x, LONG y) const
{
    HGDIOBJ oldPen = SelectObject(dc, tools_.milestone);
    // Rows from the top point to the widest row and back, each centred on x.
    const LONG halfX = sizes_.milestoneHalfX, halfY = std::max<LONG>(1, sizes_.milestoneHalfY);
    // Both ends are included, so the shape is 2 * halfY + 1 rows high.
    for (LONG i = -halfY; i <= halfY; ++i) {
        // The half width grows linearly toward the middle row. With both halves 4 it is 0 at the
        // tips and 4 at the centre; halfY is held at 1 or more to avoid dividing by zero.
        const LONG half = (halfY - std::abs(i)) * halfX / halfY;
        // The extra 1 makes up for the end point LineTo omits, so a tip is one pixel wide and the
        // middle row of that example 9.
        HorizontalLine(dc, x - half, x + half + 1, y + i);
    }
    SelectObject(dc, oldPen);
}

} // namespace rux::control
