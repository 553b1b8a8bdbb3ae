#pragma once
// A locale made of a fixed profile and a collation: the sorting rules of an
// installed POSIX locale, or the built-in Latin order when none is named or
// the named one is not installed.

#include "platform/oleaut/text/Locale.h"

#include <locale.h>
#include <string>

namespace rux {

class ProfileLocale : public Locale {
public:
    explicit ProfileLocale(LocaleProfile profile, const std::string& collationLocaleName = {});
    ~ProfileLocale() override;
    ProfileLocale(const ProfileLocale&) = delete;
    ProfileLocale& operator=(const ProfileLocale&) = delete;

    const LocaleProfile& Profile() const override;
    int Collate(std::wstring_view left, std::wstring_view right, bool ignoreCase) const override;

private:
    int CollatePosix(std::wstring_view left, std::wstring_view right, bool ignoreCase) const;

    LocaleProfile profile_;
    locale_t collation_ = locale_t(0);
};

} // namespace rux
