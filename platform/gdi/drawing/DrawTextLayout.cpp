/*
 * Turns a text, its DT_ flags and a rectangle into placed lines, with all the work done in the
 * constructor. Prefixes are removed first, so that widths are measured on what is shown; then the
 * text is broken into lines, and each is shortened where asked, measured and aligned. The results
 * are read from the finished lines and the font's height, so they may be asked for in any order.
 * The font metrics are held by reference and must outlive the layout.
 */
#include "platform/gdi/drawing/DrawTextLayout.h"

#include <QRegularExpression>

#include <algorithm>

namespace rux::gdi {

DrawTextLayout::DrawTextLayout(const QFontMetrics& metrics, const QString& text, UINT format, const QRect& rect)
    : metrics_(metrics), format_(format), rect_(rect)
{
    const QString shown = (format & DT_NOPREFIX) != 0 ? text : WithoutPrefixes(text);
    Place(BreakLines(shown));
}

QString DrawTextLayout::WithoutPrefixes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // "&Save && e&xit" becomes "Save & exit". A lone "&" at the very end has no character to mark
    // and is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            result += text[i];
        else if (++i < text.size())
            result += text[i]; // the character after the prefix, "&" itself for "&&"
    }
    return result;
}

std::vector<QString> DrawTextLayout::BreakLines(const QString& text) const
{
    // DT_SINGLELINE wins over DT_WORDBREAK, and line feeds stay inside the one line.
    if ((format_ & DT_SINGLELINE) != 0)
        return {text};
    std::vector<QString> lines;
    // The pair comes first in the pattern, so "\r\n" counts as one break and not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    for (const QString& paragraph : text.split(lineEnd)) {
        if ((format_ & DT_WORDBREAK) == 0) {
            lines.push_back(paragraph);
            continue;
        }
        for (QString& wrapped : WrapWords(paragraph))
            lines.push_back(std::move(wrapped));
    }
    return lines;
}

// Greedy breaking at blanks; a word wider than the rectangle keeps a line of its own.
std::vector<QString> DrawTextLayout::WrapWords(const QString& paragraph) const
{
    std::vector<QString> lines;
    QString current;
    for (const QString& word : paragraph.split(QLatin1Char(' '))) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (!current.isEmpty() && metrics_.horizontalAdvance(candidate) > rect_.width()) {
            lines.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
    }
    // Pushed even when empty, so a blank paragraph still takes up one line's height.
    lines.push_back(current);
    return lines;
}

void DrawTextLayout::Place(std::vector<QString> texts)
{
    // Measuring with DT_CALCRECT needs the full width of the text, so nothing is shortened then.
    const bool ellipsis = (format_ & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0 && (format_ & DT_CALCRECT) == 0;
    const int lineHeight = metrics_.height();
    int top = rect_.top();
    if ((format_ & DT_SINGLELINE) != 0) {
        // Vertical alignment applies to single lines only, and DT_VCENTER wins over DT_BOTTOM. A
        // 14 pixel line in a 20 pixel rectangle starts 3 pixels down.
        if ((format_ & DT_VCENTER) != 0)
            top = rect_.top() + (rect_.height() - lineHeight) / 2;
        else if ((format_ & DT_BOTTOM) != 0)
            top = rect_.top() + rect_.height() - lineHeight;
    }
    for (QString& text : texts) {
        if (ellipsis && metrics_.horizontalAdvance(text) > rect_.width())
            text = metrics_.elidedText(text, Qt::ElideRight, std::max(rect_.width(), 0));
        // Measured after shortening, so centring and right alignment use the text as shown.
        const int width = metrics_.horizontalAdvance(text);
        int left = rect_.left();
        if ((format_ & DT_CENTER) != 0)
            left = rect_.left() + (rect_.width() - width) / 2;
        else if ((format_ & DT_RIGHT) != 0)
            left = rect_.left() + rect_.width() - width;
        lines_.push_back({std::move(text), QRect(left, top, width, lineHeight)});
        top += lineHeight;
    }
}

QRect DrawTextLayout::MeasuredRect() const
{
    int width = 0;
    for (const Line& line : lines_)
        width = std::max(width, line.box.width());
    return QRect(rect_.left(), rect_.top(), width, static_cast<int>(lines_.size()) * metrics_.height());
}

int DrawTextLayout::Result() const
{
    if (lines_.empty())
        return 0;
    // QRect's bottom is the last row inside, hence the + 1. For the centred 14 pixel line in 20
    // pixels the result is 3 + 14 = 17.
    if ((format_ & DT_SINGLELINE) != 0 && (format_ & (DT_VCENTER | DT_BOTTOM)) != 0)
        return lines_.front().box.bottom() + 1 - rect_.top();
    return static_cast<int>(lines_.size()) * metrics_.height();
}

} // namespace rux::gdi
