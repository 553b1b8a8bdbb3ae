/*
 * Lays out the options page and keeps its public fields in step with its controls. InitControls
 * copies the fields into the controls, and OnCommand copies each user change back and tells the
 * host's pane through MarkModified. The owner must therefore set the fields and formatTexts before
 * calling InitControls.
 */
#include "addins/taskscope/commands/OptionsPage.h"

#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/ListControls.h"

namespace rux::taskscope {

namespace {

dialogs::DialogTemplate OptionsPageTemplate()
{
    using namespace dialogs;
    DialogTemplate page;
    page.id = OptionsPage::kTemplateId;
    page.width = 284;
    page.height = 182;
    page.child = true;
    page.controls = {
        StaticText(-1, L"diPercentPriorityDisplayOptions", {7, 7, 121, 8}),
        CheckBox(OptionsPage::kPriorityAsImageId, L"diShowPriorityAsImage", {13, 21, 119, 10},
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        CheckBox(OptionsPage::kPercentAsImageId, L"diShowPercentAsImage", {13, 37, 119, 10},
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        StaticText(-1, L"diDurationOutputFormat", {147, 7, 114, 8}),
        ComboBox(OptionsPage::kDurationFormatId, {147, 21, 100, 30}, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        Control(ControlKind::Static, -1, {141, 8, 1, 102}, SS_SUNKEN), // the vertical separator
    };
    return page;
}

} // namespace

OptionsPage::OptionsPage() : Dialog(OptionsPageTemplate()) {}

OptionsPage::~OptionsPage()
{
    // The window goes while the page is still a complete object, before its members and base are
    // destroyed.
    DestroyWindow();
}

bool OptionsPage::OnInitDialog()
{
    Dialog::OnInitDialog();
    // By the dialog convention, false means that the system should not set a default focus.
    return false;
}

void OptionsPage::InitControls()
{
    CheckButton(kPercentAsImageId, showPercentAsImage ? BST_CHECKED : BST_UNCHECKED);
    CheckButton(kPriorityAsImageId, showPriorityAsImage ? BST_CHECKED : BST_UNCHECKED);
    QWidget* formats = Item(kDurationFormatId);
    // The list is emptied first, since InitControls can run again on the same controls and would
    // otherwise double the entries.
    dialogs::ResetContent(formats);
    for (const std::wstring& text : formatTexts)
        dialogs::AddString(formats, text);
    // The format value is used directly as the list index, so formatTexts must stay in the order
    // of those values.
    dialogs::SetCurrentIndex(formats, static_cast<int>(durationFormat));
}

bool OptionsPage::OnCommand(int id, WORD code)
{
    if (id == kPriorityAsImageId && code == BN_CLICKED) {
        // An automatic check box has already switched when the click arrives, so this reads the
        // new state.
        showPriorityAsImage = IsButtonChecked(id) == BST_CHECKED;
        MarkModified();
        return true;
    }
    if (id == kPercentAsImageId && code == BN_CLICKED) {
        showPercentAsImage = IsButtonChecked(id) == BST_CHECKED;
        MarkModified();
        return true;
    }
    if (id == kDurationFormatId && code == CBN_SELCHANGE) {
        MarkModified();
        durationFormat = dialogs::CurrentIndex(Item(id));
        return true;
    }
    return Dialog::OnCommand(id, code);
}

void OptionsPage::MarkModified()
{
    if (pane)
        pane->StateModified();
}

} // namespace rux::taskscope
