#pragma once
// A whole number typed into a box of the print pages: read whole in the user's
// locale, or refused with a message that names the box and the text typed.

#include "platform/dialogs/Dialog.h"

#include <optional>
#include <string>

namespace rux::options {

// The whole number the box's text holds; none when it holds anything else.
std::optional<LONG> WholeNumberIn(const dialogs::Dialog& page, int id);

// True when the box holds nothing but blanks: nothing was typed into it.
bool IsBlankBox(const dialogs::Dialog& page, int id);

// Shows with the error icon the translated message of messageKey, its "%s"
// the box's translated label and its "%c" the box's text, and puts the focus
// back into the box.
void RefuseWholeNumber(dialogs::Dialog& page, int id, const wchar_t* labelKey, const wchar_t* messageKey);

} // namespace rux::options
