/*
 * Turns a selection into clipboard data and clipboard data back into document content. A selection
 * is written as RTF, HTML and plain text at once, and insertion takes the first of these that
 * works. CanInsertMime looks just at which formats are present, so InsertMime can still return
 * false after it said true, for instance when RTF is the sole format and cannot be read.
 */
#include "platform/richedit/control/RichEditClipboard.h"

#include "platform/richedit/rtf/RtfReader.h"
#include "platform/richedit/rtf/RtfWriter.h"

#include <QMimeData>
#include <QTextDocumentFragment>

namespace rux::richedit {

QMimeData* MimeOfSelection(const QTextCursor& cursor)
{
    auto* data = new QMimeData;
    const QByteArray rtf = QByteArray::fromStdString(WriteRtfSelection(cursor));
    // The same bytes go out under both RTF names, since programs differ in which one they ask for.
    data->setData(kRtfMimeType, rtf);
    data->setData(kRtfApplicationMimeType, rtf);
    const QTextDocumentFragment fragment = cursor.selection();
    data->setHtml(fragment.toHtml());
    data->setText(fragment.toPlainText());
    return data;
}

bool CanInsertMime(const QMimeData* data)
{
    return data != nullptr && (data->hasFormat(kRtfMimeType) || data->hasFormat(kRtfApplicationMimeType) ||
                               data->hasHtml() || data->hasText());
}

bool InsertMime(QTextCursor& cursor, const QMimeData* data)
{
    if (data == nullptr)
        return false;
    for (const char* type : {kRtfMimeType, kRtfApplicationMimeType}) {
        if (!data->hasFormat(type))
            continue;
        const QByteArray rtf = data->data(type);
        // The edit block joins removing the selection and inserting the RTF into a single undo
        // step.
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        const bool read = InsertRtf(std::string_view(rtf.constData(), std::size_t(rtf.size())), cursor).ok;
        cursor.endEditBlock();
        // RTF that fails to read falls through to the other RTF name, then to HTML and plain text.
        if (read)
            return true;
    }
    if (data->hasHtml()) {
        cursor.insertFragment(QTextDocumentFragment::fromHtml(data->html()));
        return true;
    }
    if (data->hasText()) {
        cursor.insertText(data->text());
        return true;
    }
    return false;
}

} // namespace rux::richedit
