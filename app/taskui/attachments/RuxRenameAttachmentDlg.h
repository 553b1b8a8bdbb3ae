#pragma once
// The rename dialog: a new name for an attachment, without its extension (the
// caller keeps that). Every "/" becomes "\"; a name that still holds a
// backslash or a drive colon is refused with a message and the dialog stays.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::taskui {

class RuxRenameAttachmentDlg : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 3012;
    static constexpr int kNameId = 3013;

    explicit RuxRenameAttachmentDlg(std::wstring currentName);

    // The name shown at start; the accepted name after OK.
    std::wstring name;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

} // namespace rux::taskui
