/*
 * Builds the options dialog from a template in memory and carries two check boxes to and from
 * stored DWORD values. Opening the dialog fills the boxes through ReadSyncSwitch, and OK writes
 * them back before the dialog closes. Both directions use the same two value names and the same
 * settings key, so a renamed value must change in one place only.
 */
#include "peers/mm5addin/SyncOptionsDialog.h"

#include "common/settings/SettingsStore.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/gdi/objects/Gdi.h"

namespace rux::mm5addin {

namespace {

namespace SettingsStore = rux::common::SettingsStore;

constexpr const wchar_t* kConvertTopics = L"ConvertTopicsToTasks";
constexpr const wchar_t* kRemoveTasksInfo = L"RemoveTasksInfo";

dialogs::DialogTemplate OptionsTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = SyncOptionsDialog::kTemplateId;
    dialog.caption = L"RuxGantt Pro Synchronization Options";
    dialog.fontFace = L"MS Shell Dlg";
    dialog.fontPoints = 8;
    dialog.width = 213;
    dialog.height = 97;
    // The misspelling is the dialog's own text.
    dialog.controls = {
        StaticText(-1, L"RuxGantt Pro Syncronization Options", {7, 7, 118, 8}),
        CheckBox(SyncOptionsDialog::kConvertTopicsId, L"Convert topics into RuxGantt tasks", {13, 20, 127, 10},
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        CheckBox(SyncOptionsDialog::kRemoveTasksInfoId, L"Remove task information if topics marked as hidden from Rux",
                 {13, 36, 184, 16}, BS_AUTOCHECKBOX | WS_TABSTOP),
        Button(IDOK, L"OK", {94, 76, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"Cancel", {156, 76, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

} // namespace

bool ReadSyncSwitch(const wchar_t* valueName)
{
    // Preset to 1, so a read that finds nothing and leaves it alone counts as on. A stored 2 is on
    // as well, since only 0 means off.
    DWORD value = 1;
    SettingsStore::ReadDword(valueName, value, kMapSettingsKey);
    return value != 0;
}

SyncOptionsDialog::SyncOptionsDialog() : Dialog(OptionsTemplate()) {}

int SyncOptionsDialog::Run()
{
    // Maps each text to itself while this object lives, so it has to stand before DoModal and in
    // the same scope.
    dialogs::ScopedTranslator untranslated([](std::wstring_view key) { return std::wstring(key); });
    return DoModal(nullptr);
}

bool SyncOptionsDialog::OnInitDialog()
{
    CheckButton(kConvertTopicsId, ReadSyncSwitch(kConvertTopics) ? BST_CHECKED : BST_UNCHECKED);
    CheckButton(kRemoveTasksInfoId, ReadSyncSwitch(kRemoveTasksInfo) ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

std::optional<dialogs::ControlColors> SyncOptionsDialog::OnCtlColor(UINT, int id)
{
    dialogs::ControlColors colors;
    colors.background = kBackground;
    // Only the heading has the id -1; the check boxes keep the default text colour.
    if (id == -1)
        colors.text = GetSysColor(COLOR_HIGHLIGHT);
    return colors;
}

void SyncOptionsDialog::OnOK()
{
    for (auto [id, name] :
         {std::pair{kConvertTopicsId, kConvertTopics}, std::pair{kRemoveTasksInfoId, kRemoveTasksInfo}})
        if (Item(id))
            SettingsStore::WriteDword(name, IsButtonChecked(id) == BST_CHECKED ? 1 : 0, kMapSettingsKey);
    EndDialog(IDOK);
}

} // namespace rux::mm5addin
