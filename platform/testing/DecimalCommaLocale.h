#pragma once
// The C library's number locale set to German (Germany, UTF-8), whose decimal
// mark is a comma, for the object's life, as a user's session sets it. When the
// system has the locale's sources but not the locale itself, it is compiled
// with localedef into a folder of the tests' own and found through LOCPATH;
// nothing of the system changes. Active() tells whether either worked.
// The namespace is not rux::testing, which would hide GoogleTest's ::testing
// from the tests in namespace rux that name it unqualified.

#include <string>

namespace rux::testlocale {

class ScopedDecimalCommaLocale {
public:
    ScopedDecimalCommaLocale();
    ~ScopedDecimalCommaLocale();
    ScopedDecimalCommaLocale(const ScopedDecimalCommaLocale&) = delete;
    ScopedDecimalCommaLocale& operator=(const ScopedDecimalCommaLocale&) = delete;

    // Whether LC_NUMERIC is German now; when not, why.
    bool Active() const { return active_; }
    const std::string& Why() const { return why_; }

private:
    std::string previous_;
    bool active_ = false;
    std::string why_;
};

} // namespace rux::testlocale
