/*
 * Gives a selected task a rich-text note, pictures the note pane on its text tab, then loads drawn
 * strokes into the ink surface and pictures the ink tab. The pane is taken out of auto-hide for
 * this and put back afterwards, and one step is undone in the chart. The hyperlink dialog is
 * independent of the task and is pictured last, created without a modal loop.
 */
#include "tools/shellshots/NoteShots.h"
#include "tools/pictures/Pictures.h"
#include "tools/shellshots/TaskPaneShots.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/notes/HyperlinkDialog.h"
#include "app/taskui/notes/NoteInkSurface.h"
#include "app/taskui/notes/TaskNotePaneWidget.h"
#include "app/taskui/pane/TaskPanesController.h"

#include "platform/frame/PaneDocking.h"
#include "platform/ink/isf/InkText.h"
#include "platform/oleaut/text/ComBstr.h"

namespace {

using namespace rux::shell;

// A short note with a bold word, a list and a link.
constexpr const wchar_t* kNote =
    L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Order the desks {\\b before Friday}.\\par "
    L"{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1}Ask for three quotes\\par "
    L"{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1}Compare delivery dates\\par\\pard "
    L"Catalogue: {\\field{\\*\\fldinst HYPERLINK \"https://example.org/desks\"}{\\fldrslt desks}}\\par}";

// A handwritten "ok" and an underline, in ink units (26.5 to a pixel or so), loaded as stored ink.
void WriteStrokes(rux::notes::INoteInkSurface& ink)
{
    std::vector<rux::ink::InkStroke> strokes;
    // At 26.5 units to a pixel a width of 53 is two pixels. A COLORREF has blue in its high byte
    // and red in its low one, so 0x802000 is a dark blue and 0x0000C0 a red.
    auto stroke = [&strokes](std::initializer_list<POINT> points, COLORREF color) {
        rux::ink::InkStroke line;
        line.points.assign(points);
        line.color = color;
        line.width = 53;
        strokes.push_back(line);
    };
    // The strokes below are thus laid out in pixels: {60 * u, 40 * u} is the point 1560, 1040 in
    // ink units. The loop of the "o" closes because its last point repeats its first.
    constexpr LONG u = 26; // one pixel, roughly
    // "o": a closed loop.
    stroke({{60 * u, 40 * u},
            {45 * u, 45 * u},
            {40 * u, 60 * u},
            {45 * u, 75 * u},
            {60 * u, 80 * u},
            {75 * u, 75 * u},
            {80 * u, 60 * u},
            {75 * u, 45 * u},
            {60 * u, 40 * u}},
           0x802000);
    // "k": a stem and two strokes.
    stroke({{100 * u, 15 * u}, {100 * u, 80 * u}}, 0x802000);
    stroke({{130 * u, 40 * u}, {100 * u, 60 * u}, {135 * u, 80 * u}}, 0x802000);
    // An underline in red.
    stroke({{35 * u, 95 * u}, {90 * u, 98 * u}, {145 * u, 94 * u}}, 0x0000C0);
    // The strokes go in as encoded text, the form of stored ink, so no pen or mouse input has to
    // be imitated.
    ink.LoadInk(rux::ink::EncodeInkText(strokes));
    ink.SetPenWidth(2);
}

} // namespace

bool SaveNoteShots(GanttApplication& application, const QDir& folder)
{
    GanttMainFrame& frame = *application.MainFrame();
    rux::notes::TaskNotePaneWidget* pane = frame.NotePane();
    CComPtr<ITaskTree> tree;
    application.Central()->get_TaskTree(&tree);
    IGanttChartControl* chart = application.Central()->ChartControl();
    // Tested before the selection, the note or the pane is changed.
    if (!pane || !tree || !chart)
        return false;
    SelectLeafTasks(*chart, *tree, 1);
    CComPtr<ITask> task;
    // A success code other than S_OK, or a null task, also counts as no selection.
    if (tree->get_SelectedTask(&task) != S_OK || !task)
        return false;
    task->put_Notes(CComBSTR(kNote));
    // The note was put on the task directly and not typed into the pane, so the panes are told to
    // show the task anew.
    rux::pane::TaskPanesController::Instance().UpdateTaskPanes(task, tpAll, true);
    frame.Window().Panes().SetAutoHide(kTaskNotePane, false);
    // Tab 1 is the text and tab 0 the ink. Without a tab strip the text picture is still taken,
    // but the result ends up false.
    if (pane->TabStrip())
        pane->TabStrip()->SetActiveTab(1);
    Settle();
    bool ok = Save(Shot(frame.Window()), folder, "note-pane-text.png");
    if (pane->TabStrip() && pane->Ink()) {
        WriteStrokes(*pane->Ink());
        pane->TabStrip()->SetActiveTab(0);
        Settle();
        ok = Save(Shot(frame.Window()), folder, "note-pane-ink.png") && ok;
    } else {
        ok = false;
    }
    frame.Window().Panes().SetAutoHide(kTaskNotePane, true);
    // Undone after both pane pictures, which need the edited task.
    chart->Undo(1);

    // The fields are filled before Create, so the dialog has its texts when its window is made.
    // The window must exist for the grab, so it is destroyed after that.
    rux::notes::HyperlinkDialog dialog;
    dialog.hyperlink = L"https://example.org/desks";
    dialog.linkName = L"Desk catalogue";
    if (dialog.Create(&frame.Window())) {
        Settle();
        ok = Save(dialog.Window()->grab(), folder, "hyperlink-dialog.png") && ok;
        dialog.DestroyWindow();
    } else {
        ok = false;
    }
    return ok;
}
