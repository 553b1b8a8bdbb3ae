// The application profile: values by section and entry under the program's key.

#include "common/settings/ApplicationProfile.h"

#include "common/settings/tests/CommonTestSupport.h"

namespace rux::common::tests {
namespace {

using ApplicationProfileTest = FreshFoldersTest;

// Both reads before the first write must give the defaults passed in, which shows that the profile
// starts empty. After the writes the same default of 400 is passed again, so getting 250 proves
// that the stored value was used.
TEST_F(ApplicationProfileTest, ValuesRoundTripUnderTheApplicationKey)
{
    const ApplicationProfile profile(L"Rux20", L"Rux Gantt");
    EXPECT_EQ(profile.GetProfileInt(L"splt\\init_h103", L"HorizSplitPos", 400), 400u);
    EXPECT_EQ(profile.GetProfileString(L"Recent File List", L"File1", L"none"), L"none");

    EXPECT_TRUE(profile.WriteProfileInt(L"splt\\init_h103", L"HorizSplitPos", 250));
    EXPECT_TRUE(profile.WriteProfileString(L"Recent File List", L"File1", L"/home/p/plan.rux3"));
    EXPECT_TRUE(profile.WriteProfileBinary(L"Bars", L"Layout", {1, 2, 3}));

    EXPECT_EQ(profile.GetProfileInt(L"splt\\init_h103", L"HorizSplitPos", 400), 250u);
    EXPECT_EQ(profile.GetProfileString(L"Recent File List", L"File1"), L"/home/p/plan.rux3");
    std::vector<BYTE> layout;
    EXPECT_TRUE(profile.GetProfileBinary(L"Bars", L"Layout", layout));
    EXPECT_EQ(layout, (std::vector<BYTE>{1, 2, 3}));

    // Opened by its full path, without the profile, to pin the layout: the two constructor names
    // are nested keys under "Software", and the section is a key below them.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Rux20\\Rux Gantt\\Recent File List", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Types are not converted: the text "12" read as a number gives the default 7, and the DWORD 12
// read as text gives "d".
TEST_F(ApplicationProfileTest, MistypedEntriesGiveTheDefault)
{
    const ApplicationProfile profile(L"Rux20", L"App");
    PutValue(HKEY_CURRENT_USER, L"Software\\Rux20\\App\\S", L"Text", REG_SZ, TextBytes(L"12"));
    PutValue(HKEY_CURRENT_USER, L"Software\\Rux20\\App\\S", L"Number", REG_DWORD, DwordBytes(12));
    EXPECT_EQ(profile.GetProfileInt(L"S", L"Text", 7), 7u);
    EXPECT_EQ(profile.GetProfileString(L"S", L"Number", L"d"), L"d");
    // Starts with one byte in it, so the emptiness check below shows that a failed read clears the
    // caller's vector.
    std::vector<BYTE> data{9};
    EXPECT_FALSE(profile.GetProfileBinary(L"S", L"Number", data));
    EXPECT_TRUE(data.empty());
}

// The two nulls differ in reach. A null value removes File1 and leaves File2 readable; a null
// entry then removes the section with File2 in it.
TEST_F(ApplicationProfileTest, NullEntryDeletesTheSectionAndNullValueTheEntry)
{
    const ApplicationProfile profile(L"Rux20", L"App");
    profile.WriteProfileString(L"Recent File List", L"File1", L"a");
    profile.WriteProfileString(L"Recent File List", L"File2", L"b");
    EXPECT_TRUE(profile.WriteProfileString(L"Recent File List", L"File1", nullptr));
    EXPECT_EQ(profile.GetProfileString(L"Recent File List", L"File1", L"gone"), L"gone");
    EXPECT_EQ(profile.GetProfileString(L"Recent File List", L"File2"), L"b");
    EXPECT_TRUE(profile.WriteProfileString(L"Recent File List", nullptr, nullptr));
    EXPECT_EQ(profile.GetProfileString(L"Recent File List", L"File2", L"gone"), L"gone");
    EXPECT_TRUE(profile.WriteProfileString(L"Recent File List", nullptr, nullptr)) << "deleting again is fine";
}

} // namespace
} // namespace rux::common::tests
