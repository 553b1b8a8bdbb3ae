#pragma once
// A one-line prompt for the name of a new template folder. The caller runs the
// dialog and reads the name after OK; an empty name means no folder.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::templates {

class RuxPathNameDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5075;
    static constexpr int kNameId = 1146;

    RuxPathNameDialog();

    std::wstring name;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    void OnShowWindow(bool shown) override;
};

} // namespace rux::templates
