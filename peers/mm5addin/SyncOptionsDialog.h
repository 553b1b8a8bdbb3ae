#pragma once
// The synchronisation options: two per-user switches that RuxGantt's map
// adapter reads, "ConvertTopicsToTasks" and "RemoveTasksInfo" under the
// MMSettings key (a missing value counts as on). The dialog reads them when it
// opens and writes both under the user's hive only on OK. Its texts are shown
// as they stand: the add-in does not translate this dialog.

#include "platform/dialogs/Dialog.h"

namespace rux::mm5addin {

class SyncOptionsDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 201;
    static constexpr int kConvertTopicsId = 202;
    static constexpr int kRemoveTasksInfoId = 203;
    // The dialog's and its controls' background, RGB 246, 245, 237.
    static constexpr COLORREF kBackground = 0x00EDF5F6;

    SyncOptionsDialog();

    // Runs the dialog modally without a parent; the texts stay untranslated
    // whatever translator the process has set for dialogs.
    int Run();

protected:
    bool OnInitDialog() override;
    std::optional<dialogs::ControlColors> OnCtlColor(UINT message, int id) override;
    void OnOK() override;
};

// The switches as the adapter reads them: on unless the value says 0.
bool ReadSyncSwitch(const wchar_t* valueName);

} // namespace rux::mm5addin
