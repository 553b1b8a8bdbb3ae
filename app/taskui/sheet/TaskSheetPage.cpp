/*
 * Keeps the name and duration boxes of every page in step with the sheet. OnSetActive shows the
 * shared texts, and OnSharedBoxChange stores typed text in the sheet, where the next active page
 * finds it.
 */
#include "app/taskui/sheet/TaskSheetPage.h"

#include "app/taskui/sheet/TaskPropertiesSheet.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

namespace rux::taskui {

TaskSheetPage::TaskSheetPage(dialogs::DialogTemplate dialogTemplate, TaskPropertiesSheet& owner)
    : PropertyPage(std::move(dialogTemplate)), owner_(owner)
{
}

bool TaskSheetPage::OnSetActive()
{
    ShowSharedTexts();
    return PropertyPage::OnSetActive();
}

void TaskSheetPage::ShowSharedTexts()
{
    if (!HasWindow())
        return;
    // Setting a box's text raises EN_CHANGE; without this flag, merely showing a duration would
    // mark it as set by the user.
    showing_ = true;
    SetItemText(kNameId, owner_.NameText());
    SetItemText(kDurationId, owner_.DurationText());
    showing_ = false;
}

bool TaskSheetPage::OnSharedBoxChange(int id, WORD code)
{
    if (id != kNameId && id != kDurationId)
        return false;
    if (code != EN_CHANGE || showing_)
        return true;
    const std::wstring text = ItemText(id);
    // For one task an emptied duration is an edit and gets checked; for several it means that each
    // keeps its own.
    if (id == kNameId)
        owner_.SetNameText(text);
    else if (owner_.SingleTask() || !text.empty())
        owner_.SetDurationText(text);
    else
        owner_.ClearDuration();
    return true;
}

void TaskSheetPage::DisableSharedBoxes()
{
    if (bitmapped_)
        EnableItem(kNameId, false);
    if (summary_)
        EnableItem(kDurationId, false);
}

bool TaskSheetPage::DurationAccepted()
{
    if (owner_.DurationValid() || (!owner_.SingleTask() && ItemText(kDurationId).empty()))
        return true;
    MessageBoxW(nullptr, dialogs::TranslateText(L"sInvalidDuration").c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    FocusItem(kDurationId);
    return false;
}

} // namespace rux::taskui
