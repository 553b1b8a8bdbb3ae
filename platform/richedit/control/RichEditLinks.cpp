/*
 * Finds, writes and strips links in a text document, inserts pictures, and answers the link and
 * selection members from the control's caret. A link is not an object here but a run of characters
 * whose formats carry the same address, so the code reads the address of single characters and
 * widens from there. InsertLink uses LinkAround to select a link already at the caret, lets
 * InsertLinkAt replace the selection, and gives the moved cursor back to the control. Two touching
 * links with the same address therefore count as one.
 */
#include "platform/richedit/control/RichEditLinks.h"

#include "platform/richedit/control/RichEditMembers.h"
#include "platform/richedit/rtf/RtfDocumentBuilder.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace rux::richedit {

namespace {

QString HrefAt(const QTextDocument& document, int position)
{
    // The character count includes the final paragraph mark: "abc" counts 4, and only positions 0
    // to 2 hold text.
    if (position < 0 || position >= document.characterCount() - 1)
        return {};
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // A cursor reports the format of the character before it, so it has to stand one past the
    // character asked about.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    return format.isAnchor() ? format.anchorHref() : QString();
}

} // namespace

LinkSpan LinkAround(const QTextDocument& document, int position)
{
    int at = position;
    QString target = HrefAt(document, at);
    // A caret just behind a link still finds it. With a link on characters 3 to 6 and the caret at
    // 7, position 7 has no address, so the search starts at 6 and widens to start 3, end 7.
    if (target.isEmpty()) {
        at = position - 1;
        target = HrefAt(document, at);
    }
    if (target.isEmpty())
        return {};
    LinkSpan span;
    span.target = target;
    span.start = at;
    span.end = at + 1;
    // The search stays inside one paragraph. The block's length counts its closing mark, hence the
    // 1 taken off below.
    const QTextBlock block = document.findBlock(at);
    while (span.start > block.position() && HrefAt(document, span.start - 1) == target)
        --span.start;
    while (span.end < block.position() + block.length() - 1 && HrefAt(document, span.end) == target)
        ++span.end;
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(span.start);
    cursor.setPosition(span.end, QTextCursor::KeepAnchor);
    span.text = cursor.selectedText();
    return span;
}

void InsertLinkAt(QTextCursor& cursor, const QString& text, const QString& target)
{
    QTextCharFormat format = cursor.charFormat();
    format.setAnchor(!target.isEmpty());
    format.setAnchorHref(target);
    if (!target.isEmpty()) {
        format.setFontUnderline(true);
        format.setForeground(QColor(0, 0, 255));
    } else {
        // Setting an empty address above still leaves the property in the format, so it is removed
        // outright.
        format.clearProperty(QTextFormat::AnchorHref);
        format.setFontUnderline(false);
        format.clearForeground();
    }
    // Groups the removal and the insertion into a single undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(text.isEmpty() ? target : text, format);
    // What is typed after the link is not part of it.
    cursor.setCharFormat(WithoutLink(format));
    cursor.endEditBlock();
}

bool CaretEndsLink(const QTextCursor& cursor)
{
    if (cursor.hasSelection() || cursor.document() == nullptr)
        return false;
    const QString target = HrefAt(*cursor.document(), cursor.position() - 1);
    // Inside a link both neighbours have the same address, so the answer is false. Between two
    // links with different addresses it is true, for the first one.
    return !target.isEmpty() && HrefAt(*cursor.document(), cursor.position()) != target;
}

QTextCharFormat WithoutLink(QTextCharFormat format)
{
    format.setAnchor(false);
    format.clearProperty(QTextFormat::AnchorHref);
    // Underline and colour go as well, because InsertLinkAt sets both on a link.
    format.setFontUnderline(false);
    format.clearForeground();
    return format;
}

void InsertImage(RichEditControl& control, const QImage& image)
{
    const QString name = UnusedPictureName(control.Document());
    // The image format holds only a name, so the picture must be registered under it before the
    // insertion. Adding a resource under a name in use would replace the earlier picture.
    control.Document().addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    QTextCursor cursor = control.Cursor();
    cursor.insertImage(format);
    control.SetCursor(cursor);
}

namespace members {

HRESULT LinkAtCaret(RichEditControl& control, RichEditCall& call)
{
    const LinkSpan link = LinkAround(control.Document(), control.Cursor().position());
    call.Out(0, CComVariant(link.text.toStdWString().c_str()));
    call.Out(1, CComVariant(link.target.toStdWString().c_str()));
    // Without a link at the caret both texts come back empty and the result is false.
    call.Return(CComVariant(!link.target.isEmpty()));
    return S_OK;
}

HRESULT BeginLink(RichEditControl&, RichEditCall&)
{
    return S_OK; // the link is made in one step by InsertLink
}

HRESULT InsertLink(RichEditControl& control, RichEditCall& call)
{
    QTextCursor cursor = control.Cursor();
    // Editing the link at the caret replaces it rather than nesting a second one.
    if (!cursor.hasSelection()) {
        // A selection is replaced exactly as it stands; only a bare caret is widened to the link
        // around it.
        const LinkSpan link = LinkAround(control.Document(), cursor.position());
        if (!link.target.isEmpty()) {
            cursor.setPosition(link.start);
            cursor.setPosition(link.end, QTextCursor::KeepAnchor);
        }
    }
    InsertLinkAt(cursor, QString::fromStdWString(call.Text(0)), QString::fromStdWString(call.Text(1)));
    control.SetCursor(cursor);
    call.Return(CComVariant(true));
    return S_OK;
}

HRESULT SelectionLength(RichEditControl& control, RichEditCall& call)
{
    const QTextCursor cursor = control.Cursor();
    // Start and end are ordered whichever way the user selected, so the length is never negative.
    const int length = cursor.selectionEnd() - cursor.selectionStart();
    call.Out(0, CComVariant(length));
    call.Return(CComVariant(length > 0 ? 1 : 0)); // a handle to the selection as it is now
    return S_OK;
}

HRESULT SelectionText(RichEditControl& control, RichEditCall& call)
{
    QString text = control.Cursor().selectedText();
    // Qt marks paragraph ends in selected text with U+2029. Swapping one character for one keeps
    // the length equal to what SelectionLength reports.
    text.replace(QChar::ParagraphSeparator, u'\n');
    // Without the second argument the whole selection is returned. For "hello" a length of 3 gives
    // "hel", and a negative one gives an empty text.
    const LONG length = call.Long(1, LONG(text.size()));
    call.Out(0, CComVariant(text.left(std::max<LONG>(length, 0)).toStdWString().c_str()));
    return S_OK;
}

} // namespace members

} // namespace rux::richedit
