/*
 * Every command goes through Run and every update handler through Update, and both append the
 * handler's own name to calls, so one list holds commands and state queries in the order they came
 * in. Update also looks the name up in states and writes the pair found there, or the default, to
 * the caller's two out parameters. Commands never look at states, so a command set to disabled is
 * still recorded when it is invoked. A test sets states before the query it should affect, acts,
 * and then compares calls with the sequence it expects.
 */
#pragma once
// The main program's action handler as the project view's tests see it: every
// command is written down by name and succeeds; the update handlers answer
// enabled and unchecked unless a test sets another state for one by name.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/objects/ComObject.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rux::taskscope::tests {

// The object is reference counted through ComObject, and calls and states live inside it, so a
// test must read them while it or the host double still holds a reference. The override on each
// handler makes the build fail if a signature drifts from IActionHandler, and a pure method of the
// interface left without a body here would keep the class abstract and stop it from being created.
class ActionHandlerDouble : public ComObject<IActionHandler> {
public:
    // Grows by one entry for each handler call and is not cleared by this class, so a test that
    // wants the calls of one step alone clears it first. Repeats are kept: the same command twice
    // gives two equal entries. State queries are in here too, so an expected list has to include
    // the OnUpdate names at the places where they were asked.
    std::vector<std::wstring> calls;
    // Keyed by the full name of the update handler, so L"OnUpdateTaskDelete" takes effect while
    // L"OnTaskDelete" is never looked up. Each entry gives both answers, enabled first and check
    // second; one can't be set and the other left to the default. Even reading through operator[]
    // adds a missing entry, whose zeroed first half is VARIANT_FALSE and turns the command off.
    // Erasing an entry brings the default back.
    std::map<std::wstring, std::pair<VARIANT_BOOL, RuxCheckState>> states;

