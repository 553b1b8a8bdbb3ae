#pragma once
// The dialogs as the user sees them: QMessageBox and QFileDialog, modal to the
// owner window's top-level widget.

#include "platform/win/services/DialogServices.h"

namespace rux::win {

class QtDialogProvider : public IDialogProvider {
public:
    int ShowMessageBox(const MessageBoxRequest& request) override;
    FileDialogAnswer ShowFileDialog(const FileDialogRequest& request) override;
};

} // namespace rux::win
