/*
 * Copies the six settings fonts out of the chart control and back, with the array index serving as
 * the control's font number in both directions. An empty name links the two passes: a font that
 * could not be read keeps one, and writing skips it.
 */
#include "app/options/parameters/SettingsFont.h"

#include "common/text/NewBstr.h"
#include "platform/oleaut/text/ComBstr.h"

using rux::common::NewBstr;

namespace rux::options {

SettingsFonts ReadSettingsFonts(IGanttChartControl* chart)
{
    SettingsFonts fonts;
    if (chart == nullptr)
        return fonts;
    for (int index = 0; index < kSettingsFontCount; ++index) {
        SettingsFont& font = fonts[size_t(index)];
        // Declared inside the loop so that each call gets an empty string to fill and no name
        // carries over from the font before.
        CComBSTR name;
        LONG background = 0;
        LONG color = 0;
        if (FAILED(chart->GetSettingsFont(index, &name, &font.size, &background, &color, &font.bold, &font.italic)))
            continue;
        font.name = name ? std::wstring(name.m_str, name.Length()) : std::wstring();
        font.background = COLORREF(background);
        font.color = COLORREF(color);
    }
    return fonts;
}

void WriteSettingsFonts(IGanttChartControl* chart, const SettingsFonts& fonts)
{
    if (chart == nullptr)
        return;
    for (int index = 0; index < kSettingsFontCount; ++index) {
        const SettingsFont& font = fonts[size_t(index)];
        // Skips only this font; those after it are still written under their own index.
        if (font.name.empty())
            continue;
        chart->SetSettingsFont(index, NewBstr(font.name), font.size, LONG(font.background), LONG(font.color), font.bold,
                               font.italic);
    }
}

} // namespace rux::options
