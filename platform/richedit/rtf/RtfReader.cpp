// Reading RTF: parse first, build only what was read in full, so that a refused
// input never leaves half a document.

#include "platform/richedit/rtf/RtfReader.h"

#include "platform/richedit/rtf/LongRunWrap.h"
#include "platform/richedit/rtf/RtfDocumentBuilder.h"
#include "platform/richedit/rtf/RtfParser.h"

#include <QTextCursor>
#include <QTextDocument>

namespace rux::richedit {

namespace {

QString PlainText(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

bool LooksLikeRtf(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\r' || bytes[at] == '\n' || bytes[at] == '\t'))
        ++at;
    return bytes.substr(at, 5) == "{\\rtf";
}

RtfReadResult ReadRtf(std::string_view bytes, QTextDocument& document, const RtfLimits& limits)
{
    document.clear();
    RtfParser parser(bytes, limits);
    const bool rtf = LooksLikeRtf(bytes);
    RtfReadResult result;
    if (rtf && !parser.Parse())
        result = {false, parser.Error()};
    const bool plain = !rtf || !result.ok;
    const QString text = plain ? PlainText(bytes) : QString();
    // Chosen while the document is empty, so that it is laid out once, the way it wraps.
    ChooseWrapMode(document, plain ? LongestRun(text) : LongestRun(parser.Content()));
    // One edit block: an editor showing the document lays it out once, not after every run
    // or paragraph. A document read anew has nothing to undo.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // A page of no size while the document is built: the layout of a shown
    // document would otherwise lay the whole text out at the end of the edit
    // block, and again once the editor's scroll bar appears and narrows the
    // page. Given its page back, the layout starts anew from the top, a part
    // at a time, so the scroll bar comes before most of the text is laid out.
    const QSizeF page = document.pageSize();
    document.setPageSize(QSizeF(0, 0));
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    if (plain)
        cursor.insertText(text);
    else
        RtfDocumentBuilder(cursor).Insert(parser.Content());
    cursor.endEditBlock();
    document.setPageSize(page);
    document.setUndoRedoEnabled(undo);
    return result;
}

RtfReadResult InsertRtf(std::string_view bytes, QTextCursor& cursor, const RtfLimits& limits)
{
    if (!LooksLikeRtf(bytes)) {
        cursor.insertText(PlainText(bytes));
        return {};
    }
    RtfParser parser(bytes, limits);
    if (!parser.Parse())
        return {false, parser.Error()};
    cursor.beginEditBlock();
    RtfDocumentBuilder builder(cursor);
    builder.Insert(parser.Content());
    cursor.endEditBlock();
    return {};
}

} // namespace rux::richedit
