#pragma once
// The margins of the print dialog's page setup, read whole as the user types
// them: a number in the user's locale, with the unit the box shows or none.
// The page setup's own boxes read "2.5" as 25 under a decimal comma and drop a
// unit word, so each gives its place to a line edit that reads the text and
// hands the number to the hidden box, which the page setup takes as its own.
// A text that does not read, or a margin the page cannot take, is refused with
// a message naming the margin, and the margin keeps its value.

#include <QString>

#include <optional>

class QWidget;

namespace rux::printing {

// The margin a typed text gives in the unit shown; none unless the text is one number, with that unit or none.
std::optional<double> ReadTypedMargin(const QString& text, const QString& unit);

// Puts line edits in the places of the margin boxes inside the window, or shows their values again when
// they are there already; false when the window has no margin boxes.
bool TakeOverMarginBoxes(QWidget& window);

} // namespace rux::printing
