#pragma once
// Edits the document's name and description. The caller gives both texts,
// runs the dialog and reads them back after OK. An edit the user left as it
// was shown gives back the text exactly as given, so line ends and long texts
// that the edit shows differently are not changed by OK alone.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::shell {

class DocumentPropertiesDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 101;
    static constexpr int kNameId = 1001;
    static constexpr int kDescriptionId = 1002;

    DocumentPropertiesDialog();

    std::wstring name;
    std::wstring description;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;

private:
    // What each edit showed once loaded.
    std::wstring shownName_;
    std::wstring shownDescription_;
};

} // namespace rux::shell
