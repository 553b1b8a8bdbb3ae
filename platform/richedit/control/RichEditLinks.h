#pragma once
// Links and pictures in the control's document: the link around a position,
// inserting a link over text, and inserting a picture as a document resource.

#include <QImage>
#include <QString>
#include <QTextCursor>

namespace rux::richedit {

class RichEditControl;

struct LinkSpan {
    QString text;
    QString target;
    int start = 0;
    int end = 0; // past the last character
};

// The link whose text holds the character at position or the one before it; empty target when none.
LinkSpan LinkAround(const QTextDocument& document, int position);
// Replaces the cursor's selection with text linked to target; an empty target writes plain text,
// an empty text shows the target.
void InsertLinkAt(QTextCursor& cursor, const QString& text, const QString& target);
// Inserts image at the control's caret.
void InsertImage(RichEditControl& control, const QImage& image);

} // namespace rux::richedit
