#pragma once
// The date part of a date in the user's short date format.

#include "platform/base/WinTypes.h"

#include <string>

std::wstring ShortDateText(DATE date);
