/*
 * Keeps one ChartPrintValues in step with the controls and the layout sketch. Initialisation reads
 * the values from the chart and fills the controls; from then on commands and date notifications
 * update the values at once, and the sketch where it shows the choice. The page counts are the
 * exception: typing them moves only the sketch, and they enter the values in OnApply. The zoom
 * mode and the fit mode exclude each other and decide which boxes are enabled and which counts the
 * sketch gets.
 */
#include "app/options/printsetup/RuxParametersPrintPage.h"

#include "app/options/printsetup/OwnArt.h"
#include "app/options/printsetup/WholeNumberBox.h"
#include "platform/controls/CommonControls.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogLayout.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/ListControls.h"

#include <QPixmap>
#include <QRect>

#include <climits>
#include <optional>
#include <utility>

namespace rux::options {

namespace {

using P = RuxParametersPrintPage;

// These two are picture numbers for OwnPicture; the next two are the ids of the controls that show
// them.
constexpr int kLandscapePicture = 141;
constexpr int kPortraitPicture = 142;
constexpr int kLandscapePictureId = 1201;
constexpr int kPortraitPictureId = 1202;
// Where the sketch stands on the page: pixels 210, 15 to 420, 310 of a dialog
// font of 6 by 13 pixels, scaled to the dialog font in use and widened as the
// page's controls were for their captions, so that the sketch keeps its place
// beside the controls.
QRect SketchRect(dialogs::DialogBaseUnits units, double stretch)
{
    // With a base unit of 7 pixels, 210 becomes 210 * 7 / 6 = 245.
    const auto x = [&](int pixels) { return pixels * units.x / 6; };
    const auto y = [&](int pixels) { return pixels * units.y / 13; };
    // The corner points of a QRect are inclusive, hence the - 1: at 6 by 13 the sketch covers 210
    // to 419 and 15 to 309, which is 210 by 295 pixels before stretching.
    return dialogs::StretchRect(QRect(QPoint(x(210), y(15)), QPoint(x(420) - 1, y(310) - 1)), stretch);
}

dialogs::DialogTemplate PrintPageTemplate()
{
    using namespace dialogs;
    DialogTemplate page;
    page.id = P::kTemplateId;
    page.caption = L"diTasksPrint";
    page.width = 290;
    page.height = 205;
    page.child = true;
    // The radio buttons are BS_RADIOBUTTON, not the automatic kind, so a click does not move the
    // check mark by itself; the Choose methods set one button and clear the other. The adjust and
    // fit buttons each start a group of their own, because other controls stand between them.
    page.controls = {
        Control(ControlKind::GroupBox, -1, {7, 5, 128, 96}, 0, L"ditpPrintParameters"),
        RadioButton(P::kAdjustId, L"ditpAdjustto", {14, 18, 50, 10}, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        ComboBox(P::kZoomListId, {66, 16, 60, 80}, CBS_DROPDOWNLIST),
        RadioButton(P::kFitId, L"ditpFit", {14, 34, 110, 10}, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        EditBox(P::kSheetsAcrossId, {22, 47, 26, 12}, ES_AUTOHSCROLL),
        StaticText(-1, L"ditpSheetsAcross", {52, 49, 78, 8}),
        EditBox(P::kSheetsDownId, {22, 62, 26, 12}, ES_AUTOHSCROLL),
        StaticText(-1, L"ditpSheetDown", {52, 64, 78, 8}),
        CheckBox(P::kMarginsId, L"ditpPrintMargin", {14, 77, 116, 10}, BS_AUTOCHECKBOX),
        CheckBox(P::kHeaderOnEveryPageId, L"ditpAlwaysPrintHeader", {14, 88, 116, 10}, BS_AUTOCHECKBOX),
        Control(ControlKind::GroupBox, -1, {7, 104, 128, 38}, 0, L"ditpDateParameters"),
        StaticText(-1, L"ditpStartDate", {14, 114, 55, 8}),
        StaticText(-1, L"ditpEndDate", {73, 114, 55, 8}),
        Control(ControlKind::DateTime, P::kStartDateId, {14, 124, 55, 13}, DTS_SHORTDATEFORMAT | WS_TABSTOP),
        Control(ControlKind::DateTime, P::kEndDateId, {73, 124, 55, 13}, DTS_SHORTDATEFORMAT | WS_TABSTOP),
        Control(ControlKind::GroupBox, -1, {7, 145, 128, 28}, 0, L"disPageOrientation"),
        Control(ControlKind::Picture, kPortraitPictureId, {13, 155, 12, 14}, SS_BITMAP),
        RadioButton(P::kPortraitId, L"disPortrait", {28, 157, 40, 10}, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Control(ControlKind::Picture, kLandscapePictureId, {70, 156, 14, 12}, SS_BITMAP),
        RadioButton(P::kLandscapeId, L"disLandscape", {86, 157, 46, 10}, BS_RADIOBUTTON),
        Control(ControlKind::GroupBox, -1, {7, 176, 128, 26}, 0, L"disHeaderDisp"),
        Button(P::kHeaderSetupId, L"disHeaderSetup", {14, 186, 90, 13}),
    };
    return page;
}

} // namespace

RuxParametersPrintPage::RuxParametersPrintPage() : PropertyPage(PrintPageTemplate()) {}

bool RuxParametersPrintPage::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    // The sketch has to exist before LoadValues, which hands it the margins, pages and
    // orientation.
    sketch_.Create(Window(), SketchRect(BaseUnits(), HorizontalStretch()), kSketchId);
    SetItemPicture(kPortraitPictureId, OwnPicture(kPortraitPicture));
    SetItemPicture(kLandscapePictureId, OwnPicture(kLandscapePicture));
    // The position in the list is the zoom step less 1, so the entries must stay in this order
    // without gaps: 300% is position 2 and step 3.
    for (const wchar_t* zoom : {L"100%", L"200%", L"300%", L"400%", L"500%", L"600%"})
        dialogs::AddString(Item(kZoomListId), zoom);
    startPicker_.Attach(ItemAs<dialogs::DateTimeControl>(kStartDateId));
    endPicker_.Attach(ItemAs<dialogs::DateTimeControl>(kEndDateId));
    // DatesChanged reads both pickers. A notification sent while only the start picker is loaded
    // would otherwise store whatever the end picker held as the end date.
    loading_ = true;
    LoadValues();
    loading_ = false;
    TranslateDialog();
    return true;
}

void RuxParametersPrintPage::LoadValues()
{
    // Without a chart control the page shows the values it already has, at first the defaults of
    // the struct.
    if (chart_)
        values_ = ReadChartPrintValues(*chart_);
    dialogs::SetCurrentIndex(Item(kZoomListId), values_.zoom - 1);
    startPicker_.LoadDate({values_.start, datetimefield::DateStatus::Valid});
    endPicker_.LoadDate({values_.end, datetimefield::DateStatus::Valid});
    CheckButton(kMarginsId, values_.margins != VARIANT_FALSE ? BST_CHECKED : BST_UNCHECKED);
    sketch_.SetShowMargins(values_.margins != VARIANT_FALSE);
    CheckButton(kHeaderOnEveryPageId, values_.headerOnEveryPage != VARIANT_FALSE ? BST_CHECKED : BST_UNCHECKED);
    // A change notification caused by filling the boxes only updates the sketch; the counts in
    // values_ are not touched by it.
    SetItemText(kSheetsAcrossId, std::to_wstring(values_.pagesAcross));
    SetItemText(kSheetsDownId, std::to_wstring(values_.pagesDown));
    // This comes after the boxes are filled, because the fit mode takes the sketch's counts from
    // their text. A mode other than VARIANT_TRUE is treated as fit.
    if (values_.adjustMode == VARIANT_TRUE)
        ChooseAdjustMode();
    else
        ChooseFitMode();
    ChooseOrientation(values_.landscape == VARIANT_TRUE);
}

bool RuxParametersPrintPage::OnCommand(int id, WORD code)
{
    switch (id) {
    case kZoomListId:
        if (code == CBN_SELCHANGE) {
            values_.zoom = SHORT(dialogs::CurrentIndex(Item(kZoomListId)) + 1);
            // A zoom step stands for as many pages each way: step 3 shows 3 by 3 pages.
            sketch_.SetPages(values_.zoom, values_.zoom);
        }
        return true;
    case kAdjustId: ChooseAdjustMode(); return true;
    case kFitId: ChooseFitMode(); return true;
    case kSheetsAcrossId:
    case kSheetsDownId:
        if (code == EN_CHANGE)
            ShowPagesInSketch();
        return true;
    case kMarginsId:
        values_.margins = IsButtonChecked(kMarginsId) == BST_CHECKED ? VARIANT_TRUE : VARIANT_FALSE;
        sketch_.SetShowMargins(values_.margins != VARIANT_FALSE);
        return true;
    case kHeaderOnEveryPageId:
        values_.headerOnEveryPage = IsButtonChecked(kHeaderOnEveryPageId) == BST_CHECKED ? VARIANT_TRUE : VARIANT_FALSE;
        return true;
    case kLandscapeId: ChooseOrientation(true); return true;
    case kPortraitId: ChooseOrientation(false); return true;
    case kHeaderSetupId:
        if (editHeaderFooter_) {
            // The editor works on copies, so the stored texts change only when it returns true.
            // Without an editor the button does nothing.
            std::wstring header = values_.header;
            std::wstring footer = values_.footer;
            if (editHeaderFooter_(header, footer)) {
                values_.header = header;
                values_.footer = footer;
            }
        }
        return true;
    default: return PropertyPage::OnCommand(id, code);
    }
}

LRESULT RuxParametersPrintPage::OnNotify(int id, NMHDR& header)
{
    if ((id == kStartDateId || id == kEndDateId) && header.code == DTN_DATETIMECHANGE)
        DatesChanged();
    // The base class gets the notification in either case, also after the dates have been taken.
    return PropertyPage::OnNotify(id, header);
}

// Runs both for a click and while loading. The disabled count boxes keep their text, so a return
// to the fit mode shows the same counts in the sketch.
void RuxParametersPrintPage::ChooseAdjustMode()
{
    CheckButton(kAdjustId, BST_CHECKED);
    CheckButton(kFitId, BST_UNCHECKED);
    values_.adjustMode = VARIANT_TRUE;
    EnableItem(kZoomListId, true);
    EnableItem(kSheetsAcrossId, false);
    EnableItem(kSheetsDownId, false);
    ShowPagesInSketch();
}

void RuxParametersPrintPage::ChooseFitMode()
{
    CheckButton(kFitId, BST_CHECKED);
    CheckButton(kAdjustId, BST_UNCHECKED);
    // The mode must be set before ShowPagesInSketch, which chooses between the zoom step and the
    // typed counts by it. The zoom step itself is kept for a return to the other mode.
    values_.adjustMode = VARIANT_FALSE;
    EnableItem(kZoomListId, false);
    EnableItem(kSheetsAcrossId, true);
    EnableItem(kSheetsDownId, true);
    ShowPagesInSketch();
}

// In the fit mode the sketch follows the counts as they are typed; a box that holds no count yet shows the
// count the page has.
void RuxParametersPrintPage::ShowPagesInSketch()
{
    if (values_.adjustMode == VARIANT_TRUE)
        sketch_.SetPages(values_.zoom, values_.zoom);
    else
        sketch_.SetPages(TypedPages(kSheetsAcrossId).value_or(values_.pagesAcross),
                         TypedPages(kSheetsDownId).value_or(values_.pagesDown));
}

// Serves the sketch only and shows no message. The upper bound keeps the cast from changing the
// number: 32767 is returned, while 32768, 0, a negative number or a text that is no whole number
// gives nullopt.
std::optional<SHORT> RuxParametersPrintPage::TypedPages(int id) const
{
    const std::optional<LONG> pages = WholeNumberIn(*this, id);
    if (!pages || *pages <= 0 || *pages > SHRT_MAX)
        return std::nullopt;
    return SHORT(*pages);
}

// Sets the buttons, the sketch and the stored value together, so that the three agree after
// loading as well as after a click.
void RuxParametersPrintPage::ChooseOrientation(bool landscape)
{
    CheckButton(landscape ? kLandscapeId : kPortraitId, BST_CHECKED);
    CheckButton(landscape ? kPortraitId : kLandscapeId, BST_UNCHECKED);
    sketch_.SetLandscape(landscape);
    values_.landscape = landscape ? VARIANT_TRUE : VARIANT_FALSE;
}

// The counts are taken from the boxes at OK only, so a count typed on the way to a text that is refused is
// never kept. The boxes count in the fit mode alone: greyed out by the zoom they are neither read nor
// checked. An empty box or a count of 0 keeps the count the page had; a text that is no whole number, a
// count below 0 or more pages than a count holds is refused with a message naming the box.
bool RuxParametersPrintPage::OnApply()
{
    if (values_.adjustMode == VARIANT_TRUE)
        return PropertyPage::OnApply();
    // Both boxes are checked on copies first. With 4 in the across box and a refused text in the
    // down box, neither stored count changes.
    SHORT counts[2] = {values_.pagesAcross, values_.pagesDown};
    const std::pair<int, const wchar_t*> boxes[2] = {{kSheetsAcrossId, L"ditpSheetsAcross"},
                                                     {kSheetsDownId, L"ditpSheetDown"}};
    for (int box = 0; box < 2; ++box) {
        const auto [id, labelKey] = boxes[box];
        if (IsBlankBox(*this, id))
            continue;
        const std::optional<LONG> pages = WholeNumberIn(*this, id);
        if (!pages || *pages < 0 || *pages > SHRT_MAX) {
            RefuseWholeNumber(*this, id, labelKey, L"sPrintPagesNotWhole");
            // Leaving here skips the base class's OnApply, and the second box is not looked at
            // when the first is refused.
            return false;
        }
        // With 2 by 3 pages stored, 0 across and 5 down give 2 by 5.
        if (*pages > 0)
            counts[box] = SHORT(*pages);
    }
    values_.pagesAcross = counts[0];
    values_.pagesDown = counts[1];
    return PropertyPage::OnApply();
}

void RuxParametersPrintPage::DatesChanged()
{
    // Loading the pickers is no change of the user's.
    if (loading_)
        return;
    // Both pickers are read whichever one changed, and one without a valid date leaves its stored
    // date as it was. A start after the end is kept here; ApplyPrintParameters then does not write
    // the range.
    const datetimefield::DateWithStatus start = startPicker_.SaveDate();
    const datetimefield::DateWithStatus end = endPicker_.SaveDate();
    if (start.status == datetimefield::DateStatus::Valid)
        values_.start = start.value;
    if (end.status == datetimefield::DateStatus::Valid)
        values_.end = end.value;
}

} // namespace rux::options
