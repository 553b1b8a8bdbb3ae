// Times typing into the project view on the bench's project: a cell committed
// with the rows the model's events rewrite, the blank row's new task, a
// priority key, and one keystroke of resource-name completion; the duration edit
// once more on one chain through all leaves, with and without the view told. Prints
// "<step> <N> <milliseconds>" (medians).

#include "bench/taskscope/EditBench.h"

#include "addins/taskscope/edit/CellEditing.h"
#include "addins/taskscope/edit/ResourceCompletion.h"
#include "addins/taskscope/edit/SheetKeys.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "bench/support/BenchTiming.h"
#include "platform/controls/CommonControls.h"
#include "platform/win/messages/InputApi.h"

#include <string>

using rux::taskscope::SheetContext;
namespace ts = rux::taskscope;

namespace {

constexpr int kRounds = 5;

// The in-cell editor the completion serves, its caret at the end of the text typed.
long g_caret = 0;

LRESULT BenchEditor(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == EM_CHARFROMPOS)
        return MAKELRESULT(WORD(g_caret), 0);
    return DefWindowProcW(window, message, wParam, lParam);
}

void Type(SheetContext& context, const wchar_t* column, LONG row, const std::wstring& text)
{
    const LONG col = ts::ColumnOf(context.sheet, column);
    context.sheet->put_Col(col);
    context.sheet->put_Row(row);
    context.sheet->put_Text(CComBSTR(text.c_str()));
    ts::EditState state;
    CheckResult(ts::OnEditMode(context, state, col, row, 0, true), "commit");
}

void TimeRounds(const char* step, long size, const std::function<void(int)>& work)
{
    PrintStep(step, size, MedianMilliseconds(kRounds, work), 3);
}

void TimeCompletion(SheetContext& context, LONG row, long size)
{
    WNDCLASSW editorClass{};
    editorClass.lpfnWndProc = BenchEditor;
    editorClass.lpszClassName = ts::kSheetEditorClass;
    RegisterClassW(&editorClass);
    HWND frame = CreateWindowExW(0, L"RuxTaskscopeBench.Frame", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND editor = CreateWindowExW(0, ts::kSheetEditorClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 18, frame, nullptr,
                                  nullptr, nullptr);
    SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BenchEditor));
    SetFocus(editor);
    ts::EditState state;
    state.list.pause = [](int) {};
    const LONG col = ts::ColumnOf(context.sheet, L"Resources");
    const auto keystroke = [&](const std::wstring& text) {
        context.sheet->put_Col(col);
        context.sheet->put_Row(row);
        context.sheet->put_Text(CComBSTR(text.c_str()));
        g_caret = static_cast<long>(text.size());
        CheckResult(ts::OnEditChange(context, state, col, row), "EditChange");
    };
    keystroke(L"R"); // opens and fills the list
    TimeRounds("complete", size, [&](int round) { keystroke(round % 2 == 0 ? L"R1" : L"R2"); });
    ts::CloseCompletionList(state);
    DestroyWindow(frame);
}

} // namespace

void RunChainEditStep(const char* step, SheetContext& context, ITask* leaf, long size)
{
    const LONG row = context.rows.RowOf(leaf);
    TimeRounds(step, size, [&](int round) { Type(context, L"Duration", row, round % 2 ? L"3w" : L"2w"); });
}

void RunEditSteps(SheetContext& context, ITask* leaf, long size)
{
    // The sheet holds every task row and the blank row under them.
    context.sheet->put_MaxRows(context.rows.Count() + 1);
    const LONG row = context.rows.RowOf(leaf);
    TimeRounds("edit_duration", size, [&](int round) { Type(context, L"Duration", row, round % 2 ? L"3w" : L"2w"); });
    TimeRounds("edit_depend", size, [&](int) { Type(context, L"Depend", row, L"FS2; SS5"); });
    TimeRounds("edit_resources", size,
               [&](int round) { Type(context, L"Resources", row, L"R1; Crane " + std::to_wstring(round)); });
    TimeRounds("blank_row_task", size, [&](int round) {
        Type(context, L"Task Name", context.rows.Count() + 1, L"new " + std::to_wstring(round));
    });
    const auto none = [](ts::TaskCommand) {};
    TimeRounds("key_priority", size, [&](int round) {
        context.sheet->SetActiveCell(1, row);
        CheckResult(ts::OnSheetKeyDown(context, none, static_cast<short>(round % 2 ? L'5' : L'6'), 2), "KeyDown");
    });
    TimeCompletion(context, row, size);
}
