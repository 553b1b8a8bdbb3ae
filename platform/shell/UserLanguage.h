#pragma once
// The user's language as a 16-bit language id (primary language in the low ten
// bits, sublanguage above), taken from the locale the user runs under.

#include "platform/base/WinTypes.h"

class QLocale;

namespace rux::shell {

// The id of the locale's language and country; the language's default
// sublanguage for a country without one of its own; 0x0400 (the user's
// default, no language) for a language without an id here.
WORD LanguageIdOf(const QLocale& locale);

// The id of the user's locale.
WORD UserDefaultLanguageId();

} // namespace rux::shell
