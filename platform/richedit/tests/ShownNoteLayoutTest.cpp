// A note read into a document that is shown: the read leaves the laying out
// to the layout, which starts from the top a part at a time, instead of
// laying the whole note out at once (an editor would then lay it out a second
// time when its scroll bar appears). What the document holds is the same as
// when the note is read into a document nobody shows.

#include "platform/richedit/rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextList>

#include <gtest/gtest.h>

#include <string>

using rux::richedit::ReadRtf;

namespace {

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int index = 0; index < times; ++index)
        text += piece;
    return text;
}

// Every block's text, block format, list and character format runs, one line each.
std::string Described(const QTextDocument& document)
{
    std::string description;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        description += block.text().toStdString() + "|" + std::to_string(block.blockFormat().properties().size()) +
                       "|" + std::to_string(int(block.blockFormat().alignment())) + "|" +
                       std::to_string(block.textList() != nullptr ? block.textList()->format().style() : 0);
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            description += "|" + std::to_string(fragment.fragment().length()) + ":" +
                           std::to_string(format.fontWeight()) + ":" + std::to_string(format.fontItalic()) + ":" +
                           format.foreground().color().name().toStdString();
        }
        description += "\n";
    }
    return description;
}

TEST(ShownNoteLayout, AReadNoteIsLaidOutFromTheTopAndHoldsWhatAnUnshownReadHolds)
{
    const struct {
        const char* what;
        std::string note;
    } rows[] = {
        {"plain short paragraphs", Repeated("a line\r\n", 5000)},
        {"RTF paragraphs with formats and a list",
         "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}" +
             Repeated("\\pard\\qc plain {\\b bold} {\\i\\cf1 red italic}\\par ", 2000) +
             Repeated("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\pard\\fi-360\\li720 item\\par ", 1000) +
             "}"},
    };
    for (const auto& row : rows) {
        QTextDocument unshown;
        ReadRtf(row.note, unshown);

        QTextDocument shown;
        (void)shown.documentLayout();
        shown.setTextWidth(400);
        const QSizeF page = shown.pageSize();
        ReadRtf(row.note, shown);
        EXPECT_EQ(shown.pageSize(), page) << row.what;
        ASSERT_GT(shown.blockCount(), 2000) << row.what;
        const QTextLayout* first = shown.firstBlock().layout();
        const QTextLayout* last = shown.lastBlock().layout();
        EXPECT_GT(first->lineCount(), 0) << row.what << ": the top is laid out at once";
        EXPECT_EQ(last->lineCount(), 0) << row.what << ": the rest is left to the layout's later steps";

        // Laid out in full, the last paragraph has its lines at the page's width.
        (void)shown.documentLayout()->documentSize();
        ASSERT_GT(last->lineCount(), 0) << row.what;
        EXPECT_LE(last->lineAt(0).width(), 400) << row.what;
        EXPECT_EQ(Described(shown), Described(unshown)) << row.what;
    }
}

} // namespace
