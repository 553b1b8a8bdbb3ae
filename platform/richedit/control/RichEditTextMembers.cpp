// Members on the text, the caret and the character formats.

#include "platform/richedit/control/RichEditMembers.h"

#include "platform/richedit/control/RichEditLinks.h"
#include "platform/richedit/rtf/RtfReader.h"

#include "platform/base/TypedHandles.h"
#include "platform/gdi/objects/GdiBitmap.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace rux::richedit {

// Red is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. Bits above the third
// byte are ignored.
QColor ColorOfRef(LONG colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The inverse of ColorOfRef, without alpha: red 255, green 128, blue 0 gives 0x0080FF.
LONG RefOfColor(const QColor& colour)
{
    return LONG(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

namespace members {

namespace {

// The format of the character at position (the one the caret passes going right).
QTextCharFormat FormatAt(QTextDocument& document, LONG position)
{
    QTextCursor cursor(&document);
    const int last = document.characterCount() - 1;
    // A cursor reports the format of the character before it, hence the step of one. The count
    // includes the final paragraph mark, so "abc" has 4 characters and 3 is the last valid
    // position; larger positions end there.
    cursor.setPosition(std::clamp<int>(int(position) + 1, 0, std::max(last, 0)));
    return cursor.charFormat();
}

// Merging changes only the properties set in format, so a new size keeps bold, colour and family
// as they are.
void MergeIntoSelection(RichEditControl& control, const QTextCharFormat& format)
{
    QTextCursor cursor = control.Cursor();
    cursor.mergeCharFormat(format);
    control.SetCursor(cursor);
}

} // namespace

HRESULT Created(RichEditControl& control, RichEditCall& call)
{
    if (call.IsPut())
        control.CreatedFlag() = call.Long(0) != 0;
    else
        call.Return(CComVariant(control.CreatedFlag()));
    return S_OK;
}

HRESULT Text(RichEditControl& control, RichEditCall& call)
{
    if (call.IsPut()) {
        const std::wstring text = call.Text(0);
        // The data format decides how the text is taken and given back, so a caller has to set it
        // before the text.
        if (control.DataFormat() == RichEditFormat::Plain) {
            control.Document().setPlainText(QString::fromStdWString(text));
        } else {
            control.SetNoteText(text);
        }
        return S_OK;
    }
    if (control.DataFormat() == RichEditFormat::Plain)
        call.Return(CComVariant(control.Document().toPlainText().toStdWString().c_str()));
    else
        call.Return(CComVariant(control.NoteText().c_str()));
    return S_OK;
}

// Changes only how later calls of Text treat their data; the document's present content is not
// converted.
HRESULT DataFormat(RichEditControl& control, RichEditCall& call)
{
    control.DataFormat() = call.Long(0, RichEditFormat::Rich);
    return S_OK;
}

HRESULT HasText(RichEditControl& control, RichEditCall& call)
{
    // Pictures, paragraph breaks and table cells alone are not text.
    const QString text = control.Document().toPlainText();
    // Spaces do count: a note of one space gives 1, a note of line ends alone gives 0.
    const bool any = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c != QChar::ObjectReplacementCharacter && c != u'\n' && c != QChar::ParagraphSeparator;
    });
    call.Return(CComVariant(any ? 1 : 0));
    return S_OK;
}

HRESULT Initialize(RichEditControl& control, RichEditCall& call)
{
    // Raises the same flag that Created reads and writes.
    control.CreatedFlag() = true;
    call.Return(CComVariant(1));
    return S_OK;
}

HRESULT MultipleTasks(RichEditControl& control, RichEditCall& call)
{
    // Several tasks' notes cannot be edited as one: the control then takes no edits.
    control.ReadOnly() = call.Long(0) != 0;
    call.Return(CComVariant(true));
    return S_OK;
}

// Gives paragraph and column, both from 0. The line is a paragraph of the document, not a wrapped
// line on the screen.
HRESULT CaretPosition(RichEditControl& control, RichEditCall& call)
{
    const QTextCursor cursor = control.Cursor();
    call.Out(0, CComVariant(int(cursor.blockNumber())));
    call.Out(1, CComVariant(int(cursor.positionInBlock())));
    call.Return(CComVariant(true));
    return S_OK;
}

// Turns a paragraph and column, as CaretPosition gives them, into an offset that SetCaretOffset
// takes; -1 when there is no such paragraph.
HRESULT LinePosition(RichEditControl& control, RichEditCall& call)
{
    const QTextBlock block = control.Document().findBlockByNumber(int(call.Long(0)));
    if (!block.isValid()) {
        call.Return(CComVariant(-1));
        return S_OK;
    }
    // A block's length includes its paragraph mark, so the last column is one less. For "abc"
    // starting at offset 10, column 9 becomes 3 and the result is 13.
    const int column = std::clamp<int>(int(call.Long(1)), 0, std::max(block.length() - 1, 0));
    call.Return(CComVariant(block.position() + column));
    return S_OK;
}

HRESULT CaretOffset(RichEditControl& control, RichEditCall& call)
{
    call.Return(CComVariant(control.Cursor().position()));
    return S_OK;
}

HRESULT SetCaretOffset(RichEditControl& control, RichEditCall& call)
{
    QTextCursor cursor = control.Cursor();
    // The last valid position is before the final paragraph mark, one less than the count. Setting
    // the position also drops any selection.
    cursor.setPosition(std::clamp<int>(int(call.Long(0)), 0, control.Document().characterCount() - 1));
    control.SetCursor(cursor);
    return S_OK;
}

HRESULT FontAt(RichEditControl& control, RichEditCall& call)
{
    const QTextCharFormat format = FormatAt(control.Document(), call.Long(0));
    const QFont font = format.font();
    // Families are read from the format itself, so that text without its own font reports the
    // document's default family.
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? control.Document().defaultFont().family() : families.front();
    // A point size of 0 means the format sets none, and the document's default applies.
    const double size = format.fontPointSize() > 0 ? format.fontPointSize()
                                                   : control.Document().defaultFont().pointSizeF();
    call.Out(1, CComVariant(family.toStdWString().c_str()));
    // Rounds to whole points, halves upward: 10.5 is reported as 11.
    call.Out(2, CComVariant(int(size + 0.5)));
    // The same style bits as AddFont takes: 2 for bold, 4 for italic, 6 for both.
    call.Out(3, CComVariant((font.bold() ? 2 : 0) | (font.italic() ? 4 : 0)));
    call.Return(CComVariant(true));
    return S_OK;
}

HRESULT ColorsAt(RichEditControl& control, RichEditCall& call)
{
    const QTextCharFormat format = FormatAt(control.Document(), call.Long(0));
    // No brush means the text sets no colour of its own; it is then reported as black on white.
    const QColor text = format.foreground().style() != Qt::NoBrush ? format.foreground().color() : QColor(Qt::black);
    const QColor back = format.background().style() != Qt::NoBrush ? format.background().color() : QColor(Qt::white);
    call.Out(1, CComVariant(int(RefOfColor(text))));
    call.Out(2, CComVariant(int(RefOfColor(back))));
    call.Return(CComVariant(true));
    return S_OK;
}

HRESULT SetFontName(RichEditControl& control, RichEditCall& call)
{
    QTextCharFormat format;
    format.setFontFamilies({QString::fromStdWString(call.Text(0))});
    MergeIntoSelection(control, format);
    return S_OK;
}

HRESULT SetFontSize(RichEditControl& control, RichEditCall& call)
{
    QTextCharFormat format;
    // Kept from 1 to 1638 points, so a zero or negative size becomes 1.
    format.setFontPointSize(std::clamp<double>(call.Long(0), 1, 1638));
    MergeIntoSelection(control, format);
    return S_OK;
}

HRESULT SetTextColor(RichEditControl& control, RichEditCall& call)
{
    QTextCharFormat format;
    format.setForeground(ColorOfRef(call.Long(0)));
    MergeIntoSelection(control, format);
    return S_OK;
}

HRESULT SetBackColor(RichEditControl& control, RichEditCall& call)
{
    QTextCharFormat format;
    format.setBackground(ColorOfRef(call.Long(0)));
    MergeIntoSelection(control, format);
    return S_OK;
}

// Stores a complete format for InsertText to use later; the document does not change here.
HRESULT AddFont(RichEditControl& control, RichEditCall& call)
{
    QTextCharFormat format;
    format.setFontFamilies({QString::fromStdWString(call.Text(2))});
    format.setFontPointSize(std::clamp<double>(call.Long(3, 10), 1, 1638));
    const LONG style = call.Long(4);
    if (style & 2)
        format.setFontWeight(QFont::Bold);
    if (style & 4)
        format.setFontItalic(true);
    format.setForeground(ColorOfRef(call.Long(5)));
    const LONG back = call.Long(6, 0xFFFFFF);
    // White stands for no background, so such text leaves whatever is behind it visible.
    if (back != 0xFFFFFF)
        format.setBackground(ColorOfRef(back));
    control.Fonts().push_back(format);
    // The number returned counts from 1: the first font added is 1, which leaves 0 free for no
    // font.
    call.Return(CComVariant(int(control.Fonts().size())));
    return S_OK;
}

HRESULT InsertText(RichEditControl& control, RichEditCall& call)
{
    const QString text = QString::fromStdWString(call.Text(0));
    const LONG font = call.Long(1);
    QTextCursor cursor = control.Cursor();
    // The number is the one AddFont returned. Zero, negative or too large falls back to the
    // caret's format; testing for at least 1 first keeps a negative number from becoming a huge
    // unsigned one.
    const QTextCharFormat format = font >= 1 && std::size_t(font) <= control.Fonts().size() ? control.Fonts()[font - 1]
                                                                                            : cursor.charFormat();
    // Empty pieces are kept: "a\n\nb" gives three lines, the middle one an empty paragraph.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first line continues the caret's paragraph; each later one opens a new paragraph
        // with a plain block format rather than the formatting of the one before.
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(lines[i], format);
    }
    control.SetCursor(cursor);
    call.Return(CComVariant(true));
    return S_OK;
}

HRESULT InsertRtf(RichEditControl& control, RichEditCall& call)
{
    const std::wstring text = call.Text(0);
    const LONG length = call.Long(1, LONG(text.size()));
    // A negative length takes the whole text, and one past the end is cut to the text's size.
    const std::size_t used = length >= 0 ? std::min<std::size_t>(text.size(), std::size_t(length)) : text.size();
    std::string bytes;
    bytes.reserve(used);
    for (std::size_t i = 0; i < used; ++i)
        bytes += text[i] < 0x100 ? char(text[i]) : '?';
    QTextCursor cursor = control.Cursor();
    // The full qualification is needed: inside this namespace the plain name would find the member
    // function itself.
    const RtfReadResult read = rux::richedit::InsertRtf(bytes, cursor);
    if (!read.ok)
        cursor.insertText(QString::fromStdWString(text.substr(0, used))); // a refused note shows as plain text
    control.SetCursor(cursor);
    call.Return(CComVariant(true));
    return S_OK;
}

HRESULT InsertPicture(RichEditControl& control, RichEditCall& call)
{
    const auto handle = HandleFromNumber<HBITMAP>(std::uint32_t(call.Long(1)));
    const auto bitmap = win::FindHandle<gdi::GdiBitmap>(handle);
    if (bitmap == nullptr || bitmap->Image().isNull()) {
        call.Return(CComVariant(false));
        return S_OK;
    }
    // The copy has its own pixels, so the picture in the document does not depend on the caller's
    // bitmap.
    InsertImage(control, bitmap->Image().copy());
    call.Return(CComVariant(true));
    return S_OK;
}

} // namespace members

} // namespace rux::richedit
