#pragma once
// A box that takes whole numbers. It refuses any change that would put a
// character other than a digit into it, typed or pasted, whole, and says so in
// a tip beside the box, as a number box on the desktop does: the user sees the
// character go, so the number the box keeps is never a surprise. A text the
// program sets is kept as it is.

#include <functional>

class QLineEdit;
class QString;

namespace rux::win {

// Makes the box digits-only for its lifetime, while applies() says so (always without it): the
// edit control's style can change after the box is made.
void MakeDigitsOnly(QLineEdit& box, std::function<bool()> applies = {});

// The tip's title and text, translated.
QString RefusedCharacterTitle();
QString RefusedCharacterText();

} // namespace rux::win
