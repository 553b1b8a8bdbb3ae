#pragma once
// How a document read from a note wraps its lines. Words wrap at their
// boundaries; but a paragraph holding a run without a break much longer than
// any line (a pasted block of data, text that was meant as RTF) is laid out
// in time that grows with the square of that run when a line first looks for
// the run's end. Such a document wraps anywhere instead, which lays it out in
// time that grows with its length.

#include <QString>
#include <QTextOption>

class QTextDocument;

namespace rux::richedit {

struct RtfContent;

// Runs longer than this wrap the whole document anywhere; no line of a note is this wide.
inline constexpr qsizetype kLongestWrappedRun = 2000;

// The length of the longest run of characters without a space, tab or line
// end between them; a run may go on across the pieces of one paragraph.
class RunMeasure {
public:
    void Add(QStringView text);
    // Ends the paragraph: the next text starts a new run.
    void EndParagraph() { current_ = 0; }
    qsizetype Longest() const { return longest_; }

private:
    qsizetype current_ = 0;
    qsizetype longest_ = 0;
};

// The longest run of the plain text, or of the runs of the paragraphs read from RTF.
qsizetype LongestRun(QStringView text);
qsizetype LongestRun(const RtfContent& content);

// Sets the document to wrap anywhere when a run is longer than kLongestWrappedRun,
// else at word boundaries. Call while the document is empty: the change lays it out again.
void ChooseWrapMode(QTextDocument& document, qsizetype longestRun);

} // namespace rux::richedit
