#pragma once
// The add dialog: the path of the file to attach, typed or chosen with Browse.
// OK is taken only for a path where a file or folder exists; otherwise the user
// is told and the dialog stays.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::taskui {

class RuxAddAttachmentDlg : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 3003;
    static constexpr int kPathId = 3005;
    static constexpr int kBrowseId = 3014;

    RuxAddAttachmentDlg();

    // The source file's path; empty at start, the accepted path after OK.
    std::wstring path;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    void OnOK() override;

private:
    void OnBrowse();
};

} // namespace rux::taskui
