// Rich-text notes: a 10 KB note and a 1 MB note with pictures loaded into the
// note editor's control and laid out in its editor, and the edited 1 MB note
// read back as RTF. The size printed is the note's length in bytes.

#include "bench/notes/NotesSteps.h"
#include "bench/support/BenchTiming.h"

#include "platform/richedit/control/RichEditControl.h"
#include "platform/richedit/control/RichTextEditor.h"
#include "platform/richedit/rtf/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

using rux::richedit::RichEditControl;
using rux::richedit::RichTextEditor;

namespace {

// Paragraphs of mixed formats, a list and a table, then pictures of noise (which compress
// badly, so they carry their bytes) until the RTF reaches the size.
std::string MakeNote(std::size_t bytes, int pictures)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold, coloured;
    bold.setFontWeight(QFont::Bold);
    coloured.setForeground(QColor(200, 30, 30));
    QRandomGenerator random(7);
    for (int i = 0; i < pictures; ++i) {
        QImage image(160, 160, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, random.generate() | 0xFF000000);
        const QString name = QString("rtfpicture:%1").arg(i + 1);
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        cursor.insertImage(format);
        cursor.insertBlock();
    }
    int paragraph = 0;
    while (true) {
        cursor.insertText(QString("Paragraph %1 of the note, with ").arg(++paragraph), QTextCharFormat());
        cursor.insertText("bold words", bold);
        cursor.insertText(" and ", QTextCharFormat());
        cursor.insertText("coloured ones", coloured);
        cursor.insertText(" that a planner writes about a task.", QTextCharFormat());
        cursor.insertBlock();
        if (paragraph % 20 == 0) {
            cursor.insertText("a listed point");
            cursor.createList(QTextListFormat::ListDecimal);
            cursor.insertBlock();
            cursor.insertText("another point");
            cursor.insertBlock(QTextBlockFormat());
        }
        if (paragraph % 50 == 0) {
            QTextTable* table = cursor.insertTable(2, 2);
            table->cellAt(0, 0).firstCursorPosition().insertText("cell");
            cursor.movePosition(QTextCursor::End);
        }
        if (paragraph % 25 == 0 && rux::richedit::WriteRtf(document).size() >= bytes)
            break;
    }
    return rux::richedit::WriteRtf(document);
}

// The note put into the control, as the note editor puts it, and laid out in the editor.
void Load(RichEditControl& control, RichTextEditor& editor, const std::string& note)
{
    control.SetRichText(note);
    (void)editor.document()->documentLayout()->documentSize();
}

void RunRtfSteps(const std::vector<long>&)
{
    auto control = MakeComObject<RichEditControl>();
    RichTextEditor editor(*control, nullptr);
    editor.resize(800, 600);

    const std::string small = MakeNote(10 * 1024, 0);
    const std::string large = MakeNote(1024 * 1024, 6);
    // The first load warms the fonts; the steps are medians of warm loads.
    Load(*control, editor, small);
    PrintStep("rtf_load_10k", long(small.size()), MedianMilliseconds(7, [&](int) { Load(*control, editor, small); }),
              2);
    PrintStep("rtf_load_1m", long(large.size()), MedianMilliseconds(5, [&](int) { Load(*control, editor, large); }), 1);
    // Only the writing is timed: each round edits a freshly loaded note first.
    std::vector<double> saves;
    for (int round = 0; round < 5; ++round) {
        Load(*control, editor, large);
        QTextCursor cursor(&control->Document());
        cursor.insertText("edited ");
        saves.push_back(MillisecondsOf([&] { (void)control->RichText(); }));
    }
    std::sort(saves.begin(), saves.end());
    PrintStep("rtf_save_1m", long(large.size()), saves[saves.size() / 2], 1);
}

const NotesStepGroup kRtfSteps("rtf", RunRtfSteps);

} // namespace
