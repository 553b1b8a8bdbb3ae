#pragma once
// A German user's numbers for the length of a test: the locale service's
// German profile, whose decimal mark is a comma, and the C library's number
// locale German too, as a German session sets both; code that leans on the
// C library's decimal mark instead of the user's shows as well.

#include "platform/oleaut/text/tests/LocaleScope.h"
#include "platform/testing/DecimalCommaLocale.h"

#include <string>

namespace rux::test {

class DecimalCommaScope {
public:
    DecimalCommaScope() : profile_(GermanProfile()) {}

    // Whether the C library's number locale is German now; when not, why.
    bool Active() const { return library_.Active(); }
    const std::string& Why() const { return library_.Why(); }

private:
    rux::testlocale::ScopedDecimalCommaLocale library_;
    LocaleScope profile_;
};

} // namespace rux::test
