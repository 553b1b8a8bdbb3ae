#pragma once
// The name of a snapshot sheet: the translated caption, the snapshot's number
// and the day it was taken, "<caption><n>_[Dec 05 2006]". The day comes from a
// clock that tests replace; month names are English whatever the locale.

#include <ctime>
#include <functional>
#include <string>

namespace rux::sheets {

// Today's local date.
using SnapshotClock = std::function<std::tm()>;
std::tm LocalToday();

// "%b %d %Y" with English month abbreviations: "Dec 05 2006".
std::wstring SnapshotDateText(const std::tm& date);
std::wstring SnapshotSheetName(const std::wstring& caption, size_t number, const std::tm& date);

} // namespace rux::sheets
