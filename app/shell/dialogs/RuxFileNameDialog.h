#pragma once
// A one-field prompt for a file name. The caller sets the name, runs the
// dialog and reads the name back after OK; an empty name is refused with a
// message and the dialog stays open.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::shell {

class RuxFileNameDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5074;
    static constexpr int kFileNameId = 1015;

    RuxFileNameDialog();

    std::wstring fileName;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    void OnShowWindow(bool shown) override;
};

} // namespace rux::shell
