// The sheet half of the project view: the document's and the sheet's events,
// handed to the binding, filling and tree operations and to cell editing. It
// stands apart from them, as nothing includes it: each of them may include the
// sheet's context without including the others.

#include "addins/taskscope/TaskscopeSheet.h"
#include "addins/taskscope/edit/CellEditing.h"
#include "addins/taskscope/edit/ResourceCompletion.h"
#include "addins/taskscope/edit/SheetKeys.h"
#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetCommands.h"
#include "addins/taskscope/sheet/SheetContext.h"
#include "addins/taskscope/sheet/SheetDrawing.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/tree/TreeCollapse.h"
#include "platform/win/messages/VirtualKeys.h"

namespace rux::taskscope {

namespace {

constexpr int kSliceMilliseconds = 10;

class ProjectSheet final : public TaskscopeSheet, private _IDocumentEventsHandler, private _IGridEventsHandler {
public:
    explicit ProjectSheet(TaskscopeContext& shared) : context_(shared), commands_(CreateSheetCommands(context_))
    {
        context_.sheetHandler = this;
        // An opening fills what the window shows at once, the rest in slices of a few milliseconds between
        // which the program answers. The first slice is as long as the others: it holds many screens of
        // rows, and whatever it did beyond those would only hold up the window's first answer.
        context_.fillSlices = {0, kSliceMilliseconds, 0, kSliceMilliseconds};
    }

    _IDocumentEventsHandler& DocumentEvents() override { return *this; }
    _IGridEventsHandler& SheetEvents() override { return *this; }
    HRESULT AddOptionsPage() override { return commands_->AddOptionsPage(); }
    HRESULT RemoveCommands() override { return commands_->Remove(); }

private:
    // The document's events.
    HRESULT FileOpen(BSTR fileName) override { return OnFileOpen(context_, fileName); }
    HRESULT FileSave(BSTR) override { return OnFileSave(context_); }
    HRESULT FileClose(BSTR) override { return OnFileClose(context_); }
    HRESULT CreateNewDocument() override { return OnCreateNewDocument(context_); }
    HRESULT TaskNew(LONG id) override { return OnTaskNew(context_, id); }
    HRESULT TaskDelete(LONG id) override { return OnTaskDelete(context_, id); }
    HRESULT TaskUpdate(LONG id, RuxTaskProperty bits) override { return OnTaskUpdate(context_, id, bits); }
    HRESULT TaskMove(LONG id) override { return OnTaskMove(context_, id); }
    HRESULT ResourceUpdate(LONG id, RuxResourceProperty bits) override { return OnResourceUpdate(context_, id, bits); }
    HRESULT ResourceDelete(LONG) override
    {
        context_.resourceIndex.Forget();
        return S_OK;
    }
    HRESULT ParametersChanged() override { return OnParametersChanged(context_); }
    HRESULT BeginningTransaction(BSTR) override { return OnBeginningTransaction(context_); }
    HRESULT EndingTransaction() override { return OnEndingTransaction(context_); }

    // The sheet's events.
    HRESULT DrawItem(LONG col, LONG row, LONG dc, LONG left, LONG top, LONG right, LONG bottom, LONG) override
    {
        return DrawSheetItem(context_, col, row, HandleFromLong<HDC>(dc), left, top, right, bottom);
    }
    HRESULT Click(LONG col, LONG row) override
    {
        FinishFill(context_);
        return context_.sheet ? ClickTreeCell(context_.Tree(), col, row) : S_OK;
    }
    HRESULT ResetCaptionCells() override { return OnResetCaptionCells(context_); }
    // The commands, the export and a row drag work on every row: a fill under way finishes first. So do
    // an edit and the sheet's keys; a move of the pointer, the drawing and a change of cell do not need it.
    HRESULT RightClick(LONG, LONG, VARIANT_BOOL* handled) override
    {
        FinishFill(context_);
        return commands_->RightClick(handled);
    }
    HRESULT DblClick(LONG col, LONG row) override
    {
        FinishFill(context_);
        return commands_->DblClick(col, row);
    }
    HRESULT Export(VARIANT_BOOL before) override
    {
        FinishFill(context_);
        return commands_->Export(before);
    }
    HRESULT MouseDown(LONG, LONG, SHORT x, SHORT y) override
    {
        FinishFill(context_);
        ForgetKeptCell(edit_);
        edit_.pointerDown = true;
        return commands_->MouseDown(x, y);
    }
    HRESULT MouseMove(LONG, LONG, SHORT x, SHORT y) override { return commands_->MouseMove(x, y); }
    HRESULT MouseUp(LONG, LONG, SHORT x, SHORT y) override
    {
        edit_.pointerDown = false;
        return commands_->MouseUp(x, y);
    }

    HRESULT BeforeEditMode(LONG col, LONG row, BeforeEditModeActionConstants, VARIANT*, VARIANT* cancel) override
    {
        FinishFill(context_);
        return OnBeforeEditMode(context_, col, row, cancel);
    }
    HRESULT EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL changeMade) override
    {
        FinishFill(context_);
        return OnEditMode(context_, edit_, col, row, mode, changeMade != VARIANT_FALSE);
    }
    HRESULT LeaveCell(LONG col, LONG row, LONG newCol, LONG newRow, VARIANT_BOOL* cancel) override
    {
        return OnLeaveCell(context_, edit_, col, row, newCol, newRow, cancel);
    }
    HRESULT KeyDown(SHORT* key, SHORT shift) override
    {
        FinishFill(context_);
        if (key == nullptr)
            return E_POINTER;
        // The sheet tells of Enter and Escape before it ends an edit with them, also where the host
        // offered it no key.
        edit_.lastKey = *key;
        OnKeyAfterEdit(edit_, *key);
        const HRESULT hr = OnSheetKeyDown(context_, HostTaskCommands(context_), *key, shift);
        // Delete acts on tasks here: the spreadsheet does not empty the cells of tasks that stay.
        if (*key == VK_DELETE)
            *key = 0;
        return hr;
    }
    HRESULT FillSelectedTasks(IEnumTasks* selected) override { return OnFillSelectedTasks(context_, selected); }
    HRESULT FillSelectedTaskID(LONG* taskId) override { return OnFillSelectedTaskID(context_, taskId); }
    HRESULT EditChange(LONG col, LONG row) override
    {
        OnEditorTextChanged(context_, edit_, col, row);
        return OnEditChange(context_, edit_, col, row);
    }
    HRESULT HandleKeyDown(SHORT key, VARIANT_BOOL* handled) override
    {
        return OnHandleKeyDown(context_, edit_, key, handled);
    }

    SheetContext context_;
    EditState edit_;
    std::unique_ptr<SheetCommands> commands_;
};

} // namespace

std::unique_ptr<TaskscopeSheet> CreateTaskscopeSheet(TaskscopeContext& context)
{
    return std::make_unique<ProjectSheet>(context);
}

} // namespace rux::taskscope
