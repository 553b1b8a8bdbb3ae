// IActionHandler of the central object: each member forwards to the action
// part that serves it. Commands whose parts come later say so in the status
// bar; their update rules enable them while a document is open, so the user
// can reach that message.

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"

#include "platform/win/WindowApi.h"

namespace rux::shell {

// Stores the adapter's attributes and then sends kAppExit to the frame. A failed save is reported
// but does not hold up the exit, and the result is S_OK even when there is no adapter, host or
// frame.
HRESULT RuxGanttDisplayApplication::OnCloseWindow()
{
    // The adapter stays current: the exit's save prompt needs it, and the
    // shutdown sequence lets it go once the user has answered.
    if (currentAdapter_ && FAILED(currentAdapter_->SaveAttributes()))
        ReportAdapterError();
    // The conditional inside the if covers both a missing host and a host without a frame, so
    // neither is dereferenced. The same pattern guards the other frame calls below.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SendCommand(kAppExit);
    return S_OK;
}

// Shows the note pane without asking which task was clicked. With no host or frame nothing
// happens, and the result is still S_OK.
HRESULT RuxGanttDisplayApplication::OnTaskNotesDblClick()
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->ShowTaskNotePane();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnTaskAttachmentDblClick()
{
    // Without a chart there is no selection to ask for. That counts as a failure here, whereas a
    // missing frame in the methods above is passed over with S_OK.
    if (!chart_)
        return E_FAIL;
    CComPtr<ITask> task;
    const HRESULT hr = chart_->get_SelectedTask(&task);
    // Testing for S_OK rather than with SUCCEEDED also stops on S_FALSE. The code goes back
    // unchanged, so S_OK with a null task ends as a success that did nothing, and
    // TaskAttachmentsDblClick is reached only with a task.
    if (hr != S_OK || !task)
        return hr;
    return TaskAttachmentsDblClick(task);
}

HRESULT RuxGanttDisplayApplication::OnFileNew()
{
    return files_.OnFileNew();
}

// Goes straight to CreateDefaultDocument instead of through files_.OnFileNew, so a change made in
// that method does not reach this command.
HRESULT RuxGanttDisplayApplication::OnFileNewDefault()
{
    return files_.CreateDefaultDocument(false);
}

HRESULT RuxGanttDisplayApplication::OnFileOpen()
{
    return files_.OnFileOpen();
}

// The result is passed on untouched because S_FALSE and S_OK mean different things to callers. For
// a recovered document the first save runs Save As: with no file name chosen it returns S_FALSE,
// and once a name is taken and the replacement confirmed it returns S_OK. FAILED is false for
// both, so a caller that must know whether the document was saved has to compare with S_OK.
HRESULT RuxGanttDisplayApplication::OnFileSave()
{
    return files_.OnFileSave();
}

HRESULT RuxGanttDisplayApplication::OnFileSaveAs()
{
    return files_.OnFileSaveAs();
}

// Whatever NotAvailableYet returns becomes the command's result, here and in the other members
// that call it. Giving such a command a real action means replacing this call and checking that
// its update rule still fits.
HRESULT RuxGanttDisplayApplication::OnFileSaveAsTemplate()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnFileSaveSelectedAsTemplate()
{
    return NotAvailableYet();
}

// Export has an update rule of its own, UpdateExport, so its availability can differ from that of
// Save and Save As.
HRESULT RuxGanttDisplayApplication::OnFileExport()
{
    return files_.OnFileExport();
}

HRESULT RuxGanttDisplayApplication::OnFileClose()
{
    return files_.OnFileClose();
}

// SendMessageW returns only after the view has handled the command, so printing has been dealt
// with by the time this method ends. The view's answer is dropped: S_OK does not tell whether
// anything was printed.
HRESULT RuxGanttDisplayApplication::OnFilePrint()
{
    // The view prints the chart or hands the shown sheet to the control.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        SendMessageW(frame->ViewHandle(), WM_COMMAND, 57607, 0);
    return S_OK;
}

// Differs from OnFilePrint only in the command number, 57609 instead of 57607. Both numbers must
// stay in step with the ones the view handles.
HRESULT RuxGanttDisplayApplication::OnFilePrintPreview()
{
    // The view prints the chart or hands the shown sheet to the control.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        SendMessageW(frame->ViewHandle(), WM_COMMAND, 57609, 0);
    return S_OK;
}

// Properties belongs to files_, and its update rule is the one used for Save, Save As and Close.
HRESULT RuxGanttDisplayApplication::OnFileProperties()
{
    return files_.OnFileProperties();
}

HRESULT RuxGanttDisplayApplication::OnFileExportToExcel()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnFileImportFromExcel()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnFileImportTasksFromExcel()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnFileExportAllBook()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnFilePrintParameters()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnFileExportToImage()
{
    return NotAvailableYet();
}

// The edit commands go to edits_, which also holds their update rules. What a command does and
// when it is enabled are thus decided in the same part, and this class adds only the null tests of
// the update members.
HRESULT RuxGanttDisplayApplication::OnEditCut()
{
    return edits_.OnEditCut();
}

HRESULT RuxGanttDisplayApplication::OnEditCopy()
{
    return edits_.OnEditCopy();
}

HRESULT RuxGanttDisplayApplication::OnEditPaste()
{
    return edits_.OnEditPaste();
}

// Undo and Redo are separate calls with separate rules, UpdateUndo and UpdateRedo, so one can be
// enabled while the other is not.
HRESULT RuxGanttDisplayApplication::OnEditUndo()
{
    return edits_.OnEditUndo();
}

HRESULT RuxGanttDisplayApplication::OnEditRedo()
{
    return edits_.OnEditRedo();
}

// The implemented task commands return the HRESULT of tasks_ as it comes, so a failure or an
// S_FALSE from there reaches the caller of the command.
HRESULT RuxGanttDisplayApplication::OnTaskNew()
{
    return tasks_.OnTaskNew();
}

HRESULT RuxGanttDisplayApplication::OnTaskNewSameLevel()
{
    return tasks_.OnTaskNewSameLevel();
}

HRESULT RuxGanttDisplayApplication::OnTaskDelete()
{
    return tasks_.OnTaskDelete();
}

// The action goes to NotAvailableYet, but the update member already asks tasks_, so the command is
// enabled by the rule for task properties and not by the plain document rule of files_.
HRESULT RuxGanttDisplayApplication::OnTaskProperties()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnAddAttachment()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnTaskEditLink()
{
    return NotAvailableYet();
}

// Handled by tasks_, and enabled by OnUpdateOneSelected, the rule it shares with the link command.
HRESULT RuxGanttDisplayApplication::OnTaskColor()
{
    return tasks_.OnTaskColor();
}

// Shift up, shift down, indent and outdent each have an update rule of the same name in tasks_. A
// new condition in one of the actions needs its counterpart in that rule, or the command is
// offered when it cannot act.
HRESULT RuxGanttDisplayApplication::OnTaskShiftUp()
{
    return tasks_.OnTaskShiftUp();
}

HRESULT RuxGanttDisplayApplication::OnTaskShiftDown()
{
    return tasks_.OnTaskShiftDown();
}

HRESULT RuxGanttDisplayApplication::OnTaskIndent()
{
    return tasks_.OnTaskIndent();
}

HRESULT RuxGanttDisplayApplication::OnTaskOutdent()
{
    return tasks_.OnTaskOutdent();
}

// Link and unlink are two actions with one common update rule, OnUpdateSeveralSelected.
HRESULT RuxGanttDisplayApplication::OnTaskDependencyLink()
{
    return tasks_.OnTaskDependencyLink();
}

HRESULT RuxGanttDisplayApplication::OnTaskDependencyUnlink()
{
    return tasks_.OnTaskDependencyUnlink();
}

HRESULT RuxGanttDisplayApplication::OnProjectChangeStartDate()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnRecognizeAllTasks()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnTaskEditTabletTask()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewProject()
{
    return S_OK;
}

// The constant chooses the view. OnUpdateViewFieldNames passes the same one to UpdateView, and the
// two must agree, or the command's state would describe a different view from the one it shows.
HRESULT RuxGanttDisplayApplication::OnViewFieldNames()
{
    return views_.ShowView(gcFieldNamesView);
}

// The update member enables this command without a condition, so AdjustTimeRange can be called at
// times when no document is open.
HRESULT RuxGanttDisplayApplication::OnViewAdjustTimeRange()
{
    return views_.AdjustTimeRange();
}

HRESULT RuxGanttDisplayApplication::OnViewTasks()
{
    return views_.ShowView(gcTasksView);
}

HRESULT RuxGanttDisplayApplication::OnViewResources()
{
    return views_.ShowView(gcResourcesView);
}

// Panes are addressed by index: 0 for the tree, 1 for the timeline and 2 for the Gantt chart. The
// update members pass the same indices to UpdatePane, so a renumbering has to be made in both
// places.
HRESULT RuxGanttDisplayApplication::OnViewTreePane()
{
    return views_.TogglePane(0);
}

HRESULT RuxGanttDisplayApplication::OnViewTimelinePane()
{
    return views_.TogglePane(1);
}

HRESULT RuxGanttDisplayApplication::OnViewGanttChartPane()
{
    return views_.TogglePane(2);
}

// Zooming in and out use the same update rule, UpdateChartCommand, so both are enabled or disabled
// by the same test, whatever the current zoom.
HRESULT RuxGanttDisplayApplication::OnViewZoomIn()
{
    return views_.ZoomIn();
}

HRESULT RuxGanttDisplayApplication::OnViewZoomOut()
{
    return views_.ZoomOut();
}

// From here to the calendar properties the view commands end in NotAvailableYet. Their update
// members differ, though: most ask UpdateNeedsOpen, the calendar properties are enabled without a
// condition, and the sortable command leaves the caller's values alone.
HRESULT RuxGanttDisplayApplication::OnViewAutocorrectTaskDates()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewAutoAlign()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewTextColors()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewLineColors()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewBrushColors()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewRefresh()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewFilter()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewAutoDepend()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewSortable()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnViewCalendarProperties()
{
    return NotAvailableYet();
}

// The critical path is a toggle, so its update rule receives the check pointer along with the
// enabled one and can report the present state.
HRESULT RuxGanttDisplayApplication::OnViewCriticalPath()
{
    return views_.ToggleCriticalPath();
}

// Pen and mouse mode are the two values of one setting: this command passes true and
// OnViewMouseMode passes false. Repeating a command asks for the same mode again and does not
// switch back.
HRESULT RuxGanttDisplayApplication::OnViewPenMode()
{
    return views_.SetPen(true);
}

HRESULT RuxGanttDisplayApplication::OnViewMouseMode()
{
    return views_.SetPen(false);
}

// Asks views_ to show the current task; its update rule, UpdateCurrentTask, is separate from the
// chart rule that serves the current date.
HRESULT RuxGanttDisplayApplication::OnViewCurrentTask()
{
    return views_.ShowCurrentTask();
}

HRESULT RuxGanttDisplayApplication::OnViewCurrentDate()
{
    return views_.ShowCurrentDate();
}

// The column indices do not follow the order of these methods: link is 3, attachments 4, notes 2
// and prior 1. Each must equal the index its update member gives to UpdateTreeColumn, or the
// command would show the state of another column.
HRESULT RuxGanttDisplayApplication::OnViewTreeLinkColumn()
{
    return views_.ToggleTreeColumn(3);
}

HRESULT RuxGanttDisplayApplication::OnViewTreeAttachmentsColumn()
{
    return views_.ToggleTreeColumn(4);
}

HRESULT RuxGanttDisplayApplication::OnViewTreeNotesColumn()
{
    return views_.ToggleTreeColumn(2);
}

HRESULT RuxGanttDisplayApplication::OnViewTreePriorColumn()
{
    return views_.ToggleTreeColumn(1);
}

// The grid commands that call NotAvailableYet leave the document and the grid untouched by this
// class; their result is simply the one that call gives.
HRESULT RuxGanttDisplayApplication::OnProjectGridName()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridDuration()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridPercent()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridStartDate()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridEndDate()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridResources()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridCost()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridDepend()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridLink()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridPriority()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridAlwaysRight()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridAlwaysDown()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridParameters()
{
    return NotAvailableYet();
}

// Bold, italic and underline have separate members, as do the three alignments below, so each can
// later be given its own action without changing the interface.
HRESULT RuxGanttDisplayApplication::OnProjectGridBold()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridItalic()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridUnderline()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridAlignLeft()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridAlignCenter()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridAlignRight()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridInputFromList()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridPasteLink()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridEditNames()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridCellType()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridClear()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridAddRow()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridAddCol()
{
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnProjectGridDeleteRow()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnProjectGridDeleteCol()
{
    return S_OK;
}

// Both pointers are tested although only enabled is written, so a caller must supply both even for
// a command without a check mark. The test comes first: on E_POINTER neither value has been
// changed.
HRESULT RuxGanttDisplayApplication::OnUpdateFileNew(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    // New and Open share this rule. The check pointer is not handed on, so the check state stays
    // as the caller set it.
    files_.UpdateNewOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFileOpen(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNewOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFileSave(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    // Save, Save As, Close and Properties all use this rule, and a change to it affects the four
    // commands together. The other document commands use UpdateNeedsOpen or a rule of their own.
    files_.UpdateNeedsOpenStandalone(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFileSaveAs(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpenStandalone(enabled);
    return S_OK;
}

// Asks only the general document rule; nothing here looks at the selection, although the command
// is about selected tasks.
HRESULT RuxGanttDisplayApplication::OnUpdateFileSaveSelectedAsTemplate(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFileExport(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    // The only use of UpdateExport in this class, so the conditions for exporting can change
    // without touching other commands.
    files_.UpdateExport(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFileClose(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpenStandalone(enabled);
    return S_OK;
}

// Print and Print Preview follow the same rule as each other, but not the one used for Save.
HRESULT RuxGanttDisplayApplication::OnUpdateFilePrint(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFilePrintPreview(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFileProperties(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpenStandalone(enabled);
    return S_OK;
}

// Export to and import from Excel both ask for an open document through UpdateNeedsOpen, while the
// import of tasks below is enabled without asking.
HRESULT RuxGanttDisplayApplication::OnUpdateFileExportToExcel(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFileImportFromExcel(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

// Enabled whether or not a document is open: files_ is not asked, and the value is written
// directly. The print parameters and the image export below do the same.
HRESULT RuxGanttDisplayApplication::OnUpdateFileImportTasksFromExcel(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    *enabled = VARIANT_TRUE;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFileExportAllBook(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFilePrintParameters(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    *enabled = VARIANT_TRUE;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateFileExportToImage(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    *enabled = VARIANT_TRUE;
    return S_OK;
}

// Follows the same rule as saving selected tasks as a template, so the two template commands are
// enabled together.
HRESULT RuxGanttDisplayApplication::OnUpdateFileSaveAsTemplate(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

// Each edit command has its own rule in edits_. These rules return nothing that is used here, so
// after the null test the result is S_OK, and a disabled command is reported through the value and
// not through the HRESULT.
HRESULT RuxGanttDisplayApplication::OnUpdateEditCut(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    edits_.UpdateCut(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateEditCopy(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    edits_.UpdateCopy(enabled);
    return S_OK;
}

// Paste is decided apart from Cut and Copy, by UpdatePaste, so it need not be enabled whenever
// they are.
HRESULT RuxGanttDisplayApplication::OnUpdateEditPaste(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    edits_.UpdatePaste(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateEditUndo(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    edits_.UpdateUndo(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateEditRedo(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    edits_.UpdateRedo(enabled);
    return S_OK;
}

// The task rules take both pointers as received and supply the HRESULT themselves. No null test is
// made at this level, in contrast to the file, edit and view rules, so the contract for null
// pointers is set by tasks_.
HRESULT RuxGanttDisplayApplication::OnUpdateTaskNew(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateTaskNew(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateTaskDelete(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateTaskDelete(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateTaskProperties(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateTaskProperties(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateAddAttachment(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateAddAttachment(enabled, check);
}

// Uses the same rule as the task color, OnUpdateOneSelected. A condition meant for just one of the
// two commands needs a rule of its own.
HRESULT RuxGanttDisplayApplication::OnUpdateTaskEditLink(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateOneSelected(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateTaskColor(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateOneSelected(enabled, check);
}

// Moving up and moving down are judged separately, so one direction can be disabled while the
// other stays enabled. The same holds for indent and outdent.
HRESULT RuxGanttDisplayApplication::OnUpdateTaskShiftUp(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateTaskShiftUp(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateTaskShiftDown(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateTaskShiftDown(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateTaskIndent(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateTaskIndent(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateTaskOutdent(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateTaskOutdent(enabled, check);
}

// Link and unlink are enabled by the same test, so unlink can be enabled without this member
// having checked that a dependency exists.
HRESULT RuxGanttDisplayApplication::OnUpdateTaskDependencyLink(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateSeveralSelected(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateTaskDependencyUnlink(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateSeveralSelected(enabled, check);
}

// Asks tasks_ and not files_, although the command concerns the whole project.
HRESULT RuxGanttDisplayApplication::OnUpdateProjectChangeStartDate(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateProjectChangeStartDate(enabled, check);
}

// Unlike its neighbours, this command does not ask tasks_: it concerns all tasks, and the document
// rule of files_ decides.
HRESULT RuxGanttDisplayApplication::OnUpdateRecognizeAllTasks(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateTaskEditTabletTask(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    return tasks_.OnUpdateTaskEditTabletTask(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewProject(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

// UpdateView gets the view as well as both pointers, and its HRESULT is returned instead of a
// fixed S_OK. An error raised while finding the state of the view therefore reaches the caller.
HRESULT RuxGanttDisplayApplication::OnUpdateViewFieldNames(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateView(gcFieldNamesView, enabled, check);
}

// Enabled without a condition and without asking views_; the check state is not written.
HRESULT RuxGanttDisplayApplication::OnUpdateViewAdjustTimeRange(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    *enabled = VARIANT_TRUE;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewTasks(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateView(gcTasksView, enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewResources(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateView(gcResourcesView, enabled, check);
}

// The index must be the one OnViewTreePane toggles, here 0, so that the state shown belongs to the
// pane the command changes.
HRESULT RuxGanttDisplayApplication::OnUpdateViewTreePane(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdatePane(0, enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewTimelinePane(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdatePane(1, enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewGanttChartPane(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdatePane(2, enabled, check);
}

// UpdateChartCommand serves both zoom commands and the current date, so a change to it is felt in
// all three.
HRESULT RuxGanttDisplayApplication::OnUpdateViewZoomIn(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateChartCommand(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewZoomOut(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateChartCommand(enabled, check);
}

// This and the update members down to OnUpdateViewAutoDepend apply the document rule of files_ to
// view commands. They write no check state, so a command that becomes a toggle would need a rule
// from views_ instead.
HRESULT RuxGanttDisplayApplication::OnUpdateViewAutocorrectTaskDates(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewAutoAlign(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewTextColors(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewLineColors(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewBrushColors(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewRefresh(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewFilter(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewAutoDepend(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

// Neither value is written, so the command keeps the state with which the caller initialised the
// two variables. A caller must set both before the call.
HRESULT RuxGanttDisplayApplication::OnUpdateViewSortable(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

// Not tied to an open document, unlike most of the view commands that end in NotAvailableYet.
HRESULT RuxGanttDisplayApplication::OnUpdateViewCalendarProperties(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    *enabled = VARIANT_TRUE;
    return S_OK;
}

// Both pointers go to views_, as for the other toggles, and the result is the one
// UpdateCriticalPath returns.
HRESULT RuxGanttDisplayApplication::OnUpdateViewCriticalPath(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateCriticalPath(enabled, check);
}

// Pen and mouse mode have separate rules because they describe opposite values of the same
// setting. A change to how the mode is stored has to be followed in both.
HRESULT RuxGanttDisplayApplication::OnUpdateViewPenMode(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdatePenMode(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewMouseMode(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateMouseMode(enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewCurrentTask(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateCurrentTask(enabled, check);
}

// Uses the general chart rule, whereas the current task above has a rule of its own.
HRESULT RuxGanttDisplayApplication::OnUpdateViewCurrentDate(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateChartCommand(enabled, check);
}

// Index 3 matches ToggleTreeColumn in OnViewTreeLinkColumn; likewise the next three members use 4,
// 2 and 1 as their toggles do.
HRESULT RuxGanttDisplayApplication::OnUpdateViewTreeLinkColumn(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateTreeColumn(3, enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewTreeAttachmentsColumn(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateTreeColumn(4, enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewTreeNotesColumn(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateTreeColumn(2, enabled, check);
}

HRESULT RuxGanttDisplayApplication::OnUpdateViewTreePriorColumn(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return views_.UpdateTreeColumn(1, enabled, check);
}

// Succeeds without writing either value, as do the other grid update members down to
// OnUpdateProjectGridDeleteCol. S_OK here means only that the pointers were usable; whether the
// command appears enabled or checked depends on what the caller stored beforehand.
HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridName(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridDuration(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridPercent(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridStartDate(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridEndDate(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridResources(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridCost(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridDepend(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridLink(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridPriority(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridAlwaysRight(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridAlwaysDown(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridParameters(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

// The null test still matters although nothing is written: a caller that passes a null pointer
// gets E_POINTER for the grid commands just as for the file commands.
HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridClear(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

// No check state is reported for the text styles or the alignments below, so a caller must not
// read an unchanged check value as the format of the selected cell.
HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridBold(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridItalic(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridUnderline(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridAlignLeft(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridAlignCenter(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridAlignRight(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridInputFromList(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridPasteLink(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridEditNames(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridCellType(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridAddRow(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridAddCol(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridDeleteRow(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OnUpdateProjectGridDeleteCol(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    return S_OK;
}

// Printing notes is kept apart from OnFilePrint: nothing is sent to the view, and the call goes to
// NotAvailableYet.
HRESULT RuxGanttDisplayApplication::OnFilePrintTaskNotes()
{
    return NotAvailableYet();
}

HRESULT RuxGanttDisplayApplication::OnUpdateFilePrintTaskNotes(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    // The same document rule as for Print and Print Preview, so the three print commands are
    // enabled together.
    files_.UpdateNeedsOpen(enabled);
    return S_OK;
}

} // namespace rux::shell
