// The task tree window's reports, its clipboard keys and the icons and actions
// of its icon columns.

#include "chart/control/chartcontrol/ChartControlTreeOwner.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/WindowApi.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rux::control {

namespace {

// The stored ink of an empty note.
constexpr wchar_t kEmptyInkNote[] = L"AAUcA4CABA==";

// Turns what happens in the tree window into events for the clients, changes to the task, or
// repaints of the chart pane. An activated cell arrives in ColumnActivated, which picks the action
// by column number, while DrawCell picks the icon by the same numbers through CellImage. The two
// must therefore agree on what each column means. When the action edits the task here, the task is
// changed first and FireTaskChanged follows, so listeners read the new value.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str != nullptr ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

// A null string and an empty one both count as no text.
bool HasText(const CComBSTR& text)
{
    return text.m_str != nullptr && text.Length() > 0;
}

// The image of a task's icon cell: the priority, or a mark for a hyperlink, notes or attachments; 0 is blank.
int CellImage(ITask* task, int column)
{
    switch (column) {
    case 0: {
        RuxPriority priority = prNone;
        task->get_Priority(&priority);
        // The priority is itself the image index: 5 draws image 5. Priority 0 and values outside 0
        // to 9 give 0, which DrawCell leaves blank.
        return priority >= 0 && priority <= 9 ? int(priority) : 0;
    }
    case 1: {
        CComBSTR link;
        task->get_Link(&link);
        return HasText(link) ? 12 : 0;
    }
    case 2: {
        CComBSTR notes, ink;
        task->get_Notes(&notes);
        CComPtr<IAttributes> attributes;
        // The ink is looked up only when there are no typed notes, because typed notes alone
        // already decide the mark.
        if (!HasText(notes) && SUCCEEDED(task->get_Attributes(&attributes)) && attributes)
            attributes->GetAttribute(CComBSTR(L"TabletNoteData"), &ink);
        // The HasText test must stay first: it keeps a null `m_str` from reaching the string_view.
        const bool emptyInk = !HasText(ink) || std::wstring_view(ink.m_str) == kEmptyInkNote;
        return HasText(notes) || !emptyInk ? 13 : 0;
    }
    case 3: {
        CComPtr<IAttachments> attachments;
        // Stays 0 when the attachments cannot be read, so the cell is left blank.
        LONG count = 0;
        if (SUCCEEDED(task->get_Attachments(&attachments)) && attachments)
            attachments->get_Count(&count);
        return count != 0 ? 14 : 0;
    }
    default: return 0;
    }
}

} // namespace

void ChartControlTreeOwner::ColumnActivated(TaskTreeItem* item, int column)
{
    ITask* task = item != nullptr ? item->Task() : nullptr;
    // This test comes before the other columns, so an activation without a row raises TaskDblClick
    // with a null task whatever the column. Clients must accept null.
    if (column == 4 || item == nullptr)
        control_.events_.Raise(
            [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDblClick(sink, task); });
    else if (column == 0 && task != nullptr)
        CyclePriority(task);
    else if (column == 1 && task != nullptr)
        OpenTaskLink(task);
    else if (column == 2 && task != nullptr && HasNotes(task))
        control_.events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::ToggleNotesWnd(sink); });
    else if (column == 3) {
        control_.events_.Raise(
            [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskAttachmentsDblClick(sink, task); });
        // Told after the event has returned, so changes a client made to the attachments while
        // handling it are already in place. A row without a task raises the event only.
        if (task != nullptr)
            control_.events_.FireTaskChanged(task, tpAttachments);
    }
}

void ChartControlTreeOwner::SelectionChanged()
{
    control_.InvalidatePane();
    control_.events_.FireTaskSelected();
}

void ChartControlTreeOwner::KeyDown(UINT key, bool& handled)
{
    // The flag goes in with the caller's value and comes back with the clients' answer; if no
    // client touches it, `handled` keeps its value.
    VARIANT_BOOL flag = handled ? VARIANT_TRUE : VARIANT_FALSE;
    control_.events_.Raise(
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskTreeKeyDown(sink, LONG(key), &flag); });
    // Any value but VARIANT_FALSE counts as handled, not just VARIANT_TRUE.
    handled = flag != VARIANT_FALSE;
}

void ChartControlTreeOwner::ContextMenu(int x, int y)
{
    control_.events_.Raise(
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskTreeContextMenu(sink, x, y); });
}

void ChartControlTreeOwner::HeaderContextMenu(int x, int y)
{
    control_.events_.Raise(
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::HeaderTreeContextMenu(sink, x, y); });
}

