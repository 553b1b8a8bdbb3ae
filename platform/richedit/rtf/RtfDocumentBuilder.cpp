// Building goes through the cursor so that inserting into a document that is
// being edited is one undo step, as a paste is.

#include "platform/richedit/rtf/RtfDocumentBuilder.h"

#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace rux::richedit {

// Numbers are tried from 1 upward until the document has no resource of that name. With
// rtfpicture:1 and rtfpicture:2 taken, the result is rtfpicture:3. The name is not reserved: until
// the caller adds the resource, a second call returns the same one.
QString UnusedPictureName(const QTextDocument& document)
{
    for (int number = 1;; ++number) {
        const QString name = QString::fromLatin1(RtfPictureScheme) + QString::number(number);
        if (document.resource(QTextDocument::ImageResource, QUrl(name)).isNull())
            return name;
    }
}

// Pictures go first because InsertRuns looks up pictureNames_ to turn the names used in the runs
// into those given here.
void RtfDocumentBuilder::Insert(const RtfContent& content)
{
    // Pictures already in the document keep their names: those read are named anew.
    for (const auto& [name, image] : content.pictures) {
        const QString unused = UnusedPictureName(*cursor_.document());
        // This must happen before the next round of the loop, or UnusedPictureName would hand the
        // same name to two pictures.
        cursor_.document()->addResource(QTextDocument::ImageResource, QUrl(unused), image);
        pictureNames_[name] = unused;
    }
    for (const RtfPiece& piece : content.pieces) {
        if (piece.rows.empty())
            InsertParagraph(piece.paragraph, content);
        else
            InsertTable(piece.rows, content);
    }
}

// While freshBlock_ is set, the cursor stands in a block that is still to be filled, so the format
// goes onto that block. Inserting another would leave an empty line at the start or after a table.
void RtfDocumentBuilder::StartBlock(const QTextBlockFormat& format)
{
    if (freshBlock_) {
        cursor_.setBlockFormat(format);
        freshBlock_ = false;
    } else {
        cursor_.insertBlock(format);
    }
}

void RtfDocumentBuilder::InsertParagraph(const RtfParagraph& paragraph, const RtfContent& content)
{
    // The block has to exist before JoinList, which works on the cursor's current block.
    StartBlock(paragraph.format);
    JoinList(paragraph, content);
    InsertRuns(paragraph);
}

void RtfDocumentBuilder::InsertRuns(const RtfParagraph& paragraph)
{
    for (const RtfRun& run : paragraph.runs) {
        if (run.format.isImageFormat()) {
            QTextImageFormat image = run.format.toImageFormat();
            const auto renamed = pictureNames_.find(image.name());
            // A name without an entry stays as it is.
            if (renamed != pictureNames_.end())
                image.setName(renamed->second);
            cursor_.insertImage(image);
        } else
            cursor_.insertText(run.text, run.format);
    }
    // An empty paragraph keeps its character format for the text typed into it.
    if (paragraph.runs.empty())
        cursor_.setBlockCharFormat(QTextCharFormat());
}

// Blocks with the same list and level share one QTextList, even with other paragraphs between
// them, so the numbering runs on. The first such block creates the list, styled by its level, else
// by the list's top level, else as a disc.
void RtfDocumentBuilder::JoinList(const RtfParagraph& paragraph, const RtfContent& content)
{
    if (paragraph.list == 0)
        return;
    const std::pair<int, int> key{paragraph.list, paragraph.level};
    const auto found = lists_.find(key);
    if (found != lists_.end()) {
        found->second->add(cursor_.block());
        return;
    }
    QTextListFormat format;
    const auto style = content.levelStyles.find(key);
    const auto listStyle = content.lists.find(paragraph.list);
    format.setStyle(style != content.levelStyles.end() ? style->second
                    : listStyle != content.lists.end() ? listStyle->second
                                                       : QTextListFormat::ListDisc);
    format.setIndent(paragraph.level + 1);
    lists_[key] = cursor_.createList(format);
}

void RtfDocumentBuilder::InsertTable(const std::vector<RtfTableRow>& rows, const RtfContent& content)
{
    int columns = 1;
    for (const RtfTableRow& row : rows)
        columns = std::max(columns, int(row.cells.size()));
    // Cells past the 63rd column are left out; the filling loop below stops at the same bound.
    columns = std::min(columns, 63);
    // The table goes in after the paragraph before it; the document starts a block of its own for it.
    freshBlock_ = false;
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    QVector<QTextLength> widths;
    const std::vector<int>& edges = rows.front().cellRight;
    for (int column = 0; column < columns; ++column) {
        // Widths come from the first row's right edges: 1440 and 4320 twips give (1440 - 0) / 15 =
        // 96 and (4320 - 1440) / 15 = 192 pixels. A missing edge counts as 0, which makes the
        // column variable in width.
        const int left = column == 0 ? 0 : (column - 1 < int(edges.size()) ? edges[column - 1] : 0);
        const int right = column < int(edges.size()) ? edges[column] : 0;
        widths.append(right > left ? QTextLength(QTextLength::FixedLength, (right - left) / 15.0)
                                   : QTextLength(QTextLength::VariableLength, 0));
    }
    format.setColumnWidthConstraints(widths);
    QTextTable* table = cursor_.insertTable(int(rows.size()), columns, format);
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[r].cells.size()) && c < columns; ++c) {
            QTextCursor cellCursor = table->cellAt(r, c).firstCursorPosition();
            // Each cell gets a builder of its own, so its first paragraph reuses the cell's empty
            // block and its lists start anew. The picture names must be handed over, or images in
            // cells would keep the names they were read with.
            RtfDocumentBuilder cellBuilder(cellCursor);
            cellBuilder.pictureNames_ = pictureNames_;
            for (const RtfParagraph& paragraph : rows[r].cells[c])
                cellBuilder.InsertParagraph(paragraph, content);
        }
    }
    // The document keeps a block after every table: the next paragraph goes into it.
    cursor_ = table->lastCursorPosition();
    // From the last cell this steps out of the table into the block behind it.
    cursor_.movePosition(QTextCursor::NextBlock);
    freshBlock_ = true;
}

} // namespace rux::richedit
