#pragma once
// Where DrawTextW puts its lines: mnemonic prefixes taken out, lines broken at
// line feeds (and between words with DT_WORDBREAK), shortened with an ellipsis
// where asked, and aligned in the rectangle.

#include "platform/gdi/objects/GdiTypes.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <vector>

namespace rux::gdi {

class DrawTextLayout {
public:
    struct Line {
        QString text;
        QRect box; // the line's cell: its advance wide and one line high
    };

    DrawTextLayout(const QFontMetrics& metrics, const QString& text, UINT format, const QRect& rect);

    const std::vector<Line>& Lines() const { return lines_; }
    // The rectangle DT_CALCRECT gives: the given left and top, the text's width and height.
    QRect MeasuredRect() const;
    // What DrawTextW returns: the text's height, or with DT_VCENTER or DT_BOTTOM
    // the offset of its bottom from the rectangle's top.
    int Result() const;

    // "&&" stands for "&"; a single "&" marks the next character as a mnemonic and is dropped.
    static QString WithoutPrefixes(const QString& text);

private:
    std::vector<QString> BreakLines(const QString& text) const;
    std::vector<QString> WrapWords(const QString& paragraph) const;
    void Place(std::vector<QString> texts);

    const QFontMetrics& metrics_;
    UINT format_;
    QRect rect_;
    std::vector<Line> lines_;
};

} // namespace rux::gdi
