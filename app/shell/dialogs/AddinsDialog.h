#pragma once
// The add-ins dialog: every listed add-in with a check mark while it is
// connected and its description under the list. OK marks the add-ins whose
// check mark the user changed, for the caller to switch on or off.

#include "platform/dialogs/Dialog.h"

#include <string>
#include <vector>

namespace rux::shell {

class AddinsDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5097;
    static constexpr int kListId = 1165;
    static constexpr int kDescriptionId = 1166;

    struct Entry {
        std::wstring friendlyName;
        std::wstring description;
        bool connected = false;
        bool toggle = false; // set by OK when the check mark differs from connected
    };

    explicit AddinsDialog(std::vector<Entry> entries);

    const std::vector<Entry>& Entries() const { return entries_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    void OnOK() override;

private:
    std::vector<Entry> entries_;
};

} // namespace rux::shell
