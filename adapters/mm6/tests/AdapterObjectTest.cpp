// The adapter object: its properties, document type, settings and file commands.

#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/object/AdapterSettings.h"
#include "adapters/mm6/tests/Mm6TestSupport.h"

#include "common/files/WidePath.h"
#include "common/settings/SettingsStore.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/registry/Registry.h"

#include <optional>

using rux::common::WideFromPath;
namespace SettingsStore = rux::common::SettingsStore;
namespace fs = std::filesystem;

namespace rux::mm6adapter {

namespace {

// Calls the adapter through its COM methods and checks both the returned HRESULT and the state
// behind it. The settings tests write the store or the registry first and then make a new adapter
// or call ReadMmSettings, so that the stored value has to be read afresh. The file test is one
// sequence: without a map program, then a launched map that is saved, saved again and closed,
// where each step relies on the flags and the file left by the step before. Strings handed out by
// the adapter go through Take, which frees them.
constexpr const wchar_t* kMapSettingsKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\MMSettings";

// Takes over the string: SysStringLen gives the length, so embedded nulls are kept, and the BSTR
// is freed after the copy. Null gives an empty string, and SysFreeString accepts null as well. The
// caller must not read or free the BSTR afterwards.
std::wstring Take(BSTR text)
{
    std::wstring result = text == nullptr ? std::wstring() : std::wstring(text, SysStringLen(text));
    SysFreeString(text);
    return result;
}

// A value is written as a DWORD; nullopt deletes the entry, so the reader meets a switch that is
// absent rather than zero. The ASSERT leaves this helper only, so a calling test runs on after a
// failure here.
void SetMapSwitch(const wchar_t* name, std::optional<DWORD> value)
{
    HKEY key = nullptr;
    // Opens the key when it exists and creates it otherwise, so no earlier setup of the registry
    // is needed.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kMapSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Deleting an entry that is not there just returns an error, which is ignored: "absent" can be
    // asked for twice in a row.
    if (value)
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value), sizeof(DWORD));
    else
        RegDeleteValueW(key, name);
    RegCloseKey(key);
}

} // namespace

