/*
 * Edits a spreadsheet's print settings in a modal dialog, reading and writing them as properties
 * by dispatch id. OnInitDialog copies margins, orientation and the shared zoom choice into the
 * controls. Nothing is written back until OnOK, which passes the zoom index to the preview's
 * callback, puts the margins and orientation, and then stores the shared choice. MarginText and
 * MarginTwips convert between stored twips and shown inches. The header and footer take their own
 * path through EditHeaderFooter, so a later Cancel does not undo them.
 */
#include "app/options/sheetpreview/PageSetupDialog.h"

#include "app/options/printsetup/OwnArt.h"
#include "app/options/sheetpreview/PreviewPaging.h"
#include "platform/controls/CommonControls.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <QPixmap>

#include <cmath>
#include <cwchar>
#include <string_view>

namespace rux::options {

namespace {

using D = PageSetupDialog;

constexpr DISPID kFooter = 82;
constexpr DISPID kHeader = 84;
constexpr DISPID kMarginBottom = 86;
constexpr DISPID kMarginLeft = 87;
constexpr DISPID kMarginRight = 88;
constexpr DISPID kMarginTop = 89;
constexpr DISPID kOrientation = 214;
// The one orientation value treated as landscape; whatever else the sheet holds is shown as
// portrait.
constexpr LONG kLandscape = 2;
constexpr double kTwipsPerInch = 1440.0;
constexpr int kPortraitPictureId = 1201;
constexpr int kLandscapePictureId = 1202;

dialogs::DialogTemplate PageSetupTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = D::kTemplateId;
    dialog.caption = L"diSetup";
    dialog.width = 230;
    dialog.height = 170;
    dialog.controls = {
        Control(ControlKind::GroupBox, -1, {7, 5, 100, 60}, 0, L"disPageOrientation"),
        Control(ControlKind::Picture, kPortraitPictureId, {14, 18, 12, 14}, SS_BITMAP),
        RadioButton(D::kPortraitId, L"disPortrait", {30, 20, 70, 10}, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Control(ControlKind::Picture, kLandscapePictureId, {13, 42, 14, 12}, SS_BITMAP),
        RadioButton(D::kLandscapeId, L"disLandscape", {30, 43, 70, 10}, BS_RADIOBUTTON),
        Control(ControlKind::GroupBox, -1, {114, 5, 109, 60}, 0, L"disPageMargins"),
        StaticText(-1, L"disLeft", {120, 18, 40, 8}),
        EditBox(D::kLeftId, {162, 16, 54, 12}, ES_AUTOHSCROLL),
        StaticText(-1, L"disTop", {120, 30, 40, 8}),
        EditBox(D::kTopId, {162, 28, 54, 12}, ES_AUTOHSCROLL),
        StaticText(-1, L"disRight", {120, 42, 40, 8}),
        EditBox(D::kRightId, {162, 40, 54, 12}, ES_AUTOHSCROLL),
        StaticText(-1, L"disBottom", {120, 54, 40, 8}),
        EditBox(D::kBottomId, {162, 52, 54, 12}, ES_AUTOHSCROLL),
        Control(ControlKind::GroupBox, -1, {7, 70, 216, 28}, 0, L"disHeaderDisp"),
        Button(D::kHeaderSetupId, L"disHeaderSetup", {14, 80, 100, 13}),
        Control(ControlKind::GroupBox, -1, {7, 103, 216, 40}, 0, L"disPreviewZoom"),
        StaticText(-1, L"disZoom", {14, 117, 40, 8}),
        ComboBox(D::kZoomListId, {56, 115, 100, 120}, CBS_DROPDOWNLIST),
        Button(IDOK, L"diOK", {118, 150, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"diCancel", {173, 150, 50, 14}),
    };
    return dialog;
}

CComVariant Long(LONG value)
{
    return CComVariant(value);
}

} // namespace

// Divides by 1440, so 1080 twips are shown as 0.75 inches.
std::wstring MarginText(LONG twips)
{
    return ShownNumber(twips / kTwipsPerInch, 4);
}

// The reverse of MarginText: 0.75 gives 1080 twips. A negative number keeps its sign.
LONG MarginTwips(const std::wstring& text)
{
    // The number may carry a unit word ("0,5 in"); a text that is no number gives no margin, as an empty edit does.
    const auto typed = ReadTypedNumberAndLetter(std::wstring_view(text).substr(0, 10));
    const double inches = typed ? typed->number : 0.0;
    const double twips = inches * kTwipsPerInch;
    // Converting a double outside LONG's range is undefined in C++, so infinities, NaN and sizes
    // beyond about 1,491,308 inches become 0 before the cast.
    if (!std::isfinite(twips) || std::fabs(twips) > 2147483647.0)
        return 0;
    // The cast drops the fraction: 0.3333 inches is 479.952 twips and is stored as 479.
    return static_cast<LONG>(twips);
}

PageSetupDialog::PageSetupDialog(IDispatch* spreadsheet, std::function<void(int)> setZoom, HeaderFooterEditor editor)
    : Dialog(PageSetupTemplate()), sheet_(spreadsheet), setZoom_(std::move(setZoom)),
      editHeaderFooter_(std::move(editor))
{
}

bool PageSetupDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemPicture(kPortraitPictureId, OwnPicture(142));
    SetItemPicture(kLandscapePictureId, OwnPicture(141));
    SetItemText(kBottomId, MarginText(sheet_.GetLong(kMarginBottom)));
    SetItemText(kTopId, MarginText(sheet_.GetLong(kMarginTop)));
    SetItemText(kLeftId, MarginText(sheet_.GetLong(kMarginLeft)));
    SetItemText(kRightId, MarginText(sheet_.GetLong(kMarginRight)));
    const bool landscape = sheet_.GetLong(kOrientation) == kLandscape;
    CheckButton(kLandscapeId, landscape ? BST_CHECKED : BST_UNCHECKED);
    CheckButton(kPortraitId, landscape ? BST_UNCHECKED : BST_CHECKED);
    // Texts are added in choice order, so a list index is itself the zoom choice. OnOK and
    // ZoomOfChoice rely on this, so the list must not be sorted.
    for (int choice = 0; choice < kZoomChoices; ++choice)
        dialogs::AddString(Item(kZoomListId), ZoomChoiceText(choice));
    dialogs::SetCurrentIndex(Item(kZoomListId), SharedZoomChoice());
    TranslateDialog();
    return true;
}

bool PageSetupDialog::OnCommand(int id, WORD code)
{
    if ((id == kPortraitId || id == kLandscapeId) && code == BN_CLICKED) {
        // The radio buttons are plain BS_RADIOBUTTON, which do not check themselves, so a click
        // has to set one and clear the other here.
        CheckButton(id, BST_CHECKED);
        CheckButton(id == kPortraitId ? kLandscapeId : kPortraitId, BST_UNCHECKED);
        return true;
    }
    if (id == kHeaderSetupId && code == BN_CLICKED) {
        EditHeaderFooter();
        return true;
    }
    return Dialog::OnCommand(id, code);
}

// The editor works on local copies, and both texts are put only when it returns true. Without an
// editor, the constructor's default, the button does nothing.
void PageSetupDialog::EditHeaderFooter()
{
    if (!editHeaderFooter_)
        return;
    std::wstring header = sheet_.GetText(kHeader);
    std::wstring footer = sheet_.GetText(kFooter);
    if (!editHeaderFooter_(header, footer))
        return;
    sheet_.Put(kHeader, CComVariant(header.c_str()));
    sheet_.Put(kFooter, CComVariant(footer.c_str()));
}

void PageSetupDialog::OnOK()
{
    const int choice = dialogs::CurrentIndex(Item(kZoomListId));
    // The callback may be empty, and calling an empty std::function throws.
    if (setZoom_)
        setZoom_(choice);
    sheet_.Put(kMarginLeft, Long(MarginTwips(ItemText(kLeftId))));
    sheet_.Put(kMarginTop, Long(MarginTwips(ItemText(kTopId))));
    sheet_.Put(kMarginRight, Long(MarginTwips(ItemText(kRightId))));
    sheet_.Put(kMarginBottom, Long(MarginTwips(ItemText(kBottomId))));
    // Portrait is written as 1, so a sheet that held neither 1 nor 2 leaves OK with 1 unless
    // landscape is checked.
    sheet_.Put(kOrientation, Long(IsButtonChecked(kLandscapeId) == BST_CHECKED ? kLandscape : 1));
    SetSharedZoomChoice(choice);
    EndDialog(IDOK);
}

} // namespace rux::options
