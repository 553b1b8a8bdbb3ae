#pragma once
// Edits the header and footer texts of printed pages. The caller gives both
// texts, runs the dialog and takes them back after OK; Cancel leaves them as given.

#include "platform/dialogs/Dialog.h"

#include <string>

class QWidget;

namespace rux::shell {

class FooterHeaderDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5064;
    static constexpr int kHeaderId = 1140;
    static constexpr int kFooterId = 1141;

    FooterHeaderDialog();

    std::wstring header;
    std::wstring footer;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
};

// Runs the dialog over owner with both texts; true after OK, with the texts as the user left them.
bool EditHeaderFooter(QWidget* owner, std::wstring& header, std::wstring& footer);

} // namespace rux::shell
