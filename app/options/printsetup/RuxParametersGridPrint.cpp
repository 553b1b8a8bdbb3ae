/*
 * Shows the six sheet print flags as check boxes and keeps their state in flags_. Box ids,
 * captions and flags are tied together by index alone, so the three orders must change together.
 * Initialisation loads the flags from the chart control, a command from a box reads them back, and
 * applying is passed on to the sheet. The chart control therefore has to be set before the dialog
 * is initialised.
 */
#include "app/options/printsetup/RuxParametersGridPrint.h"

#include "app/options/printsetup/RuxPrintParamsSheet.h"
#include "platform/dialogs/DialogStyles.h"

#include <algorithm>

namespace rux::options {

namespace {

using G = RuxParametersGridPrint;

dialogs::DialogTemplate GridPrintTemplate()
{
    using namespace dialogs;
    DialogTemplate page;
    page.id = G::kTemplateId;
    page.caption = L"diGridPrint";
    page.width = 290;
    page.height = 205;
    page.child = true;
    const wchar_t* keys[] = {L"digpColHeaders", L"digpRowHeaders", L"digpBorder",
                             L"digpColor",      L"digpGrid",       L"digpShadows"};
    // The boxes stand 14 units apart starting at 12, so the last one, index 5, is at 12 + 14 * 5 =
    // 82.
    for (size_t index = 0; index < G::kBoxIds.size(); ++index)
        page.controls.push_back(
            CheckBox(G::kBoxIds[index], keys[index], {14, 12 + 14 * int(index), 200, 10}, BS_AUTOCHECKBOX));
    return page;
}

} // namespace

RuxParametersGridPrint::RuxParametersGridPrint() : PropertyPage(GridPrintTemplate()) {}

bool RuxParametersGridPrint::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    if (!chart_ || !ReadSheetPrintFlags(*chart_, flags_))
        return true;
    for (size_t index = 0; index < kBoxIds.size(); ++index)
        CheckButton(kBoxIds[index], flags_[index] ? BST_CHECKED : BST_UNCHECKED);
    TranslateDialog();
    return true;
}

bool RuxParametersGridPrint::OnCommand(int id, WORD code)
{
    if (std::find(kBoxIds.begin(), kBoxIds.end(), id) == kBoxIds.end())
        return PropertyPage::OnCommand(id, code);
    // All six boxes are read again whichever one sent the command, so flags_ matches what is
    // shown.
    for (size_t index = 0; index < kBoxIds.size(); ++index)
        flags_[index] = IsButtonChecked(kBoxIds[index]) == BST_CHECKED;
    return true;
}

bool RuxParametersGridPrint::OnApply()
{
    if (sheet_)
        sheet_->Apply();
    return true;
}

} // namespace rux::options
