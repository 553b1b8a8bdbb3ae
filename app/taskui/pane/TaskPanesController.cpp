#include "app/taskui/pane/TaskPanesController.h"

#include "app/taskui/pane/NoteLengthCheck.h"
#include "app/taskui/pane/PaneTransaction.h"
#include "app/taskui/pane/TaskInfoView.h"
#include "app/taskui/pane/TaskNotePane.h"

#include "platform/oleaut/text/ComBstr.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cwchar>
#include <utility>

namespace rux::pane {

namespace {

constexpr const wchar_t* kInkData = L"TabletNoteData";
constexpr const wchar_t* kInkTextColor = L"TabletNoteTextColor";
constexpr const wchar_t* kInkFillColor = L"TabletNoteFillColor";
constexpr const wchar_t* kInkPenWidth = L"TabletNotePenWidth";

std::wstring Attribute(IAttributes* attributes, const wchar_t* name)
{
    CComBSTR value;
    if (!attributes || FAILED(attributes->GetAttribute(CComBSTR(name), &value)) || !value.m_str)
        return {};
    return std::wstring(value.m_str, value.Length());
}

// A decimal attribute; the fallback when it is empty.
LONG Number(const std::wstring& text, LONG fallback)
{
    return text.empty() ? fallback : static_cast<LONG>(std::wcstol(text.c_str(), nullptr, 10));
}

NoteInk InkOf(ITask* task)
{
    CComPtr<IAttributes> attributes;
    task->get_Attributes(&attributes);
    NoteInk ink;
    ink.data = Attribute(attributes, kInkData);
    ink.textColor = Number(Attribute(attributes, kInkTextColor), 0);
    ink.fillColor = Number(Attribute(attributes, kInkFillColor), 0xFFFFFF);
    ink.penWidth = Number(Attribute(attributes, kInkPenWidth), 2);
    return ink;
}

bool SameTasks(const TaskList& a, const TaskList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CComPtr<ITask>& x, const CComPtr<ITask>& y) { return x.p == y.p; });
}

bool UndoOrRedoRuns(IGanttChartControl* chart)
{
    VARIANT_BOOL running = VARIANT_FALSE;
    return chart && SUCCEEDED(chart->get_UndoRedoInProgress(&running)) && running != VARIANT_FALSE;
}

} // namespace

TaskPanesController& TaskPanesController::Instance()
{
    static TaskPanesController controller;
    return controller;
}

void TaskPanesController::Bind(IDocumentData* document, IGanttChartControl* chart)
{
    document_ = document;
    chart_ = chart;
    CComPtr<IResources> resources;
    if (document_)
        document_->get_Resources(&resources);
    resources_.Bind(resources, chart_);
}

void TaskPanesController::Unbind()
{
    TakeSelection({});
    resources_.Bind(nullptr, nullptr);
    noteTask_.Release();
    noteModified_ = false;
    pendingMask_ = 0;
    infoView_ = nullptr;
    notePane_ = nullptr;
    document_.Release();
    chart_.Release();
}

HRESULT TaskPanesController::ReadSelection(TaskList& selection)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    HRESULT hr = document_ ? document_->get_TaskTree(&tree) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = tree ? tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_FALSE, &tasks) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = tasks ? tasks->get_Count(&count) : E_FAIL;
    if (FAILED(hr))
        return hr;
    selection.clear();
    selection.reserve(static_cast<size_t>(count));
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        if (FAILED(hr = tasks->Item(index, &task)))
            return hr;
        selection.push_back(task);
    }
    return S_OK;
}

void TaskPanesController::TakeSelection(TaskList tasks)
{
    selection_ = std::move(tasks);
    shown_.clear();
    resources_.SetTasks(selection_);
}

bool TaskPanesController::Shows(ITask* task)
{
    if (!task || selection_.empty())
        return false;
    if (shown_.empty())
        for (const CComPtr<ITask>& shown : selection_)
            shown_.insert(shown.p);
    return shown_.contains(task);
}

void TaskPanesController::ApplyPending()
{
    CommitTaskNote();
    ApplyTypedText();
}

void TaskPanesController::ApplyTypedText()
{
    if (infoView_)
        infoView_->ApplyTypedText();
}

void TaskPanesController::DropTypedText()
{
    if (!infoView_)
        return;
    infoView_->DropTypedText();
    if (!selection_.empty())
        infoView_->ShowSelection(tpName | tpDuration | tpDurationUnit);
}

