/*
 * Adds two tasks to the open document, one named in handwriting and one with a typed and a
 * handwritten note, and pictures the first in the main window and the second in the preview of the
 * printed notes. The handwriting is computed from sine curves and stored on the tasks as encoded
 * ink text. Both tasks are still in the document on return.
 */
#include "tools/shellshots/NotesInkShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/taskui/printnotes/LayerNoteReaders.h"
#include "app/taskui/printnotes/RuxPrintTaskNotesDlg.h"

#include "platform/ink/isf/InkText.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

#include <cmath>

namespace {

using namespace rux::shell;

// A line of loops and a long final stroke, as a quickly written word looks.
std::wstring WrittenWord(COLORREF color)
{
    rux::ink::InkStroke loops;
    loops.color = color;
    // t runs from 0 to 12 in 121 points, a little over four turns. The sideways swing reaches 160
    // * 2.2 = 352 for one unit of t, more than the forward drift of 260, so the line doubles back
    // into loops instead of waves. It starts at 360, 500 and ends near x = 3367.
    for (int step = 0; step <= 120; ++step) {
        const double t = step / 10.0;
        loops.points.push_back(
            POINT{LONG(200 + t * 260 + 160 * std::cos(t * 2.2)), LONG(500 - 260 * std::sin(t * 2.2))});
    }
    rux::ink::InkStroke tail;
    tail.color = color;
    // A separate stroke, since it begins at 3500, 300, beyond the end of the loops. It runs 1200
    // units to the right, rising and falling by up to 400.
    for (int step = 0; step <= 30; ++step)
        tail.points.push_back(POINT{LONG(3500 + step * 40), LONG(300 + 400 * std::sin(step / 9.0))});
    return rux::ink::EncodeInkText({loops, tail});
}

// Clicks the task's row in the task tree, so that it alone is selected.
void ClickRow(IGanttChartControl& chart, ITask* task)
{
    LONG window = 0, top = 0, bottom = 0;
    chart.get_Hwnd(&window);
    HWND tree = FindDescendantByClass(HandleFromLong<HWND>(window), L"Rux Tree Control");
    // Without the tree window, the task or its bounds nothing is clicked and the selection stays
    // as it was.
    if (!tree || !task || chart.GetTaskTreeItemBounds(task, &top, &bottom) != S_OK)
        return;
    constexpr LONG kHeaderHeight = 16;
    // The row's bounds are taken as starting below the header, so its height is added to reach the
    // tree's own coordinates: a row from 0 to 20 is clicked at y = 16 + 10 = 26. SendMessageW
    // returns once the press is handled, so the release follows it in order.
    const LPARAM point = MAKELPARAM(WORD(60), WORD(kHeaderHeight + (top + bottom) / 2));
    SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(tree, WM_LBUTTONUP, 0, point);
    Settle();
}

CComPtr<ITask> AddTask(ITaskTree& tree, const wchar_t* name)
{
    CComPtr<ITask> task;
    tree.AddTask(0, -1, CComBSTR(name), &task);
    return task;
}

} // namespace

bool SaveNotesInkShots(GanttApplication& application, const QDir& folder)
{
    RuxGanttDisplayApplication& central = *application.Central();
    CComPtr<ITaskTree> tree;
    if (FAILED(central.get_TaskTree(&tree)) || !tree)
        return false;
    // The name is left empty because the ink set below stands for it.
    CComPtr<ITask> written = AddTask(*tree, L"");
    if (!written)
        return false;
    written->put_BitmappedTask(VARIANT_TRUE);
    written->put_TabletData(CComBSTR(WrittenWord(RGB(20, 40, 160)).c_str()));
    // Another task is selected, so that the written name shows on the tree's own background.
    CComPtr<ITasks> roots;
    CComPtr<ITask> first;
    // The chart is fetched and the first root task looked up in one condition. If a part of it
    // fails, the click is left out and the picture still taken.
    if (IGanttChartControl* chart = central.ChartControl();
        chart && SUCCEEDED(tree->get_RootTasks(&roots)) && roots && SUCCEEDED(roots->Item(0, &first)))
        ClickRow(*chart, first);
    Settle();
    bool ok = Save(Shot(application.MainFrame()->Window()), folder, "ink-task-name.png");

    CComPtr<ITask> noted = AddTask(*tree, L"Measure the new rooms");
    noted->put_Notes(CComBSTR(L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Take the {\\b plan} of every "
                              L"room and note the {\\i doors} and windows.\\par}"));
    // The handwritten note is kept in an attribute beside the rich-text one. Both are set before
    // the preview is created.
    noted->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(WrittenWord(RGB(160, 20, 20)).c_str()));
    rux::printnotes::RuxPrintTaskNotesDlg preview(rux::printnotes::LayerNoteReaders());
    // The dialog gets its application before Create makes the window.
    preview.SetApplication(&central);
    if (preview.Create()) {
        preview.Window()->resize(900, 700);
        Settle();
        ok = Save(preview.Window()->grab(), folder, "print-task-notes.png") && ok;
        preview.DestroyWindow();
    } else {
        ok = false;
    }
    return ok;
}
