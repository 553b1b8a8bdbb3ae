#pragma once
// Writes a date and time after a picture of the locale profile
// ("M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm:ss tt"); see LocaleProfile.

#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/OleDate.h"

#include <string>
#include <string_view>

namespace rux {

std::wstring FormatDatePicture(const SYSTEMTIME& time, std::wstring_view picture, const LocaleProfile& profile);

} // namespace rux