    // One of five commands with no update handler in this class; the others are OnFileNewDefault,
    // OnTaskNewSameLevel, OnTaskNotesDblClick and OnTaskAttachmentDblClick. An entry in states
    // can't influence them.
    HRESULT OnCloseWindow() override { return Run(L"OnCloseWindow"); }
    // The name passed to Run is a plain literal that the compiler does not compare with the
    // method's name. When a handler is added or renamed the literal must be changed by hand, or
    // calls will show the wrong command.
    HRESULT OnFileNew() override { return Run(L"OnFileNew"); }
    HRESULT OnFileNewDefault() override { return Run(L"OnFileNewDefault"); }
    // No file is touched by the file commands here. They return S_OK at once, so a caller sees
    // success without a document having been opened, saved, printed or closed.
    HRESULT OnFileOpen() override { return Run(L"OnFileOpen"); }
    HRESULT OnFileSave() override { return Run(L"OnFileSave"); }
    HRESULT OnFileSaveAs() override { return Run(L"OnFileSaveAs"); }
    // Recorded apart from OnFileSaveSelectedAsTemplate, so a test can tell which of the two
    // template commands a caller picked.
    HRESULT OnFileSaveAsTemplate() override { return Run(L"OnFileSaveAsTemplate"); }
    HRESULT OnFileSaveSelectedAsTemplate() override { return Run(L"OnFileSaveSelectedAsTemplate"); }
    HRESULT OnFileExport() override { return Run(L"OnFileExport"); }
    HRESULT OnFileClose() override { return Run(L"OnFileClose"); }
    HRESULT OnFilePrint() override { return Run(L"OnFilePrint"); }
    HRESULT OnFilePrintPreview() override { return Run(L"OnFilePrintPreview"); }
    HRESULT OnFileProperties() override { return Run(L"OnFileProperties"); }
    // The export and import commands take no file name or range, so the log shows that one was
    // asked for but not what it would have worked on.
    HRESULT OnFileExportToExcel() override { return Run(L"OnFileExportToExcel"); }
    HRESULT OnFileImportFromExcel() override { return Run(L"OnFileImportFromExcel"); }
    HRESULT OnFileImportTasksFromExcel() override { return Run(L"OnFileImportTasksFromExcel"); }
    HRESULT OnFileExportAllBook() override { return Run(L"OnFileExportAllBook"); }
    HRESULT OnFilePrintParameters() override { return Run(L"OnFilePrintParameters"); }
    HRESULT OnFileExportToImage() override { return Run(L"OnFileExportToImage"); }
    HRESULT OnEditCut() override { return Run(L"OnEditCut"); }
    // The context menu's item 0 ends here: after a click on it the menu test expects L"OnEditCopy"
    // in calls.
    HRESULT OnEditCopy() override { return Run(L"OnEditCopy"); }
    HRESULT OnEditPaste() override { return Run(L"OnEditPaste"); }
    // Undo and redo don't act on calls. An undone command stays in the list and L"OnEditUndo" is
    // added after it.
    HRESULT OnEditUndo() override { return Run(L"OnEditUndo"); }
    HRESULT OnEditRedo() override { return Run(L"OnEditRedo"); }
    // The menu's insert item, id 1, is expected to reach this command and not OnTaskNewSameLevel,
    // which would leave a different name in calls.
    HRESULT OnTaskNew() override { return Run(L"OnTaskNew"); }
    HRESULT OnTaskNewSameLevel() override { return Run(L"OnTaskNewSameLevel"); }
    // Recorded even when states has OnUpdateTaskDelete as disabled. The menu test relies on that:
    // it sets VARIANT_FALSE for the update handler, clicks item 2 and still expects
    // L"OnTaskDelete" in the list.
    HRESULT OnTaskDelete() override { return Run(L"OnTaskDelete"); }
    HRESULT OnTaskProperties() override { return Run(L"OnTaskProperties"); }
    HRESULT OnAddAttachment() override { return Run(L"OnAddAttachment"); }
    HRESULT OnTaskEditLink() override { return Run(L"OnTaskEditLink"); }
    HRESULT OnTaskColor() override { return Run(L"OnTaskColor"); }
    // The tree keeps its order and levels after the shift and indent commands. A test that needs a
    // changed tree has to change the tasks itself.
    HRESULT OnTaskShiftUp() override { return Run(L"OnTaskShiftUp"); }
    HRESULT OnTaskShiftDown() override { return Run(L"OnTaskShiftDown"); }
    HRESULT OnTaskIndent() override { return Run(L"OnTaskIndent"); }
    HRESULT OnTaskOutdent() override { return Run(L"OnTaskOutdent"); }
    HRESULT OnTaskDependencyLink() override { return Run(L"OnTaskDependencyLink"); }
    HRESULT OnTaskDependencyUnlink() override { return Run(L"OnTaskDependencyUnlink"); }
    // Carries no date, and the document's start date is the same afterwards; only the request is
    // visible to a test.
    HRESULT OnProjectChangeStartDate() override { return Run(L"OnProjectChangeStartDate"); }
    HRESULT OnRecognizeAllTasks() override { return Run(L"OnRecognizeAllTasks"); }
    HRESULT OnTaskEditTabletTask() override { return Run(L"OnTaskEditTabletTask"); }
    HRESULT OnViewProject() override { return Run(L"OnViewProject"); }
    HRESULT OnViewFieldNames() override { return Run(L"OnViewFieldNames"); }
    HRESULT OnViewAdjustTimeRange() override { return Run(L"OnViewAdjustTimeRange"); }
    HRESULT OnViewTasks() override { return Run(L"OnViewTasks"); }
    HRESULT OnViewResources() override { return Run(L"OnViewResources"); }
    // Showing or hiding a pane is not simulated, and the check state does not flip either:
    // OnUpdateViewTreePane goes on answering unchecked after this call until a test puts csChecked
    // in states.
    HRESULT OnViewTreePane() override { return Run(L"OnViewTreePane"); }
    HRESULT OnViewTimelinePane() override { return Run(L"OnViewTimelinePane"); }
    HRESULT OnViewGanttChartPane() override { return Run(L"OnViewGanttChartPane"); }
    // Zoom steps are not added up into a level. Two steps in and one out leave three entries, in
    // that order, from which a test can count them.
    HRESULT OnViewZoomIn() override { return Run(L"OnViewZoomIn"); }
    HRESULT OnViewZoomOut() override { return Run(L"OnViewZoomOut"); }
    HRESULT OnViewAutocorrectTaskDates() override { return Run(L"OnViewAutocorrectTaskDates"); }
    HRESULT OnViewAutoAlign() override { return Run(L"OnViewAutoAlign"); }
    HRESULT OnViewTextColors() override { return Run(L"OnViewTextColors"); }
    HRESULT OnViewLineColors() override { return Run(L"OnViewLineColors"); }
    HRESULT OnViewBrushColors() override { return Run(L"OnViewBrushColors"); }
    HRESULT OnViewRefresh() override { return Run(L"OnViewRefresh"); }
    HRESULT OnViewFilter() override { return Run(L"OnViewFilter"); }
    HRESULT OnViewAutoDepend() override { return Run(L"OnViewAutoDepend"); }
    HRESULT OnViewSortable() override { return Run(L"OnViewSortable"); }
    HRESULT OnViewCalendarProperties() override { return Run(L"OnViewCalendarProperties"); }
    HRESULT OnViewCriticalPath() override { return Run(L"OnViewCriticalPath"); }
    // Pen and mouse mode don't exclude each other here. Choosing one neither checks it nor
    // unchecks the other, so a test that needs one of them checked sets their update states
    // itself.
    HRESULT OnViewPenMode() override { return Run(L"OnViewPenMode"); }
    HRESULT OnViewMouseMode() override { return Run(L"OnViewMouseMode"); }
    HRESULT OnViewCurrentTask() override { return Run(L"OnViewCurrentTask"); }
    HRESULT OnViewCurrentDate() override { return Run(L"OnViewCurrentDate"); }
    // The tree column commands leave the sheet's columns as they are, so a test of a column's
    // visibility can't use these entries as proof that it changed.
    HRESULT OnViewTreeLinkColumn() override { return Run(L"OnViewTreeLinkColumn"); }
    HRESULT OnViewTreeAttachmentsColumn() override { return Run(L"OnViewTreeAttachmentsColumn"); }
    HRESULT OnViewTreeNotesColumn() override { return Run(L"OnViewTreeNotesColumn"); }
    HRESULT OnViewTreePriorColumn() override { return Run(L"OnViewTreePriorColumn"); }
    HRESULT OnViewAddins() override { return Run(L"OnViewAddins"); }
    // The grid commands carry no cell, row or column. Which cell was active has to be checked on
    // the sheet, since calls holds the bare command name.
    HRESULT OnProjectGridName() override { return Run(L"OnProjectGridName"); }
    HRESULT OnProjectGridDuration() override { return Run(L"OnProjectGridDuration"); }
    HRESULT OnProjectGridPercent() override { return Run(L"OnProjectGridPercent"); }
    HRESULT OnProjectGridStartDate() override { return Run(L"OnProjectGridStartDate"); }
    HRESULT OnProjectGridEndDate() override { return Run(L"OnProjectGridEndDate"); }
    HRESULT OnProjectGridResources() override { return Run(L"OnProjectGridResources"); }
    HRESULT OnProjectGridCost() override { return Run(L"OnProjectGridCost"); }
    HRESULT OnProjectGridDepend() override { return Run(L"OnProjectGridDepend"); }
    HRESULT OnProjectGridLink() override { return Run(L"OnProjectGridLink"); }
    HRESULT OnProjectGridPriority() override { return Run(L"OnProjectGridPriority"); }
    HRESULT OnProjectGridAlwaysRight() override { return Run(L"OnProjectGridAlwaysRight"); }
    HRESULT OnProjectGridAlwaysDown() override { return Run(L"OnProjectGridAlwaysDown"); }
    HRESULT OnProjectGridParameters() override { return Run(L"OnProjectGridParameters"); }
    // Bold, italic and underline are not toggled: a second call adds a second entry and the answer
    // of the matching update handler stays as it was.
    HRESULT OnProjectGridBold() override { return Run(L"OnProjectGridBold"); }
    HRESULT OnProjectGridItalic() override { return Run(L"OnProjectGridItalic"); }
    HRESULT OnProjectGridUnderline() override { return Run(L"OnProjectGridUnderline"); }
    HRESULT OnProjectGridAlignLeft() override { return Run(L"OnProjectGridAlignLeft"); }
    HRESULT OnProjectGridAlignCenter() override { return Run(L"OnProjectGridAlignCenter"); }
    HRESULT OnProjectGridAlignRight() override { return Run(L"OnProjectGridAlignRight"); }
    // The menu tests judge input from list by the cell type and list found on the sheet and not by
    // this entry.
    HRESULT OnProjectGridInputFromList() override { return Run(L"OnProjectGridInputFromList"); }
    HRESULT OnProjectGridPasteLink() override { return Run(L"OnProjectGridPasteLink"); }
    // Reached from the menu's item 17, the last id the menu uses; the menu test expects this name
    // after a click on it.
    HRESULT OnProjectGridEditNames() override { return Run(L"OnProjectGridEditNames"); }
    HRESULT OnProjectGridCellType() override { return Run(L"OnProjectGridCellType"); }
    HRESULT OnProjectGridClear() override { return Run(L"OnProjectGridClear"); }
    HRESULT OnProjectGridAddRow() override { return Run(L"OnProjectGridAddRow"); }
    HRESULT OnProjectGridAddCol() override { return Run(L"OnProjectGridAddCol"); }
    HRESULT OnProjectGridDeleteRow() override { return Run(L"OnProjectGridDeleteRow"); }
    HRESULT OnProjectGridDeleteCol() override { return Run(L"OnProjectGridDeleteCol"); }
    // The update handlers share one contract: both pointers are written on each call, whatever the
    // caller had stored there, and S_OK is returned. With no entry in states the caller gets
    // VARIANT_TRUE and csUnchecked.
    HRESULT OnUpdateFileNew(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileNew", enabled, check);
    }
    HRESULT OnUpdateFileOpen(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileOpen", enabled, check);
    }
    // Asking for a state is itself recorded. A caller that asks about saving and then saves leaves
    // L"OnUpdateFileSave" followed by L"OnFileSave".
    HRESULT OnUpdateFileSave(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileSave", enabled, check);
    }
    HRESULT OnUpdateFileSaveAs(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileSaveAs", enabled, check);
    }
    HRESULT OnUpdateFileSaveSelectedAsTemplate(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileSaveSelectedAsTemplate", enabled, check);
    }
    HRESULT OnUpdateFileExport(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileExport", enabled, check);
    }
    HRESULT OnUpdateFileClose(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileClose", enabled, check);
    }
    // The print commands have separate states: disabling OnUpdateFilePrint leaves
    // OnUpdateFilePrintPreview and OnUpdateFilePrintParameters enabled, as the lookup needs the
    // whole name to match.
    HRESULT OnUpdateFilePrint(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFilePrint", enabled, check);
    }
    HRESULT OnUpdateFilePrintPreview(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFilePrintPreview", enabled, check);
    }
    HRESULT OnUpdateFileProperties(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileProperties", enabled, check);
    }
    HRESULT OnUpdateFileExportToExcel(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileExportToExcel", enabled, check);
    }
    HRESULT OnUpdateFileImportFromExcel(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileImportFromExcel", enabled, check);
    }
    HRESULT OnUpdateFileImportTasksFromExcel(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileImportTasksFromExcel", enabled, check);
    }
    HRESULT OnUpdateFileExportAllBook(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileExportAllBook", enabled, check);
    }
    HRESULT OnUpdateFilePrintParameters(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFilePrintParameters", enabled, check);
    }
    HRESULT OnUpdateFileExportToImage(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileExportToImage", enabled, check);
    }
    // Stands after the other file handlers although its command is declared earlier. The order in
    // this class has no effect on callers, because the slots of the virtual methods are fixed by
    // IActionHandler.
    HRESULT OnUpdateFileSaveAsTemplate(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFileSaveAsTemplate", enabled, check);
    }
    HRESULT OnUpdateEditCut(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateEditCut", enabled, check);
    }
    // The menu test shows the default overwriting the host's values: it passes in disabled and
    // checked, there is no entry for this name, and it gets back enabled and unchecked.
    HRESULT OnUpdateEditCopy(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateEditCopy", enabled, check);
    }
    // Enabled by default without looking at the clipboard; a test of an empty clipboard has to set
    // VARIANT_FALSE under this name.
    HRESULT OnUpdateEditPaste(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateEditPaste", enabled, check);
    }
    // Does not depend on earlier commands: undo is reported as enabled even when calls was empty
    // before the query.
    HRESULT OnUpdateEditUndo(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateEditUndo", enabled, check);
    }
    HRESULT OnUpdateEditRedo(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateEditRedo", enabled, check);
    }
    HRESULT OnUpdateTaskNew(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskNew", enabled, check);
    }
    // With the entry {VARIANT_FALSE, csChecked} this answers disabled and checked, which the menu
    // test uses to show that both halves travel through the add-in unchanged.
    HRESULT OnUpdateTaskDelete(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskDelete", enabled, check);
    }
    HRESULT OnUpdateTaskProperties(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskProperties", enabled, check);
    }
    HRESULT OnUpdateAddAttachment(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateAddAttachment", enabled, check);
    }
    HRESULT OnUpdateTaskEditLink(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskEditLink", enabled, check);
    }
    HRESULT OnUpdateTaskColor(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskColor", enabled, check);
    }
    // The position of the selected task plays no part, so moving up is enabled for the first task
    // too unless a test sets it otherwise.
    HRESULT OnUpdateTaskShiftUp(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskShiftUp", enabled, check);
    }
    HRESULT OnUpdateTaskShiftDown(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskShiftDown", enabled, check);
    }
    HRESULT OnUpdateTaskIndent(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskIndent", enabled, check);
    }
    HRESULT OnUpdateTaskOutdent(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskOutdent", enabled, check);
    }
    // Linking and unlinking are both enabled by default, whether or not tasks are selected or
    // already linked.
    HRESULT OnUpdateTaskDependencyLink(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskDependencyLink", enabled, check);
    }
    HRESULT OnUpdateTaskDependencyUnlink(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskDependencyUnlink", enabled, check);
    }
    HRESULT OnUpdateProjectChangeStartDate(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectChangeStartDate", enabled, check);
    }
    HRESULT OnUpdateRecognizeAllTasks(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateRecognizeAllTasks", enabled, check);
    }
    HRESULT OnUpdateTaskEditTabletTask(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateTaskEditTabletTask", enabled, check);
    }
    HRESULT OnUpdateViewProject(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewProject", enabled, check);
    }
    HRESULT OnUpdateViewFieldNames(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewFieldNames", enabled, check);
    }
    HRESULT OnUpdateViewAdjustTimeRange(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewAdjustTimeRange", enabled, check);
    }
    HRESULT OnUpdateViewTasks(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewTasks", enabled, check);
    }
    HRESULT OnUpdateViewResources(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewResources", enabled, check);
    }
    // The pane handlers answer unchecked by default even while a pane is visible, so a test about
    // a ticked pane item needs an entry with csChecked.
    HRESULT OnUpdateViewTreePane(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewTreePane", enabled, check);
    }
    HRESULT OnUpdateViewTimelinePane(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewTimelinePane", enabled, check);
    }
    HRESULT OnUpdateViewGanttChartPane(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewGanttChartPane", enabled, check);
    }
    HRESULT OnUpdateViewZoomIn(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewZoomIn", enabled, check);
    }
    HRESULT OnUpdateViewZoomOut(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewZoomOut", enabled, check);
    }
    HRESULT OnUpdateViewAutocorrectTaskDates(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewAutocorrectTaskDates", enabled, check);
    }
    HRESULT OnUpdateViewAutoAlign(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewAutoAlign", enabled, check);
    }
    HRESULT OnUpdateViewTextColors(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewTextColors", enabled, check);
    }
    HRESULT OnUpdateViewLineColors(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewLineColors", enabled, check);
    }
    HRESULT OnUpdateViewBrushColors(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewBrushColors", enabled, check);
    }
    HRESULT OnUpdateViewRefresh(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewRefresh", enabled, check);
    }
    HRESULT OnUpdateViewFilter(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewFilter", enabled, check);
    }
    HRESULT OnUpdateViewAutoDepend(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewAutoDepend", enabled, check);
    }
    HRESULT OnUpdateViewSortable(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewSortable", enabled, check);
    }
    HRESULT OnUpdateViewCalendarProperties(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewCalendarProperties", enabled, check);
    }
    HRESULT OnUpdateViewCriticalPath(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewCriticalPath", enabled, check);
    }
    // Answers independently of OnUpdateViewMouseMode; if a test checks both, both come back
    // checked.
    HRESULT OnUpdateViewPenMode(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewPenMode", enabled, check);
    }
    HRESULT OnUpdateViewMouseMode(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewMouseMode", enabled, check);
    }
    HRESULT OnUpdateViewCurrentTask(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewCurrentTask", enabled, check);
    }
    HRESULT OnUpdateViewCurrentDate(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewCurrentDate", enabled, check);
    }
    // The check given here comes from states and not from the sheet, so it can differ from what
    // the tree shows.
    HRESULT OnUpdateViewTreeLinkColumn(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewTreeLinkColumn", enabled, check);
    }
    HRESULT OnUpdateViewTreeAttachmentsColumn(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewTreeAttachmentsColumn", enabled, check);
    }
    HRESULT OnUpdateViewTreeNotesColumn(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewTreeNotesColumn", enabled, check);
    }
    HRESULT OnUpdateViewTreePriorColumn(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewTreePriorColumn", enabled, check);
    }
    HRESULT OnUpdateViewAddins(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateViewAddins", enabled, check);
    }
    HRESULT OnUpdateProjectGridName(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridName", enabled, check);
    }
    HRESULT OnUpdateProjectGridDuration(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridDuration", enabled, check);
    }
    HRESULT OnUpdateProjectGridPercent(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridPercent", enabled, check);
    }
    HRESULT OnUpdateProjectGridStartDate(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridStartDate", enabled, check);
    }
    HRESULT OnUpdateProjectGridEndDate(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridEndDate", enabled, check);
    }
    HRESULT OnUpdateProjectGridResources(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridResources", enabled, check);
    }
    HRESULT OnUpdateProjectGridCost(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridCost", enabled, check);
    }
    HRESULT OnUpdateProjectGridDepend(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridDepend", enabled, check);
    }
    HRESULT OnUpdateProjectGridLink(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridLink", enabled, check);
    }
    HRESULT OnUpdateProjectGridPriority(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridPriority", enabled, check);
    }
    HRESULT OnUpdateProjectGridAlwaysRight(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridAlwaysRight", enabled, check);
    }
    HRESULT OnUpdateProjectGridAlwaysDown(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridAlwaysDown", enabled, check);
    }
    HRESULT OnUpdateProjectGridParameters(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridParameters", enabled, check);
    }
    // Shares its key with no other handler, so clearing can be disabled while the row and column
    // handlers below stay enabled.
    HRESULT OnUpdateProjectGridClear(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridClear", enabled, check);
    }
    HRESULT OnUpdateProjectGridBold(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridBold", enabled, check);
    }
    HRESULT OnUpdateProjectGridItalic(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridItalic", enabled, check);
    }
    HRESULT OnUpdateProjectGridUnderline(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridUnderline", enabled, check);
    }
    // The three alignments are looked up one by one, so a cell with one alignment is described by
    // three entries if the other two must differ from the default.
    HRESULT OnUpdateProjectGridAlignLeft(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridAlignLeft", enabled, check);
    }
    HRESULT OnUpdateProjectGridAlignCenter(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridAlignCenter", enabled, check);
    }
    HRESULT OnUpdateProjectGridAlignRight(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridAlignRight", enabled, check);
    }
    HRESULT OnUpdateProjectGridInputFromList(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridInputFromList", enabled, check);
    }
    HRESULT OnUpdateProjectGridPasteLink(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridPasteLink", enabled, check);
    }
    // Asked for the menu's item 17, while the item's click goes to OnProjectGridEditNames; the two
    // leave different names in calls.
    HRESULT OnUpdateProjectGridEditNames(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridEditNames", enabled, check);
    }
    HRESULT OnUpdateProjectGridCellType(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridCellType", enabled, check);
    }
    HRESULT OnUpdateProjectGridAddRow(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridAddRow", enabled, check);
    }
    HRESULT OnUpdateProjectGridAddCol(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridAddCol", enabled, check);
    }
    HRESULT OnUpdateProjectGridDeleteRow(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridDeleteRow", enabled, check);
    }
    HRESULT OnUpdateProjectGridDeleteCol(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateProjectGridDeleteCol", enabled, check);
    }
    // Kept with its update handler here, away from the other print commands; the recording is the
    // same as for them.
    HRESULT OnFilePrintTaskNotes() override { return Run(L"OnFilePrintTaskNotes"); }
    HRESULT OnUpdateFilePrintTaskNotes(VARIANT_BOOL* enabled, RuxCheckState* check) override
    {
        return Update(L"OnUpdateFilePrintTaskNotes", enabled, check);
    }
    // The double click carries no task or position, so a test learns that it was passed on but not
    // for which task.
    HRESULT OnTaskNotesDblClick() override { return Run(L"OnTaskNotesDblClick"); }
    HRESULT OnTaskAttachmentDblClick() override { return Run(L"OnTaskAttachmentDblClick"); }

private:
    // The name is copied into a std::wstring that calls owns. The fixed S_OK means a caller's
    // handling of a failed command can't be exercised through this class.
    HRESULT Run(const wchar_t* name)
    {
        calls.emplace_back(name);
        return S_OK;
    }
    // Both pointers must be valid, since they are written without a check. What they held before
    // is not read, so an answer can't depend on the caller's earlier state.
    HRESULT Update(const wchar_t* name, VARIANT_BOOL* enabled, RuxCheckState* check)
    {
        // Recorded before the lookup and whether or not an entry exists, so a query answered by
        // the default shows up in calls as well.
        calls.emplace_back(name);
        // Looked up afresh on each query, so a test may change states between two queries and the
        // second one sees the new values. Entries should use VARIANT_TRUE, which is -1: a plain
        // true would be stored as 1 and fail a comparison with VARIANT_TRUE.
        const auto found = states.find(name);
        *enabled = found != states.end() ? found->second.first : VARIANT_TRUE;
        *check = found != states.end() ? found->second.second : csUnchecked;
        return S_OK;
    }
};

} // namespace rux::taskscope::tests
