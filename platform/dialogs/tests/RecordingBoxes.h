#pragma once
// Message boxes answered with OK and their texts kept, for tests of what a
// dialog tells the user.

#include "platform/win/services/DialogServices.h"

#include <string>
#include <vector>

namespace rux::dialogs::test {

class RecordingBoxes : public rux::win::IDialogProvider {
public:
    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return IDOK;
    }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }
    std::vector<std::wstring> texts;
};

} // namespace rux::dialogs::test