HRESULT TaskPanesController::UpdateTaskPanes(ITask* task, LONG mask, bool commit)
{
    // What waits for the tasks shown goes to them, once: the selection read
    // next may already hold other tasks.
    if (commit)
        ApplyPending();
    TaskList selection;
    if (HRESULT hr = ReadSelection(selection); FAILED(hr))
        return hr;
    if (!SameTasks(selection, selection_)) {
        // Before the pane shows other tasks, or none, a text typed into it goes
        // to the tasks it was typed for; so does a pending note when this is
        // the refresh for a change, the selection having moved without a word
        // (as a view moving its own cursor does). Not while undo or redo
        // replays: a selection they make has dropped the text (TaskSelected).
        if (!UndoOrRedoRuns(chart_)) {
            if ((mask & tpAll) != tpAll)
                CommitTaskNote();
            ApplyTypedText();
        }
        // Every field shows the new tasks: none keeps a value of a task no
        // longer selected beside theirs.
        if (infoView_)
            infoView_->DropTypedText();
        mask = tpAll;
    }
    TakeSelection(std::move(selection));
    if ((mask & tpAll) == tpAll)
        pendingMask_ = 0;
    if (!task) {
        if (infoView_)
            infoView_->ShowNoTask();
        if (notePane_) {
            notePane_->EnableNote(false);
            notePane_->ShowInk(NoteInk{});
        }
        noteTask_.Release();
        noteModified_ = false;
        return S_OK;
    }
    if (selection_.empty())
        return S_FALSE;
    if (infoView_)
        if (HRESULT hr = infoView_->ShowSelection(mask); FAILED(hr))
            return hr;
    ShowNote(mask);
    return S_OK;
}

void TaskPanesController::ShowNote(LONG mask)
{
    if (!notePane_ || !(mask & (tpNotes | tpAttributes)))
        return;
    if (selection_.size() != 1) {
        notePane_->EnableNote(false);
        return;
    }
    ITask* task = selection_[0];
    notePane_->EnableNote(true);
    if (mask & tpNotes) {
        CComBSTR notes;
        task->get_Notes(&notes);
        notePane_->ShowNote(notes.m_str ? std::wstring(notes.m_str, notes.Length()) : std::wstring());
    }
    if (mask & tpAttributes)
        notePane_->ShowInk(InkOf(task));
    // What the pane shows now is the task's own note: nothing is pending.
    if (noteTask_ != task) {
        noteTask_ = task;
        noteModified_ = false;
    }
}

HRESULT TaskPanesController::CommitTaskNote()
{
    // Strokes on the ink surface count as an edit even when nothing reported them.
    if (!notePane_ || !noteTask_ || (!noteModified_ && !notePane_->InkChanged()))
        return S_FALSE;
    std::wstring text;
    if (!notePane_->ReadNote(text))
        return E_FAIL;
    if (!AcceptNoteLength(text))
        return E_INVALIDARG;
    PaneTransaction transaction(chart_, L"ucModifyTask");
    HRESULT hr = noteTask_->put_Notes(CComBSTR(text.c_str()));
    if (FAILED(hr))
        return hr;
    // The ink is written only from an ink control whose ink changed: a text
    // note alone must not wipe the task's ink.
    if (notePane_->InkChanged()) {
        CComPtr<IAttributes> attributes;
        if (FAILED(hr = noteTask_->get_Attributes(&attributes)) || !attributes)
            return FAILED(hr) ? hr : E_FAIL;
        const NoteInk ink = notePane_->Ink();
        attributes->SetAttribute(CComBSTR(kInkData), CComBSTR(ink.data.c_str()));
        attributes->SetAttribute(CComBSTR(kInkTextColor), CComBSTR(std::to_wstring(ink.textColor).c_str()));
        attributes->SetAttribute(CComBSTR(kInkFillColor), CComBSTR(std::to_wstring(ink.fillColor).c_str()));
        attributes->SetAttribute(CComBSTR(kInkPenWidth), CComBSTR(std::to_wstring(ink.penWidth).c_str()));
    }
    noteModified_ = false;
    return S_OK;
}

void TaskPanesController::MarkTaskNoteModified()
{
    if (!noteTask_)
        return;
    noteModified_ = true;
    if (document_)
        document_->put_IsModified(VARIANT_TRUE);
}

void TaskPanesController::TaskSelected(bool commit)
{
    if (commit)
        ApplyPending();
    else if (infoView_)
        infoView_->DropTypedText();
    QueueRefresh(tpAll);
}

void TaskPanesController::TaskChanged(ITask* task, LONG property)
{
    // The tasks shown are the selection read last, whichever view made it: a
    // project view's rows are selected without the task tree knowing.
    if (!infoView_ || (pendingMask_ & property) == property || !Shows(task))
        return;
    QueueRefresh(property);
}

void TaskPanesController::ParametersChanged()
{
    if (infoView_)
        QueueRefresh(tpStartDate | tpEndDate);
}

void TaskPanesController::QueueRefresh(LONG property)
{
    pendingMask_ |= property;
    if (flushQueued_)
        return;
    if (!QCoreApplication::instance()) {
        FlushRefresh();
        return;
    }
    flushQueued_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            flushQueued_ = false;
            FlushRefresh();
        },
        Qt::QueuedConnection);
}

void TaskPanesController::FlushRefresh()
{
    const LONG mask = pendingMask_;
    pendingMask_ = 0;
    if (mask == 0 || !document_)
        return;
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> selected;
    if (FAILED(document_->get_TaskTree(&tree)) || !tree)
        return;
    // No selected task shows the empty panes.
    if (tree->get_SelectedTask(&selected) != S_OK)
        selected.Release();
    UpdateTaskPanes(selected, mask, false);
}

} // namespace rux::pane
