#pragma once
// The list of document types the user picks from for New (the new-document
// dialog) and Export (the export dialog). The names are listed sorted; the
// answer is the chosen name's position in the caller's list. A double click
// on a name chooses it.

#include "platform/dialogs/Dialog.h"

#include <string>
#include <string_view>
#include <vector>

namespace rux::shell {

class DocTypeChooser : public dialogs::Dialog {
public:
    static constexpr int kNewTemplateId = 138;
    static constexpr int kExportTemplateId = 440;
    static constexpr int kListId = 1000;

    DocTypeChooser(int templateId, std::vector<std::wstring> names);

    // The chosen name's position in the list given; 0 until OK.
    int Chosen() const { return chosen_; }

    // Runs the dialog whose caption is the key ("diExportDocument" for the
    // export dialog, else the new-document dialog); the chosen position, -1
    // when the user cancelled.
    static int Choose(HWND owner, std::wstring_view captionKey, const std::vector<std::wstring>& names);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    bool OnCommand(int id, WORD code) override;

private:
    std::vector<std::wstring> names_;
    int chosen_ = 0;
};

} // namespace rux::shell
