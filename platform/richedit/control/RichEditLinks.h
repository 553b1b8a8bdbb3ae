#pragma once
// Links and pictures in the control's document: the link around a position,
// inserting a link over text, and inserting a picture as a document resource.

#include <QImage>
#include <QString>
#include <QTextCharFormat>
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
// True when the caret has no selection and stands right after the last character of a link.
bool CaretEndsLink(const QTextCursor& cursor);
// The format with every mark of a link taken away: what text typed after a link gets.
QTextCharFormat WithoutLink(QTextCharFormat format);
// Inserts image at the control's caret.
void InsertImage(RichEditControl& control, const QImage& image);

} // namespace rux::richedit
