// The synchronisation options dialog driven without a screen: what it shows
// from the user's and the machine's keys, what OK and Cancel write, its
// colours, and its texts left untranslated.

#include "peers/mm5addin/SyncOptionsDialog.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace rux::mm5addin;
using rux::dialogs::Dialog;
using rux::dialogs::DialogOf;
using rux::dialogs::ScopedModalRunner;
using rux::dialogs::ScopedTranslator;

// Creates the key or opens an existing one, so a second switch can be written without losing the
// first.
void WriteSwitch(HKEY hive, const wchar_t* name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(hive, kMapSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// Reads the user's hive alone, without falling back to the machine's. A missing key, a missing
// value and a value of another type all give nullopt, which keeps "never written" apart from a
// stored 0.
std::optional<DWORD> UserSwitch(const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kMapSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    // size goes in as the room in value and comes back as the bytes read, so it must be set before
    // the query.
    DWORD value = 0, type = 0, size = sizeof value;
    const LONG read = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_DWORD ? std::optional<DWORD>(value) : std::nullopt;
}

class SyncOptionsDialogTest : public ::testing::Test {
protected:
    // Clears what an earlier, interrupted run may have left, since the tests depend on absent
    // keys.
    void SetUp() override { TearDown(); }
    void TearDown() override
    {
        // Deleting a key that is not there just returns an error, which is ignored, so this works
        // before and after any test.
        for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            RegDeleteTreeW(hive, kMapSettingsKey);
    }
    // Opens the dialog, notes the boxes' states, clicks the given boxes, then presses the button.
    std::pair<int, int> Run(std::initializer_list<int> clicks, int button)
    {
        // -1 is no button state, so the comparison in the test fails if the callback below never
        // ran.
        std::pair<int, int> shown{-1, -1};
        // Has to be in place before dialog.Run(), because the callback plays the user. It reads
        // the boxes before clicking, so Run returns the states at opening, not those after the
        // clicks.
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog* d = DialogOf(&window);
            shown = {d->IsButtonChecked(SyncOptionsDialog::kConvertTopicsId),
                     d->IsButtonChecked(SyncOptionsDialog::kRemoveTasksInfoId)};
            for (int id : clicks)
                d->ClickItem(id);
            // Pressed last, as it ends the dialog; its ID is then what dialog.Run() returns.
            d->ClickItem(button);
        });
        SyncOptionsDialog dialog;
        EXPECT_EQ(dialog.Run(), button);
        return shown;
    }
};

TEST_F(SyncOptionsDialogTest, WithoutKeysBothAreOnAndOkWritesThemForTheUser)
{
    EXPECT_EQ(Run({}, IDOK), std::pair(BST_CHECKED, BST_CHECKED));
    EXPECT_EQ(UserSwitch(L"ConvertTopicsToTasks"), 1u);
    EXPECT_EQ(UserSwitch(L"RemoveTasksInfo"), 1u);
    // The pair still shows both boxes on because it is taken before the click; the click then
    // turns the second one off and OK stores 0 for it.
    EXPECT_EQ(Run({SyncOptionsDialog::kRemoveTasksInfoId}, IDOK), std::pair(BST_CHECKED, BST_CHECKED));
    EXPECT_EQ(UserSwitch(L"RemoveTasksInfo"), 0u);
    EXPECT_TRUE(ReadSyncSwitch(L"ConvertTopicsToTasks"));
    EXPECT_FALSE(ReadSyncSwitch(L"RemoveTasksInfo"));
}

TEST_F(SyncOptionsDialogTest, TheMachineKeyCountsUntilTheUserHasOne)
{
    WriteSwitch(HKEY_LOCAL_MACHINE, L"RemoveTasksInfo", 0);
    // The machine's 0 shows as an unchecked box, and OK copies it into the user's key although
    // nothing was clicked.
    EXPECT_EQ(Run({}, IDOK), std::pair(BST_CHECKED, BST_UNCHECKED));
    EXPECT_EQ(UserSwitch(L"RemoveTasksInfo"), 0u);
    // The machine's values are now the opposite of the user's 1 and 0, so the unchanged boxes can
    // only come from the user's key.
    WriteSwitch(HKEY_LOCAL_MACHINE, L"ConvertTopicsToTasks", 0);
    WriteSwitch(HKEY_LOCAL_MACHINE, L"RemoveTasksInfo", 1);
    EXPECT_EQ(Run({}, IDCANCEL), std::pair(BST_CHECKED, BST_UNCHECKED));
}

TEST_F(SyncOptionsDialogTest, CancelWritesNothing)
{
    // Both boxes are switched off before Cancel, so a write would leave 0 in the user's key; the
    // checks below expect no value at all.
    EXPECT_EQ(Run({SyncOptionsDialog::kConvertTopicsId, SyncOptionsDialog::kRemoveTasksInfoId}, IDCANCEL),
              std::pair(BST_CHECKED, BST_CHECKED));
    EXPECT_EQ(UserSwitch(L"ConvertTopicsToTasks"), std::nullopt);
    EXPECT_EQ(UserSwitch(L"RemoveTasksInfo"), std::nullopt);
}

TEST_F(SyncOptionsDialogTest, ShowsItsOwnTextsOnItsBackground)
{
    // Prefixes each text it is asked to translate, so one that went through translation would no
    // longer equal the plain strings expected below.
    ScopedTranslator translator([](std::wstring_view key) { return L"translated " + std::wstring(key); });
    const QColor background(246, 245, 237);
    ScopedModalRunner runner([&](QWidget& window) {
        Dialog* d = DialogOf(&window);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("RuxGantt Pro Synchronization Options"));
        EXPECT_EQ(window.palette().color(QPalette::Window), background);
        QWidget* convert = d->Item(SyncOptionsDialog::kConvertTopicsId);
        ASSERT_NE(convert, nullptr);
        EXPECT_EQ(d->ItemText(SyncOptionsDialog::kConvertTopicsId), L"Convert topics into RuxGantt tasks");
        EXPECT_EQ(convert->palette().color(QPalette::Window), background);
        bool headingFound = false;
        // The heading is looked up by its text. Widgets without a text property give an empty
        // string and are passed over.
        for (QWidget* label : window.findChildren<QWidget*>())
            if (label->property("text").toString() == QStringLiteral("RuxGantt Pro Syncronization Options")) {
                headingFound = true;
                EXPECT_EQ(label->palette().color(QPalette::Window), background);
                EXPECT_NE(label->palette().color(QPalette::WindowText), convert->palette().color(QPalette::WindowText));
            }
        // Without this the test would pass with no heading found, as the colour checks in the loop
        // would simply not run.
        EXPECT_TRUE(headingFound);
        d->ClickItem(IDCANCEL);
    });
    SyncOptionsDialog dialog;
    dialog.Run();
}

} // namespace
