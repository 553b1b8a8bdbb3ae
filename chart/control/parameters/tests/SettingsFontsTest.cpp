// The six settings fonts: defaults by slot, refusal outside the slots, copies.

#include "chart/control/parameters/SettingsFonts.h"

#include <gtest/gtest.h>

#include <string>

namespace rux::control {

namespace {

// Only the values that vary by slot; the colours and italic are alike in all six and are checked
// as constants.
struct Expected {
    const wchar_t* slot;
    const wchar_t* face;
    LONG size;
    VARIANT_BOOL bold;
};

TEST(SettingsFontsTest, FreshFontsHaveTheDefaultsOfTheirSlot)
{
    // Rows stand in index order, since the loop uses one index for the row and the slot.
    const Expected expected[SettingsFonts::Count] = {
        {L"BoldTasks", L"MS Sans Serif", 8, VARIANT_TRUE},        {L"Tasks", L"MS Sans Serif", 8, VARIANT_FALSE},
        {L"Resources", L"MS Sans Serif", 8, VARIANT_FALSE},       {L"Default", L"MS Sans Serif", 8, VARIANT_FALSE},
        {L"PrintTaskNotes", L"MS Sans Serif", 12, VARIANT_FALSE}, {L"PrintTaskNotesTitle", L"Arial", 20, VARIANT_TRUE},
    };
    const SettingsFonts fonts;
    for (LONG index = 0; index < SettingsFonts::Count; ++index) {
        const Expected& row = expected[index];
        CComBSTR face;
        // These starting values, like the 7s below, differ from every expected default, so an
        // output that Get left unwritten would fail the test.
        LONG size = 0, background = 0, color = -1;
        VARIANT_BOOL bold = 7, italic = 7;
        ASSERT_EQ(fonts.Get(index, &face, &size, &background, &color, &bold, &italic), S_OK) << index;
        EXPECT_EQ(std::wstring(face), row.face) << index;
        EXPECT_EQ(size, row.size) << index;
        EXPECT_EQ(background, 0xFFFFFF) << index;
        EXPECT_EQ(color, 0) << index;
        EXPECT_EQ(bold, row.bold) << index;
        EXPECT_EQ(italic, VARIANT_FALSE) << index;
        EXPECT_EQ(std::wstring(SettingsFonts::SlotName(index)), row.slot);
        EXPECT_EQ(SettingsFonts::SlotIndex(row.slot), index);
    }
    EXPECT_EQ(SettingsFonts::SlotName(6), nullptr);
    // Lower case: the slot is named "Default", and a difference in case is enough to miss.
    EXPECT_EQ(SettingsFonts::SlotIndex(L"default"), -1);
}

TEST(SettingsFontsTest, SetStoresCopiesAndRefusesOtherIndexes)
{
    SettingsFonts fonts;
    CComBSTR face(L"DejaVu Sans");
    EXPECT_EQ(fonts.Set(3, face, 10, 0x00FF00, 0x0000FF, VARIANT_FALSE, VARIANT_TRUE), S_OK);
    // Changes the caller's string after the call; the record must still hold the text it was
    // given.
    face = L"changed afterwards";
    EXPECT_EQ(std::wstring(fonts.Font(3).face), L"DejaVu Sans");

    // The values here differ from slot 3's, so the reads below would also show a refused Set that
    // had written there.
    for (LONG outside : {6, -1})
        EXPECT_EQ(fonts.Set(outside, face, 1, 2, 3, VARIANT_TRUE, VARIANT_TRUE), E_FAIL) << outside;
    CComBSTR read;
    LONG size = 0, background = 0, color = 0;
    VARIANT_BOOL bold = 0, italic = 0;
    EXPECT_EQ(fonts.Get(6, &read, &size, &background, &color, &bold, &italic), E_FAIL);
    // Get checks its pointers before it copies the face, so "read" is still empty for the call
    // that follows.
    EXPECT_EQ(fonts.Get(3, &read, nullptr, &background, &color, &bold, &italic), E_POINTER);

    EXPECT_EQ(fonts.Get(3, &read, &size, &background, &color, &bold, &italic), S_OK);
    EXPECT_EQ(std::wstring(read), L"DejaVu Sans");
    EXPECT_EQ(size, 10);
    EXPECT_EQ(background, 0x00FF00);
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_EQ(bold, VARIANT_FALSE);
    EXPECT_EQ(italic, VARIANT_TRUE);

    // A null face stays null.
    EXPECT_EQ(fonts.Set(1, nullptr, 9, 0, 0, VARIANT_FALSE, VARIANT_FALSE), S_OK);
    // Slot 1 began with "MS Sans Serif", so a null here shows that Set replaced the default face.
    CComBSTR none;
    EXPECT_EQ(fonts.Get(1, &none, &size, &background, &color, &bold, &italic), S_OK);
    EXPECT_EQ(none.m_str, nullptr);
}

} // namespace

} // namespace rux::control
