#pragma once
// The task properties sheet: General, Predecessors, Resources and Notes pages over
// the selected task, or over every selected task at once, without Apply.
// Nothing is written until OK; then each page writes what the user changed
// to every selected task. The caller wraps the sheet in one undo transaction.
//
// With two or more tasks selected the sheet is in multi-task mode: a field
// that differs between the tasks is shown blank, and a field the user did not
// change is never written. The name and duration boxes of all pages edit one
// shared name and one shared duration text.

#include "app/taskui/sheet/TaskGeneralPage.h"
#include "app/taskui/sheet/TaskNotesPage.h"
#include "app/taskui/sheet/TaskPredecessorsPage.h"
#include "app/taskui/sheet/TaskResourcesPage.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/PropertySheet.h"

#include <functional>
#include <string>

class QWidget;

namespace rux::taskui {

// The finish shown for a task of that start and working duration on that calendar.
using EndDateRule = std::function<HRESULT(DATE start, double days, ICalendar* calendar, DATE* end)>;

class TaskPropertiesSheet {
public:
    explicit TaskPropertiesSheet(EndDateRule endDate);
    ~TaskPropertiesSheet();
    TaskPropertiesSheet(const TaskPropertiesSheet&) = delete;
    TaskPropertiesSheet& operator=(const TaskPropertiesSheet&) = delete;

    // Whether the document type stores task notes: the Notes page is added only then. Before SetDocument.
    void SetNotesSupported(bool supported) { notesSupported_ = supported; }
    // Binds the sheet to the chart control's selection; a failure adds no pages.
    HRESULT SetDocument(IGanttChartControl* chart);
    // Fills the pages from the selected tasks; a failing read stops silently.
    void LoadTasks();
    // -1 without a selection; otherwise IDOK (after the edits are written) or IDCANCEL.
    int DoModalAndApply(QWidget* parent = nullptr);
    // Writes the edits to every selected task.
    void ApplyToTasks();

    // The shared duration text of the pages' duration boxes.
    void SetDurationText(const std::wstring& text);
    // The text the General page shows for the tasks' common duration: not an edit, so nothing is written for it.
    void PrimeDurationText(const std::wstring& text) { durationText_ = text; }
    void ClearDuration();
    const std::wstring& DurationText() const { return durationText_; }
    bool DurationSet() const { return durationSet_; }
    bool DurationValid() const { return durationValid_; }
    // The shared name: empty keeps every task's name.
    const std::wstring& NameText() const { return nameText_; }
    void SetNameText(const std::wstring& text) { nameText_ = text; }

    bool SingleTask() const { return count_ < 2; }
    LONG Count() const { return count_; }
    bool Loaded() const { return loaded_; }
    IGanttChartControl* Chart() const { return chart_; }
    IParametersMap* Parameters() const { return parameters_; }
    // The selected task in single-task mode; during apply the task being written.
    ITask* CurrentTask() const { return current_; }

    dialogs::PropertySheet& Sheet() { return sheet_; }
    TaskGeneralPage& General() { return general_; }
    TaskPredecessorsPage& Predecessors() { return predecessors_; }
    TaskResourcesPage& Resources() { return resources_; }
    TaskNotesPage& NotesPage() { return notes_; }
    const EndDateRule& EndDate() const { return endDate_; }

private:
    void ApplyToTask(LONG index);

    EndDateRule endDate_;
    TaskGeneralPage general_;
    TaskPredecessorsPage predecessors_;
    TaskResourcesPage resources_;
    TaskNotesPage notes_;
    // After the pages, so that it goes first and closes their windows while they live.
    dialogs::PropertySheet sheet_;
    CComPtr<IGanttChartControl> chart_;
    CComPtr<IParametersMap> parameters_;
    CComPtr<IEnumTasks> tasks_;
    CComPtr<ITask> current_;
    LONG count_ = 0;
    RuxDurationUnit defaultUnit_ = duDay;
    std::wstring nameText_;
    std::wstring durationText_;
    bool durationSet_ = false;
    bool durationValid_ = true;
    bool loaded_ = false;
    bool notesSupported_ = false;
};

} // namespace rux::taskui
