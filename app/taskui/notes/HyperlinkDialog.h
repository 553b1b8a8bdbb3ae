#pragma once
// The hyperlink dialog: edits a link's target, its display name and its
// arguments. A menu button puts a scheme in front of the target, a browse
// button replaces the target by a chosen file's path. The dialog neither
// checks nor opens the link; the caller presets the three texts and reads them
// back after OK.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::notes {

class HyperlinkDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 682;
    static constexpr int kLinkId = 683;
    static constexpr int kNameId = 684;
    static constexpr int kArgumentsId = 686;
    static constexpr int kBrowseId = 687;
    static constexpr int kSchemeId = 688;
    static constexpr int kSchemeMenuId = 689;
    // The scheme menu's commands, in menu order.
    static constexpr UINT kFirstSchemeCommand = 32922;
    static constexpr UINT kLastSchemeCommand = 32930;

    HyperlinkDialog();

    std::wstring hyperlink;
    std::wstring linkName;
    std::wstring arguments;

    // Puts the scheme of the menu command in front of the target box's text.
    void ApplySchemeCommand(UINT command);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    bool OnCommand(int id, WORD code) override;

private:
    void OnSchemeMenu();
    void OnBrowse();
};

} // namespace rux::notes
