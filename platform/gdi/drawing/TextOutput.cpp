// Text output and measuring with the selected font, on the metrics of the device drawn on.

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/devices/ScreenMetrics.h"
#include "platform/gdi/drawing/DrawTextLayout.h"
#include "platform/gdi/objects/Gdi.h"

#include <QFontMetrics>

#include <algorithm>
#include <cwchar>

using rux::gdi::DeviceContext;
using rux::gdi::ToQColor;

namespace {

// The device context, when text can be handled: fonts need the GUI application.
std::shared_ptr<DeviceContext> FindTextContext(HDC dc)
{
    // Qt's font classes must not be used before the GUI application exists, so without one the
    // callers see the same null as for a stale handle and report failure.
    if (!rux::gdi::HasGuiApplication())
        return nullptr;
    return rux::win::FindHandle<DeviceContext>(dc);
}

QFont SelectedFont(const DeviceContext& context)
{
    return context.State().font.object->ToQFont();
}

// Measuring against the surface's own font device keeps widths in step with what the painter later
// draws there, since resolution changes the metrics.
QFontMetrics Metrics(const QFont& font, const DeviceContext& context)
{
    return QFontMetrics(font, context.Surface().FontDevice());
}

QString ToQString(LPCWSTR text, int length)
{
    if (text == nullptr)
        return {};
    // A negative length means the text ends at its null character; TextOutW and
    // GetTextExtentPoint32W turn such lengths away first, so only DrawTextW gets here with one.
    if (length < 0)
        length = static_cast<int>(std::wcslen(text));
    return QString::fromWCharArray(text, length);
}

// The selected font and the text colour on the painter.
void PrepareText(QPainter& painter, const QFont& font, const DeviceContext& context)
{
    painter.setFont(font);
    painter.setPen(ToQColor(context.State().textColor));
    painter.setBrush(Qt::NoBrush);
}

void FillBehind(QPainter& painter, const DeviceContext& context, const QRect& box)
{
    if (context.State().backgroundMode == OPAQUE)
        painter.fillRect(box, ToQColor(context.State().backgroundColor));
}

int AlignedLeft(UINT align, int x, int width)
{
    // TA_CENTER contains the TA_RIGHT bit, so the whole mask is compared and tested first;
    // otherwise centred text would be placed as right-aligned. With x 50 and width 9 the text
    // starts at 46.
    if ((align & TA_CENTER) == TA_CENTER)
        return x - width / 2;
    if ((align & TA_RIGHT) != 0)
        return x - width;
    return x;
}

int AlignedBaseline(UINT align, int y, const QFontMetrics& metrics)
{
    // TA_BASELINE contains the TA_BOTTOM bit, hence the full comparison before the single-bit
    // test. With ascent 11, descent 3 and y 40, bottom alignment gives baseline 37 and a cell over
    // rows 26 to 39.
    if ((align & TA_BASELINE) == TA_BASELINE)
        return y;
    if ((align & TA_BOTTOM) != 0)
        return y - metrics.descent();
    return y + metrics.ascent();
}

} // namespace

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length)
{
    const auto context = FindTextContext(dc);
    // Null text is accepted only together with length 0, which then succeeds without drawing.
    if (!context || length < 0 || (text == nullptr && length > 0))
        return FALSE;
    QPainter* painter = context->PreparedPainter();
    if (painter == nullptr || length == 0)
        return TRUE;
    const QString shown = ToQString(text, length);
    const QFont font = SelectedFont(*context);
    const QFontMetrics metrics = Metrics(font, *context);
    const int width = metrics.horizontalAdvance(shown);
    const int left = AlignedLeft(context->State().textAlign, x, width);
    const int baseline = AlignedBaseline(context->State().textAlign, y, metrics);
    // The cell is rebuilt upwards from the baseline, so the one box is right for top, baseline and
    // bottom alignment alike. It is filled before the text so that it cannot cover the glyphs.
    FillBehind(*painter, *context, QRect(left, baseline - metrics.ascent(), width, metrics.height()));
    PrepareText(*painter, font, *context);
    painter->drawText(QPoint(left, baseline), shown);
    return TRUE;
}

