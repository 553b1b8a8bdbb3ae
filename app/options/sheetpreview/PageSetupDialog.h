#pragma once
// The page setup of the sheet preview: the spreadsheet's margins (shown in
// inches, stored in twips), its orientation, its header and footer, and the
// preview's zoom choice. OK writes them; Cancel changes nothing (the header
// and footer are written when their own dialog closes with OK).

#include "app/options/printsetup/HeaderFooterEditor.h"
#include "app/options/sheetpreview/DispatchCalls.h"

#include "platform/dialogs/Dialog.h"

#include <functional>

namespace rux::options {

class PageSetupDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 340;
    static constexpr int kPortraitId = 1010;
    static constexpr int kLandscapeId = 1011;
    static constexpr int kLeftId = 1014;
    static constexpr int kRightId = 1015;
    static constexpr int kTopId = 1016;
    static constexpr int kBottomId = 1017;
    static constexpr int kZoomListId = 1018;
    static constexpr int kHeaderSetupId = 655;

    // The spreadsheet whose print settings the dialog edits; setZoom is the preview's, given the chosen index.
    PageSetupDialog(IDispatch* spreadsheet, std::function<void(int)> setZoom, HeaderFooterEditor editor = {});

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    void OnOK() override;

private:
    void EditHeaderFooter();

    DispatchCalls sheet_;
    std::function<void(int)> setZoom_;
    HeaderFooterEditor editHeaderFooter_;
};

// Margins are shown and read with the user's decimal mark, as the program's
// other views show numbers.
// A margin in twips as the dialog shows it: inches with four significant digits.
std::wstring MarginText(LONG twips);
// What the dialog stores for a margin box's text: its first ten characters
// read whole as a number of inches, a unit word after it allowed, in twips,
// truncated; 0 for text that is no number.
LONG MarginTwips(const std::wstring& text);

} // namespace rux::options
