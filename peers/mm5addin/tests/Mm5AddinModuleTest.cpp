// The built module as the map program's version-5 guise meets it: registered
// into the test's registry from a folder of its own (with or without language
// files beside it), loaded from the map program's add-ins key and connected
// with the custom flag varied, and unregistered without a key left behind.

#include "common/settings/SettingsStore.h"
#include "peers/mindmanager/addins/AddinLoader.h"
#include "peers/mindmanager/objects/DocumentObject.h"
#include "peers/mindmanager/objects/MapCommands.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace rux::mm5addin;
using rux::mindmap::AddinLoader;
using rux::mindmap::CommandObject;
using rux::mindmap::MindMapApplication;

// The module copied into a folder of the test's own, registered from there.
class InstalledAddin {
public:
    // Sets up the folder, loads the copy and registers it, in that order. The process id and the
    // name in the path keep parallel runs and the cases of one run apart, and what an earlier run
    // left there is removed first.
    InstalledAddin(const std::string& name, const std::string& languageFile)
    {
        // Without RUX_BINARY_DIR the module is looked for in the current directory.
        const fs::path binaries = std::getenv("RUX_BINARY_DIR") ? std::getenv("RUX_BINARY_DIR") : ".";
        folder_ = fs::temp_directory_path() / ("mm5addin-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(binaries / "RuxMm5GanttDisplay.so", folder_ / "RuxMm5GanttDisplay.so");
        // An empty text means no Languages folder at all, not an empty file.
        if (!languageFile.empty()) {
            fs::create_directories(folder_ / "Languages");
            std::ofstream(folder_ / "Languages" / "English.xml") << languageFile;
        }
        // Loads the copy and not the built file, because the tests expect registered paths and
        // language files to follow the module's own folder. RTLD_NOW makes an unresolved symbol
        // fail here and not at a later call.
        module_ = dlopen((folder_ / "RuxMm5GanttDisplay.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(module_, nullptr) << dlerror();
        // The expectation above does not stop the constructor, so the handle is tested again
        // before it is used.
        if (module_) {
            EXPECT_EQ(Entry("DllRegisterServer")(), S_OK);
        }
    }
    ~InstalledAddin()
    {
        // Unregisters before the folder is removed, since the registration names a file in it.
        if (module_) {
            EXPECT_EQ(Entry("DllUnregisterServer")(), S_OK);
        }
        fs::remove_all(folder_);
    }
    DllRegisterServerFunction Entry(const char* name)
    {
        // DllUnregisterServer has the same signature as DllRegisterServer, so one function type
        // serves both. The callers call the result at once, so the name must be one the module
        // exports.
        return reinterpret_cast<DllRegisterServerFunction>(dlsym(module_, name));
    }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
    void* module_ = nullptr;
};

// Gives no value when the key does not open, the value is missing or its type is not REG_DWORD. A
// comparison with 0u therefore passes only for a stored 0, not for a missing one.
std::optional<DWORD> MachineDword(const std::wstring& key, const wchar_t* name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0, type = 0, size = sizeof value;
    // With size set to four bytes, a longer value fails with an error and does not run past the
    // variable.
    const LONG read = RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(opened);
    return read == ERROR_SUCCESS && type == REG_DWORD ? std::optional<DWORD>(value) : std::nullopt;
}

// Any failure to open counts as absent, whatever the reason.
bool MachineKeyExists(const std::wstring& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// The map program with the registered add-ins loaded.
struct MapProgram {
    explicit MapProgram(const std::vector<CComVariant>& custom)
    {
        // Opens a map before the add-in is loaded, so the Show command finds one when it is asked
        // for its state.
        application->Session()->AddNew();
        // Exactly one add-in must load, so an InstalledAddin has to be alive already and no other
        // add-in may be left under the key.
        EXPECT_EQ(addins.LoadAll(custom), 1u);
        for (const std::wstring& error : addins.Errors())
            ADD_FAILURE() << std::string(error.begin(), error.end());
    }
    CommandObject* Command(const wchar_t* name) { return application->Session()->FindCommand(name); }
    std::wstring Caption(const wchar_t* name)
    {
        CommandObject* command = Command(name);
        // The placeholder turns a missing command into a readable caption mismatch instead of a
        // null dereference.
        return command ? command->CaptionText() : L"(missing)";
    }

    // Declared before addins, which takes its pointer. Members are destroyed in reverse order, so
    // the loader goes first.
    CComPtr<MindMapApplication> application = MakeComObject<MindMapApplication>();
    AddinLoader addins{static_cast<IDispatch*>(static_cast<IMindMapApplication5*>(application.p))};
};

const std::wstring kAddinKey = std::wstring(kMapAddinsKey) + L"\\" + kAddinProgId;

TEST(Mm5AddinModule, RegistersForTheMapProgramAndUnregistersEveryKey)
{
    const std::wstring classKey = L"CLSID\\{F90924AC-F2C1-4D5B-BFE2-07E49D579E47}";
    {
        // Lives only in this inner block: its destructor unregisters the module, and the checks
        // after the block then look for what is left.
        InstalledAddin addin("registration", "");
        using ClassesRootKeys::ReadText;
        EXPECT_EQ(ReadText(classKey), std::wstring(L"RuxMm5GanttDisplayAddIn2 Class"));
        EXPECT_EQ(ReadText(classKey + L"\\InprocServer32"), (addin.Folder() / "RuxMm5GanttDisplay.so").wstring());
        EXPECT_EQ(ReadText(classKey + L"\\InprocServer32", L"ThreadingModel"), std::wstring(L"Apartment"));
        EXPECT_EQ(ReadText(classKey, L"AppID"), std::wstring(L"{DBC627B3-B8DA-4413-B7BA-4EF81688AA5D}"));
        EXPECT_EQ(ReadText(classKey + L"\\TypeLib"), std::wstring(L"{14815C0E-192F-4327-B84B-D7A87550F817}"));
        EXPECT_TRUE(ClassesRootKeys::KeyExists(classKey + L"\\Programmable"));
        EXPECT_EQ(ReadText(std::wstring(kAddinVersionIndependentProgId) + L"\\CurVer"), std::wstring(kAddinProgId));
        EXPECT_EQ(ReadText(L"AppID\\RuxMm5GanttDisplay.DLL", L"AppID"),
                  std::wstring(L"{DBC627B3-B8DA-4413-B7BA-4EF81688AA5D}"));
        // With this 2 the map program loads the add-in, which the count of 1 in MapProgram relies
        // on. The loading test below overwrites it with 0 to keep the add-in out.
        EXPECT_EQ(MachineDword(kAddinKey, L"LoadBehavior"), 2u);
        EXPECT_EQ(MachineDword(kAddinKey, L"CommandLineSafe"), 0u);
        EXPECT_EQ(rux::common::SettingsStore::ReadString(L"FriendlyName", kAddinKey.c_str()), L"RuxGantt 2.0 Linker");
        // Not one of RuxGantt's own add-ins.
        EXPECT_FALSE(MachineKeyExists(L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Addins\\" +
                                      std::wstring(kAddinVersionIndependentProgId)));
    }
    // The same names that were read above, now expected to be gone. The AppID has two keys, one by
    // its GUID and one by the module's file name, and both have to go.
    EXPECT_FALSE(ClassesRootKeys::KeyExists(classKey));
    EXPECT_FALSE(ClassesRootKeys::KeyExists(kAddinProgId));
    EXPECT_FALSE(ClassesRootKeys::KeyExists(kAddinVersionIndependentProgId));
    EXPECT_FALSE(ClassesRootKeys::KeyExists(L"AppID\\{DBC627B3-B8DA-4413-B7BA-4EF81688AA5D}"));
    EXPECT_FALSE(ClassesRootKeys::KeyExists(L"AppID\\RuxMm5GanttDisplay.DLL"));
    EXPECT_FALSE(ClassesRootKeys::KeyExists(L"TypeLib\\{14815C0E-192F-4327-B84B-D7A87550F817}"));
    EXPECT_FALSE(MachineKeyExists(kAddinKey));
}

TEST(Mm5AddinModule, CustomElementZeroPutsShowOnTheToolBar)
{
    // One registration serves all the cases, while each case connects to an application of its
    // own, so a tool bar filled by one cannot affect the next.
    InstalledAddin addin("custom", "");
    struct Case {
        const char* what;
        std::vector<CComVariant> custom;
        bool onToolBar;
    } cases[] = {
        {"TRUE", {CComVariant(true)}, true},
        {"FALSE", {CComVariant(false)}, false},
        {"an empty array", {}, false},
        {"an element not set", {CComVariant()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapProgram program(c.custom);
        const auto& bar = program.application->Session()->Bar(2);
        // Fatal on a wrong size, because front() on an empty bar is undefined.
        ASSERT_EQ(bar.size(), c.onToolBar ? 1u : 0u);
        // Only a true boolean in element 0 puts the command there; an empty array and an element
        // left unset both count as a no.
        if (c.onToolBar) {
            EXPECT_EQ(bar.front()->CommandName(), L"ShowGanttDisplayCommand");
        }
        // The three commands under the add-in's id, placed where the map program shows them.
        EXPECT_EQ(program.application->Session()->Commands().size(), 3u);
        // Fatal, since the next lines use the pointer.
        ASSERT_NE(program.Command(L"RuxCommandFilter"), nullptr);
        EXPECT_EQ(program.Command(L"RuxCommandFilter")->PlacementCode(), 17);
        EXPECT_TRUE(program.Command(L"RuxCommandFilter")->PlacementFlag());
        ASSERT_NE(program.Command(L"RuxMmOptionsDlg"), nullptr);
        EXPECT_EQ(program.Command(L"RuxMmOptionsDlg")->PlacementCode(), 11);
        EXPECT_FALSE(program.Command(L"RuxMmOptionsDlg")->PlacementFlag());
        ASSERT_NE(program.Command(L"ShowGanttDisplayCommand"), nullptr);
        // The command names its picture relative to the module, as sys/RuxGantt.bmp. Only the path
        // is compared; the test folder holds no such picture.
        EXPECT_EQ(fs::path(program.Command(L"ShowGanttDisplayCommand")->ImageFile()),
                  addin.Folder() / "sys" / "RuxGantt.bmp");
    }
}

TEST(Mm5AddinModule, CaptionsComeFromTheLanguageFileBesideTheModule)
{
    // The XML reader turns &amp; into &, so the second entry matches the caption "Show
    // &RuxGanttPro 2". The String attributes are the texts the module looks up.
    const std::string english = "<?xml version=\"1.0\"?><Language>"
                                "<Entry String=\"sHideFromGantt\" Translation=\"Hide from Gantt\"/>"
                                "<Entry String=\"Show &amp;RuxGanttPro 2\" Translation=\"Show RuxGantt\"/>"
                                "<Entry String=\"RuxGantt Pro Synchronization Options\" Translation=\"Options\"/>"
                                "</Language>";
    struct Case {
        const char* name;
        std::string languageFile;
        const wchar_t* language; // the "Language" setting; empty for none
        std::wstring hide, show, options;
    } cases[] = {
        {"nolanguages", "", L"", L"sHideFromGantt", L"Show &RuxGanttPro 2", L"RuxGantt Pro Synchronization Options"},
        {"english", english, L"", L"Hide from Gantt", L"Show RuxGantt", L"Options"},
        {"missingfile", english, L"Klingon", L"sHideFromGantt", L"Show &RuxGanttPro 2",
         L"RuxGantt Pro Synchronization Options"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the add-in connects, because the translator is set up on connection. With
        // an empty setting English.xml is used if it is there; Klingon has no file, so the
        // captions fall back to the untranslated texts even though English.xml exists.
        rux::common::SettingsStore::WriteSettingString(L"Language", c.language);
        // The case name becomes part of the folder name, so each case loads a separate copy with
        // its own language files, or none.
        InstalledAddin addin(c.name, c.languageFile);
        MapProgram program({CComVariant(true)});
        EXPECT_EQ(program.Caption(L"RuxCommandFilter"), c.hide);
        EXPECT_EQ(program.Caption(L"ShowGanttDisplayCommand"), c.show);
        EXPECT_EQ(program.Caption(L"RuxMmOptionsDlg"), c.options);
    }
    // Clears the setting again, or later tests would still run with the missing language.
    rux::common::SettingsStore::WriteSettingString(L"Language", L"");
}

// Creates the key if it is not there, so it can change a registered add-in's value as well as make
// an entry for one that does not exist. A failed assertion leaves only this helper.
void SetLoadBehavior(const std::wstring& progId, DWORD behavior)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kMapAddinsKey) + L"\\" + progId).c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&behavior), sizeof behavior);
    RegCloseKey(key);
}

TEST(Mm5AddinModule, TheMapProgramLoadsWhatAsksToLoadAtStartAndNamesWhatFails)
{
    InstalledAddin addin("loading", "");
    CComPtr<MindMapApplication> application = MakeComObject<MindMapApplication>();
    // The two entries fail to load for different reasons: 0 keeps the installed add-in out without
    // an error, while 3 asks for a load that cannot succeed because no class has that ProgID.
    // Hence nothing loaded but one error.
    SetLoadBehavior(kAddinProgId, 0);
    SetLoadBehavior(L"No.Such.AddIn", 3);
    AddinLoader addins(static_cast<IDispatch*>(static_cast<IMindMapApplication5*>(application.p)));
    EXPECT_EQ(addins.LoadAll(), 0u);
    EXPECT_TRUE(application->Session()->Commands().empty());
    ASSERT_EQ(addins.Errors().size(), 1u);
    EXPECT_NE(addins.Errors().front().find(L"No.Such.AddIn"), std::wstring::npos);
    // Unregistering the module does not touch this key. Left behind, it would make MapProgram
    // report an error in every later test.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(kMapAddinsKey) + L"\\No.Such.AddIn").c_str());
}

TEST(Mm5AddinModule, CommandsAnswerTheMapProgram)
{
    InstalledAddin addin("commands", "");
    MapProgram program({CComVariant(true)});
    // Both start as the opposite of what is expected, so an output the handler leaves unwritten
    // fails the test.
    bool enabled = false, checked = true;
    // Show: enabled while a map is open, never checked.
    ASSERT_EQ(program.Command(L"ShowGanttDisplayCommand")->RaiseUpdateState(&enabled, &checked), S_OK);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    // Takes away the only map, so the count of documents drops to 0 and the same command must now
    // report disabled.
    program.application->Session()->Remove(program.application->Session()->Active());
    ASSERT_EQ(program.Command(L"ShowGanttDisplayCommand")->RaiseUpdateState(&enabled, &checked), S_OK);
    EXPECT_FALSE(enabled);
    // Options: always enabled, never checked.
    checked = true;
    // The last step left enabled false, so a true here must come from this command, with no map
    // open.
    ASSERT_EQ(program.Command(L"RuxMmOptionsDlg")->RaiseUpdateState(&enabled, &checked), S_OK);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    // After disconnection no command answers any more.
    program.addins.UnloadAll();
    // Cleared because the call before left it true. The raise still succeeds, and a value that
    // stays false shows that no handler wrote to it.
    enabled = false;
    ASSERT_EQ(program.Command(L"RuxMmOptionsDlg")->RaiseUpdateState(&enabled, &checked), S_OK);
    EXPECT_FALSE(enabled);
}

} // namespace
