// Command codes over the caret's text. Each code has a run, an enabled test
// and, for the switches, a checked test.

#include "platform/richedit/control/RichEditCommands.h"

#include "platform/richedit/control/RichEditClipboard.h"
#include "platform/richedit/control/RichEditControl.h"
#include "platform/richedit/control/RichEditLinks.h"
#include "platform/richedit/control/RichEditMembers.h"
#include "platform/richedit/control/RichEditPages.h"
#include "platform/richedit/rtf/RtfContent.h"
#include "platform/richedit/rtf/RtfWriter.h"
#include "platform/win/services/LocalClock.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLocale>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace rux::richedit {

namespace C = RichEditCommand;

namespace {

constexpr qreal kIndentStep = 48; // pixels, half an inch on the screen
// 256 << 20 is 268,435,456 bytes (256 MiB); a file of exactly that size is still accepted.
constexpr qint64 kLargestFile = 256 << 20;

// Qt's clipboard needs an application object, so without one this gives null and paste is reported
// as disabled.
const QClipboard* Clipboard()
{
    return QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr;
}

// Looks at the paragraph holding the cursor's position, not at the whole selection, so that one
// paragraph decides which way SwitchList goes.
bool InListOf(const QTextCursor& cursor, QTextListFormat::Style style)
{
    const QTextList* list = cursor.currentList();
    return list != nullptr && list->format().style() == style;
}

// Puts the selected paragraphs into a list of that style, or takes them out when they are in one.
void SwitchList(QTextCursor& cursor, QTextListFormat::Style style)
{
    // One edit block makes the change a single undo step, however many paragraphs it touches.
    cursor.beginEditBlock();
    if (InListOf(cursor, style)) {
        QTextCursor each(cursor.document());
        const int end = cursor.selectionEnd();
        // A paragraph that starts exactly at the selection's end is included: with paragraphs at
        // 0, 6 and 12 and a selection from 0 to 12, all three leave the list.
        for (QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
             block.isValid() && block.position() <= end; block = block.next()) {
            if (QTextList* list = block.textList())
                list->remove(block);
            // The format is read after the removal, so it no longer refers to the list. Qt carries
            // the list's indent over to a removed paragraph; setting it to 0 brings the text back
            // to the margin. A separate cursor does this so that the caller's selection stays as
            // it was.
            each.setPosition(block.position());
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            each.setBlockFormat(format);
        }
    } else {
        // This branch also serves paragraphs in a list of the other style: numbering a bulleted
        // paragraph moves it into a new numbered list.
        QTextListFormat format;
        format.setStyle(style);
        format.setIndent(1);
        cursor.createList(format);
    }
    cursor.endEditBlock();
}

void Align(QTextCursor& cursor, Qt::Alignment alignment)
{
    // The format carries the alignment alone, so merging it leaves margins and list membership of
    // the selected paragraphs in place.
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

Qt::Alignment AlignmentOf(const QTextCursor& cursor)
{
    // The mask drops vertical flags, which would otherwise spoil the equality tests in
    // CommandChecked.
    return cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

void Indent(QTextCursor& cursor, int steps)
{
    // In a list the level of the whole list changes, kept from 1 to 9. Outdenting at level 1
    // therefore changes nothing and does not take the paragraph out of the list.
    if (QTextList* list = cursor.currentList()) {
        QTextListFormat format = list->format();
        format.setIndent(std::clamp(format.indent() + steps, 1, 9));
        list->setFormat(format);
        return;
    }
    QTextBlockFormat format = cursor.blockFormat();
    // The margin stays between 0 and 960 pixels, which is 20 steps. Outdenting from 24 gives 24 -
    // 48 = -24, which becomes 0.
    format.setLeftMargin(std::clamp(format.leftMargin() + steps * kIndentStep, 0.0, 20 * kIndentStep));
    cursor.setBlockFormat(format);
}

void SwitchCharacter(QTextCursor& cursor, LONG code)
{
    // The new state is the opposite of the cursor's own format and is applied to the whole
    // selection. Weights above Medium count as bold, so semi-bold text turns normal. Merging a
    // format with one property keeps font, size and colour.
    const QTextCharFormat current = cursor.charFormat();
    QTextCharFormat format;
    if (code == C::Bold)
        format.setFontWeight(current.fontWeight() > QFont::Medium ? QFont::Normal : QFont::Bold);
    else if (code == C::Italic)
        format.setFontItalic(!current.fontItalic());
    else
        format.setFontUnderline(!current.fontUnderline());
    cursor.mergeCharFormat(format);
}

void InsertField(QTextCursor& cursor, int kind, const QString& shown)
{
    // The property marks the inserted characters as a field of the given kind; shown is the text
    // they display meanwhile.
    QTextCharFormat format = cursor.charFormat();
    format.setProperty(RtfField::Property, kind);
    cursor.insertText(shown, format);
    // The mark is cleared from the typing format, or text typed next would be taken as part of the
    // field.
    format.clearProperty(RtfField::Property);
    cursor.setCharFormat(format);
}

bool TableCommand(QTextCursor& cursor, LONG code)
{
    if (code == C::InsertTable) {
        QTextTableFormat format;
        format.setCellPadding(2);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        cursor.insertTable(2, 2, format);
        return true;
    }
    // From here on the commands work on the table at the cursor and fail outside one.
    QTextTable* table = cursor.currentTable();
    if (table == nullptr)
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    if (code == C::InsertRow) {
        // New rows go below the caret's cell and new columns to its right: with the caret in row
        // 0, the new row gets index 1.
        table->insertRows(cell.row() + 1, 1);
    } else if (code == C::InsertColumn) {
        table->insertColumns(cell.column() + 1, 1);
    } else if (table->rows() > 1) {
        // Deleting cells takes out the caret's whole row.
        table->removeRows(cell.row(), 1);
    } else {
        QTextCursor whole(cursor.document());
        // For the last remaining row the table itself goes. The selection reaches one position
        // beyond the first and last cell positions, so it covers the table's frame and not just
        // its contents. The caller's cursor then moves to where the table stood.
        whole.setPosition(table->firstPosition() - 1);
        whole.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
        whole.removeSelectedText();
        cursor = whole;
    }
    return true;
}

bool Find(RichEditControl& control, QTextCursor& cursor)
{
    // A missing prompt and a cancelled one both give an empty text, which ends the search with the
    // caret unmoved.
    const QString text = control.Prompts().findText ? control.Prompts().findText() : QString();
    if (text.isEmpty())
        return false;
    // The search runs from the cursor to the end and, if that finds nothing, once more from the
    // start, so it wraps round. The cursor returned has the match selected, and repeating the
    // command goes on from there.
    QTextCursor found = control.Document().find(text, cursor);
    if (found.isNull())
        found = control.Document().find(text, 0);
    if (found.isNull())
        return false;
    cursor = found;
    return true;
}

bool InsertPictureFile(RichEditControl& control)
{
    const QString path = control.Prompts().file
                             ? control.Prompts().file(false, QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif"))
                             : QString();
    if (path.isEmpty())
        return false;
    // The picture is loaded before the document is touched, so an unreadable file changes nothing.
    QImage image;
    if (!image.load(path))
        return false;
    InsertImage(control, image);
    return true;
}

bool AskAndOpen(RichEditControl& control, bool save)
{
    // The save flag picks both the kind of dialog and the action that follows it. An empty path
    // means no choice was made.
    const QString path = control.Prompts().file ? control.Prompts().file(save, QStringLiteral("*.rtf")) : QString();
    if (path.isEmpty())
        return false;
    return save ? SaveRtfFile(control, path) : OpenRtfFile(control, path);
}

bool Editable(RichEditControl& control)
{
    return !control.ReadOnly();
}

} // namespace

RichEditPrompts DialogPrompts()
{
    RichEditPrompts prompts;
    // Both dialogs return an empty string when cancelled, which the callers above test for.
    prompts.file = [](bool save, const QString& filter) {
        return save ? QFileDialog::getSaveFileName(nullptr, QString(), QString(), filter)
                    : QFileDialog::getOpenFileName(nullptr, QString(), QString(), filter);
    };
    prompts.findText = [] { return QInputDialog::getText(nullptr, QString(), QString()); };
    return prompts;
}

bool CommandEnabled(RichEditControl& control, LONG code)
{
    const QTextCursor cursor = control.Cursor();
    switch (code) {
    case C::Cut: return Editable(control) && cursor.hasSelection();
    case C::Copy: return cursor.hasSelection();
    // RunCommand reads the clipboard without a null test of its own and relies on this one.
    case C::Paste: return Editable(control) && Clipboard() != nullptr && CanInsertMime(Clipboard()->mimeData());
    case C::Undo: return Editable(control) && control.Document().isUndoAvailable();
    case C::Redo: return Editable(control) && control.Document().isRedoAvailable();
    case C::Help: return false; // the control has no help of its own
    case C::InsertRow:
    case C::InsertColumn:
    case C::DeleteCells: return Editable(control) && cursor.currentTable() != nullptr;
    // Saving leaves the document unchanged, so it is allowed in a read-only control; opening
    // replaces the text and falls under the default.
    case C::SaveFile: return true;
    case C::Find:
    case C::Markers:
    case C::Refresh:
    case C::SelectLink:
    case C::AfterPicture: return true;
    // Commands that change the document and have no further condition end up here, among them
    // formatting, lists, fields and pictures.
    default: return Editable(control);
    }
}

bool CommandChecked(RichEditControl& control, LONG code)
{
    const QTextCursor cursor = control.Cursor();
    const QTextCharFormat format = cursor.charFormat();
    switch (code) {
    case C::Bold: return format.fontWeight() > QFont::Medium;
    case C::Italic: return format.fontItalic();
    case C::Underline: return format.fontUnderline();
    // A value of 0, with no horizontal flag set, counts as left.
    case C::Left: return AlignmentOf(cursor) == Qt::AlignLeft || AlignmentOf(cursor) == 0;
    case C::Center: return AlignmentOf(cursor) == Qt::AlignHCenter;
    case C::Right: return AlignmentOf(cursor) == Qt::AlignRight;
    case C::Justify: return AlignmentOf(cursor) == Qt::AlignJustify;
    case C::Bullets: return InListOf(cursor, QTextListFormat::ListDisc);
    case C::Numbering: return InListOf(cursor, QTextListFormat::ListDecimal);
    case C::Markers:
        // The Markers command flips two flags together, so testing one of them is enough.
        return control.Document().defaultTextOption().flags().testFlag(QTextOption::ShowLineAndParagraphSeparators);
    default: return false;
    }
}

bool RunCommand(RichEditControl& control, LONG code)
{
    // The enabled test guards each run. The cases below depend on it for an editable control, a
    // selection to copy or a table at the caret.
    if (!CommandEnabled(control, code))
        return false;
    // The cases work on this copy of the caret; the control gets it back through SetCursor at the
    // end.
    QTextCursor cursor = control.Cursor();
    bool done = true;
    switch (code) {
    case C::Cut:
    case C::Copy:
        // The clipboard takes ownership of the new data. Cut removes the text afterwards, because
        // the data is made from the selection.
        QGuiApplication::clipboard()->setMimeData(MimeOfSelection(cursor));
        if (code == C::Cut)
            cursor.removeSelectedText();
        break;
    case C::Paste: done = InsertMime(cursor, Clipboard()->mimeData()); break;
    // Passing the cursor lets Qt move it to the place of the undone edit, so the caret follows the
    // change.
    case C::Undo: control.Document().undo(&cursor); break;
    case C::Redo: control.Document().redo(&cursor); break;
    case C::Find: done = Find(control, cursor); break;
    // The picture helper is given the control itself, so this returns without writing the cursor
    // copy back.
    case C::InsertPicture: return InsertPictureFile(control);
    case C::Bold:
    case C::Italic:
    case C::Underline: SwitchCharacter(cursor, code); break;
    case C::Left: Align(cursor, Qt::AlignLeft); break;
    case C::Center: Align(cursor, Qt::AlignHCenter); break;
    case C::Right: Align(cursor, Qt::AlignRight); break;
    case C::Justify: Align(cursor, Qt::AlignJustify); break;
    case C::Indent: Indent(cursor, 1); break;
    case C::Outdent: Indent(cursor, -1); break;
    case C::Bullets: SwitchList(cursor, QTextListFormat::ListDisc); break;
    case C::Numbering: SwitchList(cursor, QTextListFormat::ListDecimal); break;
    case C::Markers: {
        QTextOption option = control.Document().defaultTextOption();
        // Exclusive-or turns both marker flags on or off and keeps the document's other text
        // options.
        option.setFlags(option.flags() ^
                        (QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators));
        control.Document().setDefaultTextOption(option);
        break;
    }
    case C::InsertTable:
    case C::InsertRow:
    case C::InsertColumn:
    case C::DeleteCells: done = TableCommand(cursor, code); break;
    case C::Refresh:
        cursor.movePosition(QTextCursor::Start);
        control.Document().clearUndoRedoStacks();
        break;
    case C::PageNumber:
        // Page indexes start at 0, so the first page is shown as 1.
        InsertField(cursor, RtfField::PageNumber, QString::number(control.Pages().CurrentPage() + 1));
        break;
    case C::PageCount: InsertField(cursor, RtfField::PageCount, QString::number(control.Pages().PageCount())); break;
    case C::DateTime: cursor.insertText(QLocale().toString(win::LocalDateTimeNow(), QLocale::ShortFormat)); break;
    case C::SelectLink: {
        // The whole link at the caret, or else the word there.
        const LinkSpan link = LinkAround(control.Document(), cursor.position());
        // An empty target means there is no link at the caret.
        if (link.target.isEmpty()) {
            cursor.select(QTextCursor::WordUnderCursor);
            break;
        }
        // The first call sets the anchor and the second extends from it: a link from 10 to 15 ends
        // up selected with the caret at 15.
        cursor.setPosition(link.start);
        cursor.setPosition(link.end, QTextCursor::KeepAnchor);
        break;
    }
    case C::AfterPicture: cursor.clearSelection(); break;
    case C::SaveFile: return AskAndOpen(control, true);
    case C::OpenFile: return AskAndOpen(control, false);
    // A code without a case can still pass the default of CommandEnabled; it ends here with the
    // caret untouched.
    default: return false;
    }
    // The caret is set even when done is false, as after a search that found nothing; the cursor
    // is then usually unchanged.
    control.SetCursor(cursor);
    return done;
}

bool OpenRtfFile(RichEditControl& control, const QString& path)
{
    QFile file(path);
    // A file that cannot be opened or is too large is refused before the document changes and
    // before an event is fired.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile)
        return false;
    const QByteArray bytes = file.readAll();
    control.SetRichText(bytes.toStdString());
    // The events follow the replacement, so a handler that reads the control finds the new text.
    control.Fire(RichEditEvent::Changed);
    control.Fire(RichEditEvent::Modified);
    return true;
}

bool SaveRtfFile(RichEditControl& control, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target on commit. Returning early
    // after a short write therefore leaves an existing file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string rtf = control.RichText();
    if (file.write(rtf.data(), qint64(rtf.size())) != qint64(rtf.size()))
        return false;
    return file.commit();
}

namespace members {

// The functions here adapt the commands to late-bound calls. The qualified name picks the function
// that takes a code, not this member of the same name. An omitted code reads as 0, which has no
// case in RunCommand and gives false.
HRESULT RunCommand(RichEditControl& control, RichEditCall& call)
{
    call.Return(CComVariant(rux::richedit::RunCommand(control, call.Long(0))));
    return S_OK;
}

HRESULT CommandEnabled(RichEditControl& control, RichEditCall& call)
{
    call.Return(CComVariant(rux::richedit::CommandEnabled(control, call.Long(0))));
    return S_OK;
}

HRESULT CommandChecked(RichEditControl& control, RichEditCall& call)
{
    call.Return(CComVariant(rux::richedit::CommandChecked(control, call.Long(0))));
    return S_OK;
}

HRESULT OpenFile(RichEditControl& control, RichEditCall& call)
{
    // Failure to open travels in the boolean result; the HRESULT stays S_OK, so callers must look
    // at the returned value.
    call.Return(CComVariant(OpenRtfFile(control, QString::fromStdWString(call.Text(0)))));
    return S_OK;
}

HRESULT SaveFile(RichEditControl& control, RichEditCall& call)
{
    call.Return(CComVariant(SaveRtfFile(control, QString::fromStdWString(call.Text(0)))));
    return S_OK;
}

} // namespace members

} // namespace rux::richedit
