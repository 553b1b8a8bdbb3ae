#pragma once
// A box that takes whole numbers. It keeps the text as the user types or
// pastes it, and a tip beside the box says at once when a character other
// than a digit went in, as a number box on the desktop does. The box never
// drops a character: whoever reads it reads the text whole and refuses one
// that is no whole number, so it never holds a number the user did not type.
// A text the program sets shows no tip.

#include <functional>

class QLineEdit;
class QString;

namespace rux::win {

// Makes the box warn of other characters than digits for its lifetime, while applies() says so (always
// without it): the edit control's style can change after the box is made.
void MakeDigitsOnly(QLineEdit& box, std::function<bool()> applies = {});

// The tip's title and text, translated.
QString RefusedCharacterTitle();
QString RefusedCharacterText();

} // namespace rux::win
