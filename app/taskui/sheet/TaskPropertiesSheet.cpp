/*
 * Runs the property sheet over the chart's selected tasks and writes the result. SetDocument binds
 * the selection and adds the pages, LoadTasks fills them, and DoModalAndApply shows the dialog
 * and, after OK, passes each task in turn to the pages. The name and duration texts are held here,
 * so an edit made on one page shows on the others and is written once per task. SetNotesSupported
 * has to come before SetDocument, and SetDocument before the rest, which works on the enumeration
 * kept in tasks_.
 */
#include "app/taskui/sheet/TaskPropertiesSheet.h"

#include "app/taskui/sheet/TaskSheetValues.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/VarCompare.h"
#include "platform/shell/WaitCursor.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace rux::taskui {

// The pages receive the sheet while it is still being built, so their constructors may keep the
// reference but must not read members declared after them, such as the chart or the shared texts.
TaskPropertiesSheet::TaskPropertiesSheet(EndDateRule endDate)
    : endDate_(std::move(endDate)), general_(*this), predecessors_(*this), resources_(*this), notes_(*this),
      sheet_(L"sTaskPropSheet", PSH_NOAPPLYNOW)
{
}

TaskPropertiesSheet::~TaskPropertiesSheet() = default;

HRESULT TaskPropertiesSheet::SetDocument(IGanttChartControl* chart)
{
    if (chart == nullptr)
        return E_POINTER;
    chart_ = chart;
    CComPtr<ITaskTree> tree;
    HRESULT hr = chart->get_TaskTree(&tree);
    if (SUCCEEDED(hr) && !tree)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_FALSE, &tasks_);
    if (SUCCEEDED(hr) && !tasks_)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = tasks_->get_Count(&count_);
    if (SUCCEEDED(hr) && SingleTask())
        hr = tree->get_SelectedTask(&current_);
    // Without tasks_, LoadTasks returns at once and DoModalAndApply answers -1, so a failed
    // binding never opens a dialog.
    if (FAILED(hr)) {
        tasks_.Release();
        return hr;
    }
    RuxDurationUnit defaultUnit = duDay;
    tree->get_DefaultDurationUnit(&defaultUnit);
    parameters_.Release();
    chart->QueryInterface(IParametersMap::iid, reinterpret_cast<void**>(&parameters_));
    sheet_.AddPage(general_);
    sheet_.AddPage(predecessors_);
    sheet_.AddPage(resources_);
    if (notesSupported_)
        sheet_.AddPage(notes_);
    defaultUnit_ = defaultUnit;
    return S_OK;
}

void TaskPropertiesSheet::LoadTasks()
{
    if (!tasks_ || count_ < 1)
        return;
    TaskSheetValues values;
    if (FAILED(ReadTaskSheetValues(tasks_, values)))
        return;
    // Tasks on different calendars have no common one, so the chart's default calendar stands in
    // for them.
    if (values.calendarDiffers) {
        values.calendar.Release();
        if (FAILED(chart_->get_DefaultCalendar(&values.calendar)))
            return;
    }
    general_.SetValues(values, defaultUnit_);
    // Two tasks with different names give an empty text, which ApplyToTask reads as "leave the
    // names alone".
    nameText_ = values.nameDiffers ? std::wstring() : values.name;
    if (SingleTask()) {
        predecessors_.SetTask(current_);
        CComBSTR notes;
        current_->get_Notes(&notes);
        notes_.SetNotes(notes.m_str ? std::wstring(notes.m_str, notes.Length()) : std::wstring());
    }
    notes_.SetBitmapped(values.bitmapped);
    notes_.SetSummary(values.summary);
    predecessors_.SetBitmapped(values.bitmapped);
    predecessors_.SetSummary(values.summary);
    CComPtr<IResources> resources;
    chart_->get_Resources(&resources);
    resources_.SetTasks(tasks_, count_, resources);
    resources_.SetBitmapped(values.bitmapped);
    resources_.SetSummary(values.summary);
    // From here on SetDurationText has the General page check the text; before this it only stores
    // it.
    loaded_ = true;
}

int TaskPropertiesSheet::DoModalAndApply(QWidget* parent)
{
    if (!tasks_)
        return -1;
    LoadTasks();
    // The pointer turns null if the widget is destroyed while the dialog runs, so focus is only
    // given back to a living one.
    QPointer<QWidget> focused = QApplication::focusWidget();
    const int result = sheet_.DoModal(parent);
    if (focused)
        focused->setFocus();
    if (result == IDOK) {
        shell::WaitCursor wait;
        ApplyToTasks();
    }
    return result;
}

void TaskPropertiesSheet::ApplyToTasks()
{
    // The task tree is drawn once after all writes, not after each task's.
    if (chart_)
        chart_->SetRedrawTree(VARIANT_FALSE);
    for (LONG index = 0; tasks_ && index < count_; ++index)
        ApplyToTask(index);
    if (chart_)
        chart_->SetRedrawTree(VARIANT_TRUE);
    // The loop leaves current_ on the last task written. One task is fetched again; with several,
    // current_ stays empty.
    current_.Release();
    if (SingleTask() && tasks_)
        tasks_->Item(0, &current_);
}

// A task that cannot be fetched or has no ID is skipped, and the loop goes on with the next.
void TaskPropertiesSheet::ApplyToTask(LONG index)
{
    current_.Release();
    LONG id = 0;
    if (FAILED(tasks_->Item(index, &current_)) || !current_ || FAILED(current_->get_ID(&id)))
        return;
    if (!nameText_.empty()) {
        CComBSTR name;
        if (SUCCEEDED(current_->get_Name(&name)) &&
            VarBstrCmp(name, CComBSTR(nameText_.c_str()), LOCALE_USER_DEFAULT, 0) != VARCMP_EQ)
            current_->put_Name(CComBSTR(nameText_.c_str()));
    }
    // The duration may have been typed on any page, but the General page writes it, so that page
    // is marked as changed.
    if (durationSet_)
        general_.MarkChanged();
    if (general_.AnyChanged())
        general_.ApplyToTask(current_);
    if (predecessors_.Changed())
        predecessors_.ApplyToTask(id);
    if (resources_.Changed())
        resources_.ApplyToTask(current_);
    if (notesSupported_ && notes_.Changed() && SingleTask())
        notes_.ApplyToTask(current_);
}

void TaskPropertiesSheet::SetDurationText(const std::wstring& text)
{
    durationText_ = text;
    durationSet_ = true;
    if (loaded_)
        durationValid_ = general_.ApplyDurationText(text);
}

// The validity flag keeps its last value; DurationAccepted passes an empty box over several tasks
// regardless of it.
void TaskPropertiesSheet::ClearDuration()
{
    durationText_.clear();
    durationSet_ = false;
}

} // namespace rux::taskui