TEST_F(Mm6AdapterTest, SimplePropertiesAnswerAsTheirTableSays)
{
    VARIANT_BOOL value = VARIANT_FALSE;
    // Without a map program there is no answer at all, rather than "no map".
    EXPECT_EQ(adapter->get_DocIsOpened(&value), E_FAIL);
    // There is still no map program here, so E_POINTER instead of E_FAIL shows that the pointer is
    // checked first.
    EXPECT_EQ(adapter->get_DocIsOpened(nullptr), E_POINTER);

    for (auto getter : {&RuxMm5Adapter::get_SupportsAutocorrectTaskDates, &RuxMm5Adapter::get_SupportsMatchColors,
                        &RuxMm5Adapter::get_SupportsTaskNotes, &RuxMm5Adapter::get_SupportsFilter}) {
        // Reset for each getter; otherwise the VARIANT_TRUE of the getter before would hide one
        // that writes nothing.
        value = VARIANT_FALSE;
        EXPECT_EQ((adapter.p->*getter)(&value), S_OK);
        EXPECT_EQ(value, VARIANT_TRUE);
        EXPECT_EQ((adapter.p->*getter)(nullptr), E_POINTER);
    }

    // IsModified carries IsNeedAutoSave with it, both ways; IsNeedAutoSave alone does not.
    ASSERT_EQ(adapter->put_IsModified(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(State().isModified && State().isNeedAutoSave);
    ASSERT_EQ(adapter->put_IsModified(VARIANT_FALSE), S_OK);
    // Fails if either flag is still on, so both have to be cleared by the single put.
    EXPECT_FALSE(State().isModified || State().isNeedAutoSave);
    // Both flags are off at this point, so isModified staying off below shows that the link does
    // not run backwards.
    ASSERT_EQ(adapter->put_IsNeedAutoSave(VARIANT_TRUE), S_OK);
    EXPECT_FALSE(State().isModified);
    EXPECT_TRUE(State().isNeedAutoSave);

    BSTR text = nullptr;
    EXPECT_EQ(adapter->put_FileName(CComBSTR(L"x.mmap")), E_NOTIMPL);
    EXPECT_EQ(adapter->FileExport(0, CComBSTR(L"x.mmap"), VARIANT_FALSE), E_NOTIMPL);
    ASSERT_EQ(adapter->GetName(&text), S_OK);
    EXPECT_EQ(Take(text), L"RuxMm6Adapter");
    ASSERT_EQ(adapter->GetDescription(&text), S_OK);
    EXPECT_EQ(Take(text), L"MindManager 6 document adapter");
    // These three methods answer null with E_INVALIDARG, while the property getters above answer
    // E_POINTER.
    EXPECT_EQ(adapter->GetName(nullptr), E_INVALIDARG);
    EXPECT_EQ(adapter->GetDescription(nullptr), E_INVALIDARG);
    EXPECT_EQ(adapter->GetDocTypes(nullptr), E_INVALIDARG);
}

TEST_F(Mm6AdapterTest, OneDocumentTypeAtIndexZero)
{
    CComPtr<IAdapterDocTypes> types;
    ASSERT_EQ(adapter->GetDocTypes(&types), S_OK);
    LONG count = 0;
    ASSERT_EQ(types->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(types->get_Count(nullptr), E_INVALIDARG);
    BSTR text = nullptr;
    ASSERT_EQ(types->get_DocTypeNames(0, &text), S_OK);
    EXPECT_EQ(Take(text), L"MindManager 6 map");
    ASSERT_EQ(types->get_FilterNames(0, &text), S_OK);
    EXPECT_EQ(Take(text), L"MindManager 6 map (*.mmap)");
    ASSERT_EQ(types->get_Extensions(0, &text), S_OK);
    EXPECT_EQ(Take(text), L"mmap");
    // With a count of 1, index 1 is the first one past the end and catches a bound that is off by
    // one; -1 catches a missing lower bound.
    for (LONG index : {1, -1}) {
        EXPECT_EQ(types->get_DocTypeNames(index, &text), E_INVALIDARG);
        EXPECT_EQ(types->get_FilterNames(index, &text), E_INVALIDARG);
        EXPECT_EQ(types->get_Extensions(index, &text), E_INVALIDARG);
    }
    EXPECT_EQ(types->get_Extensions(0, nullptr), E_INVALIDARG);
}

TEST_F(Mm6AdapterTest, AutoDependenciesSettingIsOnOnlyForTheExactTextTrue)
{
    const struct {
        std::optional<std::wstring> stored;
        bool on;
    } cases[] = {{L"TRUE", true}, {L"true", false},  {L"TRUE ", false},
                 {L"1", false},   {L"FALSE", false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        // Every round overwrites the setting, so the text of one case cannot leak into the next.
        if (c.stored)
            SettingsStore::WriteSettingString(L"AutoDependencies", *c.stored);
        else
            SettingsStore::WriteSettingString(L"AutoDependencies", L"");
        // The fixture's adapter existed before this text was stored, so each case needs an adapter
        // made after the write.
        CComPtr<RuxMm5Adapter> made = MakeComObject<RuxMm5Adapter>();
        VARIANT_BOOL value = VARIANT_FALSE;
        ASSERT_EQ(made->get_AutoDependencies(&value), S_OK);
        // Compared with VARIANT_FALSE because VARIANT_TRUE is -1, not 1. The char-by-char
        // narrowing in the message is enough for the plain ASCII texts of the table.
        EXPECT_EQ(value != VARIANT_FALSE, c.on) << (c.stored ? std::string(c.stored->begin(), c.stored->end()) : "");
    }
}

TEST_F(Mm6AdapterTest, PuttingFlagsStoresThemAndAnswersWhatRefreshAnswers)
{
    // The setting is written before the refresh, so it stays whatever the refresh does.
    const HRESULT refreshed = adapter->Refresh();
    // The put hands on the result of its refresh, so it is compared with a Refresh made under the
    // same conditions, not with a fixed S_OK.
    EXPECT_EQ(adapter->put_AutoDependencies(VARIANT_TRUE), refreshed);
    // The text has to be exactly "TRUE", since a new adapter reads "true" or "1" as off.
    EXPECT_EQ(SettingsStore::ReadSettingString(L"AutoDependencies"), L"TRUE");
    EXPECT_TRUE(State().autoDependencies);
    EXPECT_EQ(adapter->put_AutoDependencies(VARIANT_FALSE), refreshed);
    EXPECT_EQ(SettingsStore::ReadSettingString(L"AutoDependencies"), L"FALSE");
    EXPECT_FALSE(State().autoDependencies);

    EXPECT_EQ(adapter->put_IncludeFiltered(VARIANT_TRUE), refreshed);
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(adapter->get_IncludeFiltered(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
}

// A stored 1 turns a switch on, another number turns it off, and an absent entry leaves it as it
// was. For example {2, true, false}: the switch starts on, 2 is read, and it ends off, so being
// nonzero is not enough.
TEST_F(Mm6AdapterTest, MapSwitchesCountOnlyAOne)
{
    const struct {
        std::optional<DWORD> stored;
        bool before;
        bool after;
    } cases[] = {
        {1, false, true}, {2, true, false}, {0, true, false}, {std::nullopt, true, true}, {std::nullopt, false, false}};
    for (const auto& c : cases) {
        SetMapSwitch(L"ConvertTopicsToTasks", c.stored);
        SetMapSwitch(L"RemoveTasksInfo", c.stored);
        // Set directly in the state, so that an absent entry can be seen to keep true as well as
        // false.
        State().convertTopicsToTasks = c.before;
        State().removeTasksInfo = c.before;
        ReadMmSettings(State());
        // In the failure message -1 means that no value was stored.
        EXPECT_EQ(State().convertTopicsToTasks, c.after) << (c.stored ? int(*c.stored) : -1);
        EXPECT_EQ(State().removeTasksInfo, c.after) << (c.stored ? int(*c.stored) : -1);
    }
}

// GetNextParam works on its argument in place: the text is cut down to the head and the rest is
// returned. "a,b,c" becomes "a" and returns "b,c". Both "a," and "abc" return an empty rest, so
// the rest alone does not tell whether there was a comma.
TEST_F(Mm6AdapterTest, NextParamCutsAtTheFirstComma)
{
    const struct {
        std::wstring text;
        std::wstring head;
        std::wstring rest;
    } cases[] = {
        {L"a,b,c", L"a", L"b,c"}, {L",b", L"", L"b"}, {L"a,", L"a", L""}, {L"abc", L"abc", L""}, {L"", L"", L""}};
    for (const auto& c : cases) {
        // A copy, because the call changes its argument and the table is const.
        std::wstring text = c.text;
        EXPECT_EQ(GetNextParam(text), c.rest);
        EXPECT_EQ(text, c.head);
    }
}

TEST_F(Mm6AdapterTest, FileCommandsWorkOnTheActiveMap)
{
    // No map program, no map: saving has nothing to do and changes nothing.
    ASSERT_EQ(adapter->put_IsModified(VARIANT_TRUE), S_OK);
    ASSERT_EQ(adapter->put_FileIsNew(VARIANT_TRUE), S_OK);
    // S_FALSE still passes SUCCEEDED, so a caller who must know whether a file was written has to
    // compare with S_OK.
    EXPECT_EQ(adapter->FileSave(), S_FALSE);
    EXPECT_TRUE(State().isModified && State().fileIsNew);

    // The map active at the first call is the one they take.
    LaunchWithMap();
    // With the held map dropped, FileSaveAs has to get it from the map program again.
    State().mmDocument.Release();
    const fs::path file = folder / "plan.mmap";
    ASSERT_EQ(adapter->FileSaveAs(CComBSTR(WideFromPath(file).c_str())), S_OK);
    EXPECT_TRUE(fs::exists(file));
    // All three were on before the call: putting IsModified had switched on isNeedAutoSave too.
    EXPECT_FALSE(State().isModified || State().isNeedAutoSave || State().fileIsNew);
    BSTR name = nullptr;
    ASSERT_EQ(adapter->get_FileName(&name), S_OK);
    EXPECT_EQ(Take(name), WideFromPath(file));
    VARIANT_BOOL opened = VARIANT_FALSE;
    ASSERT_EQ(adapter->get_DocIsOpened(&opened), S_OK);
    EXPECT_EQ(opened, VARIANT_TRUE);

    AddTopic(Central(), L"Saved again");
    // Set by hand, so that the cleared flag below can be put down to FileSave.
    ASSERT_EQ(adapter->put_IsModified(VARIANT_TRUE), S_OK);
    ASSERT_EQ(adapter->FileSave(), S_OK);
    EXPECT_FALSE(State().isModified);
    EXPECT_NE(ReadText(file).size(), 0u);

    // Closing drops the map and clears the Gantt document.
    AddTask(0, L"Gone after closing");
    ASSERT_EQ(adapter->put_IsModified(VARIANT_TRUE), S_OK);
    ASSERT_EQ(adapter->FileClose(), S_OK);
    EXPECT_FALSE(State().mmDocument);
    EXPECT_FALSE(State().isModified);
    // Starts at -1, so the 0 expected below must have come from get_Count.
    LONG count = -1;
    CComPtr<ITasks> tasks;
    ASSERT_EQ(host->Tree()->get_RootTasks(&tasks), S_OK);
    ASSERT_EQ(tasks->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(Mm6AdapterTest, SaveFailureOfTheMapProgramIsReturnedAndChangesNothing)
{
    LaunchWithMap();
    ASSERT_EQ(adapter->put_IsModified(VARIANT_TRUE), S_OK);
    ASSERT_EQ(adapter->put_FileIsNew(VARIANT_TRUE), S_OK);
    // The parent folder does not exist, so the map program cannot create the file.
    const fs::path blocked = folder / "no-such-folder" / "plan.mmap";
    EXPECT_TRUE(FAILED(adapter->FileSaveAs(CComBSTR(WideFromPath(blocked).c_str()))));
    // Both flags stay on, so the changes still count as unsaved after the failed attempt.
    EXPECT_TRUE(State().isModified && State().fileIsNew);
}

} // namespace rux::mm6adapter
