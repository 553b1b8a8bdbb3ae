#pragma once
// The Notes page: the selected task's rich-text notes in the hosted rich-text
// control, with the shared name and duration boxes. It is on the sheet only
// when the document type stores task notes. With several tasks selected the
// control shows no note and nothing is written. A page that was shown
// rewrites the task's notes on OK, changed or not; a page never shown writes
// nothing, and neither does a page whose control could not be made.

#include "app/taskui/sheet/TaskSheetPage.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::taskui {

class TaskNotesPage : public TaskSheetPage {
public:
    static constexpr int kTemplateId = 113;
    static constexpr int kControlId = 1015;

    explicit TaskNotesPage(TaskPropertiesSheet& owner);

    void SetNotes(const std::wstring& notes) { notes_ = notes; }
    const std::wstring& Notes() const { return notes_; }
    // Puts the notes as the task's notes.
    void ApplyToTask(ITask* task);

    bool OnApply() override;
    bool OnKillActive() override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;

private:
    IDispatch* Control() const;

    std::wstring notes_;
};

} // namespace rux::taskui
