/*
 * Measures the longest unbroken run in plain text or parsed RTF content and picks the document's
 * wrap mode from it.
 */
#include "platform/richedit/rtf/LongRunWrap.h"

#include "platform/richedit/rtf/RtfContent.h"

#include <QTextDocument>

#include <algorithm>

namespace rux::richedit {

namespace {

bool BreaksRun(QChar c)
{
    return c.isSpace() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

void AddParagraph(RunMeasure& measure, const RtfParagraph& paragraph)
{
    // Runs are not separated, as a change of format does not break a word: "abc" and "def" in two
    // runs measure 6.
    for (const RtfRun& run : paragraph.runs)
        measure.Add(run.text);
    measure.EndParagraph();
}

} // namespace

void RunMeasure::Add(QStringView text)
{
    for (const QChar c : text) {
        if (BreaksRun(c)) {
            current_ = 0;
            continue;
        }
        // For "ab cde" the count reaches 2, restarts at the space and ends at 3.
        longest_ = std::max(longest_, ++current_);
    }
}

qsizetype LongestRun(QStringView text)
{
    RunMeasure measure;
    measure.Add(text);
    return measure.Longest();
}

qsizetype LongestRun(const RtfContent& content)
{
    RunMeasure measure;
    for (const RtfPiece& piece : content.pieces) {
        AddParagraph(measure, piece.paragraph);
        // Table cells count too, each paragraph on its own.
        for (const RtfTableRow& row : piece.rows)
            for (const auto& cell : row.cells)
                for (const RtfParagraph& paragraph : cell)
                    AddParagraph(measure, paragraph);
    }
    return measure.Longest();
}

void ChooseWrapMode(QTextDocument& document, qsizetype longestRun)
{
    // A run of exactly 2000 still wraps at words; 2001 does not.
    const QTextOption::WrapMode mode = longestRun > kLongestWrappedRun ? QTextOption::WrapAnywhere
                                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTextOption option = document.defaultTextOption();
    // Setting the option lays the document out again, so an unchanged mode is left alone.
    if (option.wrapMode() == mode)
        return;
    option.setWrapMode(mode);
    document.setDefaultTextOption(option);
}

} // namespace rux::richedit
