#pragma once
// The localized day and month names of the timeline, Monday and January first.

#include <array>
#include <string>

namespace rux::control {

struct TimelineNames {
    std::array<std::wstring, 7> longWeekdays;
    std::array<std::wstring, 7> shortWeekdays;
    std::array<std::wstring, 12> longMonths;
    std::array<std::wstring, 12> shortMonths;

    // Translates the name keys through the current translator; a missing translation shows the key.
    static TimelineNames Load();
    // The translated week word of the period labels, read afresh for each labelling.
    static std::wstring WeekWord();
};

} // namespace rux::control
