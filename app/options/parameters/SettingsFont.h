#pragma once
// One of the chart control's six settings fonts, as the fonts page edits it
// and the parameters sheet writes it back. The index in the array is the
// chart control's font identifier.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

#include <array>
#include <string>

namespace rux::options {

struct SettingsFont {
    std::wstring name; // empty: not set, and not written back
    LONG size = 0;     // points
    COLORREF background = 0;
    COLORREF color = 0;
    VARIANT_BOOL bold = VARIANT_FALSE;
    VARIANT_BOOL italic = VARIANT_FALSE;
};

inline constexpr int kSettingsFontCount = 6;
using SettingsFonts = std::array<SettingsFont, kSettingsFontCount>;

// The six fonts as the chart control holds them; a font it cannot give stays empty.
SettingsFonts ReadSettingsFonts(IGanttChartControl* chart);
// Writes back every font that has a name; the others stay as the control has them.
void WriteSettingsFonts(IGanttChartControl* chart, const SettingsFonts& fonts);

} // namespace rux::options
