#pragma once
// The two fonts of the printed task notes, as the font settings keep them:
// the task font (settings font 4) and the title font (settings font 5), each
// with its face, size, text and background colour, bold and italic.

#include <QTextCharFormat>

struct IGanttChartControl;

namespace rux::printnotes {

struct PrintNotesFonts {
    QTextCharFormat title;
    QTextCharFormat task;
};

inline constexpr long kTaskNotesFont = 4;
inline constexpr long kTaskNotesTitleFont = 5;

// The settings fonts of the chart control; Qt's default font for one it cannot read.
PrintNotesFonts ReadPrintNotesFonts(IGanttChartControl* chart);

} // namespace rux::printnotes
