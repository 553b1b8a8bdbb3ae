#pragma once
// The date part of a date in the user's short date format.

#include "platform/base/WinTypes.h"

#include <string>

namespace rux::control {

std::wstring ShortDateText(DATE date);

} // namespace rux::control
