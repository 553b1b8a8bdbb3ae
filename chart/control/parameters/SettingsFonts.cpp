/*
 * Keeps six font records in a fixed array and translates between a slot's index and its name. The
 * constructor fills in the defaults; Set and Get then replace or copy out one whole record. Both
 * check the index first, and Set allocates the new face before it touches the record, so a failed
 * call leaves the old font whole.
 */
#include "chart/control/parameters/SettingsFonts.h"

#include "platform/oleaut/text/Bstr.h"

namespace rux::control {

namespace {

// The order is the index order: the constructor's numbers 0, 4 and 5 mean these same places.
constexpr const wchar_t* SlotNames[SettingsFonts::Count] = {L"BoldTasks", L"Tasks",          L"Resources",
                                                            L"Default",   L"PrintTaskNotes", L"PrintTaskNotesTitle"};

bool IsSlot(LONG index)
{
    return index >= 0 && index < SettingsFonts::Count;
}

} // namespace

SettingsFonts::SettingsFonts()
{
    for (SettingsFont& font : fonts_)
        font.face = L"MS Sans Serif";
    fonts_[0].bold = VARIANT_TRUE;
    fonts_[4].size = 12;
    fonts_[5].face = L"Arial";
    fonts_[5].size = 20;
    fonts_[5].bold = VARIANT_TRUE;
}

HRESULT SettingsFonts::Set(LONG index, BSTR face, LONG size, LONG backgroundColor, LONG fontColor, VARIANT_BOOL bold,
                           VARIANT_BOOL italic)
{
    if (!IsSlot(index))
        return E_FAIL;
    CComBSTR copy;
    if (face != nullptr) {
        // SysStringLen carries the full length over, embedded nulls included, and Attach takes the
        // new string without copying it again.
        copy.Attach(SysAllocStringLen(face, SysStringLen(face)));
        if (!copy)
            return E_OUTOFMEMORY;
    }
    SettingsFont& font = fonts_[std::size_t(index)];
    font.face = std::move(copy);
    font.size = size;
    font.backgroundColor = backgroundColor;
    font.fontColor = fontColor;
    font.bold = bold;
    font.italic = italic;
    return S_OK;
}

HRESULT SettingsFonts::Get(LONG index, BSTR* face, LONG* size, LONG* backgroundColor, LONG* fontColor,
                           VARIANT_BOOL* bold, VARIANT_BOOL* italic) const
{
    if (!IsSlot(index))
        return E_FAIL;
    if (!face || !size || !backgroundColor || !fontColor || !bold || !italic)
        return E_POINTER;
    const SettingsFont& font = fonts_[std::size_t(index)];
    *face = nullptr;
    // A null copy means out of memory only when the record has a face; without one, null is the
    // proper answer.
    if (font.face && (*face = font.face.Copy()) == nullptr)
        return E_OUTOFMEMORY;
    *size = font.size;
    *backgroundColor = font.backgroundColor;
    *fontColor = font.fontColor;
    *bold = font.bold;
    *italic = font.italic;
    return S_OK;
}

const wchar_t* SettingsFonts::SlotName(LONG index)
{
    return IsSlot(index) ? SlotNames[index] : nullptr;
}

// A result of -1 can go straight to Set or Get, which answer it with E_FAIL.
LONG SettingsFonts::SlotIndex(std::wstring_view name)
{
    for (LONG index = 0; index < Count; ++index)
        if (name == SlotNames[index])
            return index;
    return -1;
}

} // namespace rux::control