int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format)
{
    const auto context = FindTextContext(dc);
    if (!context || rect == nullptr || (text == nullptr && length != 0))
        return 0;
    const QFont font = SelectedFont(*context);
    const QFontMetrics metrics = Metrics(font, *context);
    const QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    const rux::gdi::DrawTextLayout layout(metrics, ToQString(text, length), format, box);
    // Measuring returns before a painter is asked for, so nothing is drawn; only the right and
    // bottom of the caller's rectangle change.
    if ((format & DT_CALCRECT) != 0) {
        const QRect measured = layout.MeasuredRect();
        // Left plus width gives GDI's exclusive edge; QRect::right() would be one less.
        rect->right = measured.left() + measured.width();
        rect->bottom = measured.top() + measured.height();
        return layout.Result();
    }
    QPainter* painter = context->PreparedPainter();
    if (painter == nullptr)
        return layout.Result();
    // The clip, font, pen and brush set below must not outlast this call, so every path from here
    // has to reach restore().
    painter->save();
    // An existing clip is narrowed, not replaced, or text could escape the clipping of the device
    // context.
    if ((format & DT_NOCLIP) == 0)
        painter->setClipRect(box, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // All backgrounds go down before any text, so the box of a later line cannot paint over glyphs
    // reaching down from the line above.
    for (const auto& line : layout.Lines())
        FillBehind(*painter, *context, line.box);
    PrepareText(*painter, font, *context);
    // Qt places text by its baseline, so the ascent is added to the top of the line's box.
    for (const auto& line : layout.Lines())
        painter->drawText(QPoint(line.box.left(), line.box.top() + metrics.ascent()), line.text);
    painter->restore();
    return layout.Result();
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* textMetrics)
{
    const auto context = FindTextContext(dc);
    if (!context || textMetrics == nullptr)
        return FALSE;
    const QFont font = SelectedFont(*context);
    const QFontMetrics metrics = Metrics(font, *context);
    *textMetrics = TEXTMETRICW{};
    textMetrics->tmAscent = metrics.ascent();
    textMetrics->tmDescent = metrics.descent();
    textMetrics->tmHeight = metrics.ascent() + metrics.descent();
    // Internal leading is the part of the cell beyond the character size: height 15 with a
    // 12-pixel font gives 3. The floor of 0 covers fonts whose cell is smaller than that.
    textMetrics->tmInternalLeading = std::max(0, textMetrics->tmHeight - font.pixelSize());
    textMetrics->tmExternalLeading = std::max(0, metrics.leading());
    textMetrics->tmAveCharWidth = metrics.averageCharWidth();
    textMetrics->tmMaxCharWidth = metrics.maxWidth();
    textMetrics->tmWeight = font.weight();
    textMetrics->tmItalic = font.italic() ? 1 : 0;
    textMetrics->tmUnderlined = font.underline() ? 1 : 0;
    textMetrics->tmStruckOut = font.strikeOut() ? 1 : 0;
    textMetrics->tmFirstChar = L' ';
    textMetrics->tmLastChar = 0xFFFF;
    textMetrics->tmDefaultChar = L'?';
    textMetrics->tmBreakChar = L' ';
    // QFont carries no character set, so it is taken from the description the font object holds.
    textMetrics->tmCharSet = context->State().font.object->Description().lfCharSet;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size)
{
    const auto context = FindTextContext(dc);
    if (!context || size == nullptr || length < 0 || (text == nullptr && length > 0))
        return FALSE;
    const QFontMetrics metrics = Metrics(SelectedFont(*context), *context);
    size->cx = metrics.horizontalAdvance(ToQString(text, length));
    size->cy = metrics.height();
    return TRUE;
}
