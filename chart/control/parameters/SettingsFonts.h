#pragma once
// The chart control's six settings fonts, by index: 0 "BoldTasks", 1 "Tasks",
// 2 "Resources", 3 "Default" (the face of the task tree window and the sheets'
// default font), 4 "PrintTaskNotes", 5 "PrintTaskNotesTitle". The names are
// the slots of the parameter file. The control gives the task tree window the
// face of font 3 itself; this class only keeps the records.

#include "platform/oleaut/text/ComBstr.h"

#include <array>
#include <string_view>

namespace rux::control {

struct SettingsFont {
    CComBSTR face;
    LONG size = 8; // points
    LONG backgroundColor = 0xFFFFFF;
    LONG fontColor = 0;
    VARIANT_BOOL bold = VARIANT_FALSE;
    VARIANT_BOOL italic = VARIANT_FALSE;
};

class SettingsFonts {
public:
    static constexpr int Count = 6;

    SettingsFonts();

    // E_FAIL, changing nothing, for an index outside 0..5; else stores a copy of
    // the face (null stays null) and the five values as given.
    HRESULT Set(LONG index, BSTR face, LONG size, LONG backgroundColor, LONG fontColor, VARIANT_BOOL bold,
                VARIANT_BOOL italic);
    // E_FAIL for an index outside 0..5; E_POINTER for a missing output; else a
    // new copy of the face (null when null) and the five values.
    HRESULT Get(LONG index, BSTR* face, LONG* size, LONG* backgroundColor, LONG* fontColor, VARIANT_BOOL* bold,
                VARIANT_BOOL* italic) const;

    // The record of a valid index.
    const SettingsFont& Font(int index) const { return fonts_[std::size_t(index)]; }

    // The parameter-file name of a slot, or null for an index outside 0..5.
    static const wchar_t* SlotName(LONG index);
    // The index of a slot name, compared exactly; -1 for any other name.
    static LONG SlotIndex(std::wstring_view name);

private:
    std::array<SettingsFont, Count> fonts_;
};

} // namespace rux::control