void ChartControlTreeOwner::Scrolled()
{
    // The chart's rows follow the tree's.
    if (control_.paneHost_ != nullptr)
        if (HWND pane = GetWindow(control_.paneHost_, GW_CHILD)) {
            InvalidateRect(pane, nullptr, TRUE);
            // Paints at once instead of waiting for the queue to run dry, so the chart keeps step
            // with the tree during a long scroll.
            UpdateWindow(pane);
        }
}

void ChartControlTreeOwner::NameEdited(TaskTreeItem& item)
{
    // The name is copied into a std::wstring first, which guarantees the terminating null that
    // CComBSTR needs.
    if (item.Task() != nullptr)
        item.Task()->put_Name(CComBSTR(std::wstring(item.Name()).c_str()));
}

void ChartControlTreeOwner::EditTask(TaskTreeItem& item)
{
    ITask* task = item.Task();
    control_.events_.Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskEdit(sink, task); });
}

void ChartControlTreeOwner::CollapseChanged(TaskTreeItem& item)
{
    // The task reads its collapsed state from its row; the chart drops or adds the rows below it.
    control_.taskView_.RowsChanged();
    control_.InvalidatePane();
    if (ITask* task = item.Task())
        control_.events_.FireTaskChanged(task, tpCollapsed);
}

void ChartControlTreeOwner::Copy()
{
    control_.events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::ClipboardCopy(sink); });
}

void ChartControlTreeOwner::Cut()
{
    control_.events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::ClipboardCut(sink); });
}

void ChartControlTreeOwner::Paste()
{
    control_.events_.Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::ClipboardPaste(sink); });
}

void ChartControlTreeOwner::DrawCell(TaskTreeItem& item, int column, const RECT& cell, HDC dc)
{
    if (control_.treeImages_ == nullptr || item.Task() == nullptr)
        return;
    const int image = CellImage(item.Task(), column);
    // Centres a 16 by 16 icon by stepping back 8 from the middle. A cell from 100 to 130 has its
    // middle at 115, so the icon starts at 107.
    if (image != 0)
        ImageList_Draw(control_.treeImages_, image, dc, (cell.left + cell.right) / 2 - 8,
                       (cell.top + cell.bottom) / 2 - 8, ILD_NORMAL);
}

// The icon columns' actions.

void ChartControlTreeOwner::CyclePriority(ITask* task)
{
    RuxPriority priority = prNone;
    task->get_Priority(&priority);
    // Each activation goes one step up, 3 to 4 for example, and 9 starts over at prNone.
    task->put_Priority(priority == 9 ? prNone : static_cast<RuxPriority>(priority + 1));
    control_.events_.FireTaskChanged(task, tpPriority);
}

void ChartControlTreeOwner::OpenTaskLink(ITask* task)
{
    CComBSTR link, arguments;
    task->get_Link(&link);
    task->get_LinkArguments(&arguments);
    // These locals own the characters that `info` points to, so they must live until
    // ShellExecuteExW has returned.
    const std::wstring target = Text(link), extra = Text(arguments);
    if (target.empty())
        return;
    // The arguments go to the program as its parameters; the shell asks the
    // user before it runs what a document names. A failure is told below, once.
    SHELLEXECUTEINFOW info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = target.c_str();
    info.lpParameters = extra.empty() ? nullptr : extra.c_str();
    info.nShow = SW_SHOW;
    if (ShellExecuteExW(&info))
        return;
    // The message names the arguments too: a target `a.exe` with arguments `x` is shown as `a.exe
    // x`.
    const std::wstring shown = extra.empty() ? target : target + L" " + extra;
    const std::wstring message = L"Cannot execute - " + shown;
    MessageBoxW(control_.window_, message.c_str(), L"Rux Gantt Pro 2", MB_OK);
}

// Applies the same rule as column 2 of CellImage, so the notes event is raised just for cells that
// show the mark. A change to one belongs in the other as well.
bool ChartControlTreeOwner::HasNotes(ITask* task)
{
    CComBSTR notes;
    task->get_Notes(&notes);
    if (notes.Length() > 0)
        return true;
    CComPtr<IAttributes> attributes;
    CComBSTR ink;
    if (SUCCEEDED(task->get_Attributes(&attributes)) && attributes)
        attributes->GetAttribute(CComBSTR(L"TabletNoteData"), &ink);
    // Ink that was stored but holds nothing equals `kEmptyInkNote` and does not count as a note.
    return ink.Length() > 0 && Text(ink) != kEmptyInkNote;
}

} // namespace rux::control
