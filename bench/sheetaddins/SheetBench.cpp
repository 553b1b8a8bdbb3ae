// The sheet add-ins' steps on a project of N tasks in the real chart control:
// a three-level tree (ten groups of N/10 tasks, sub-groups of ten), one
// finish-to-start chain through the leaves, one resource per leaf.
//   snapshot           a snapshot sheet of the N tasks taken from the menu
//   cost_sheet         the total-cost sheet rebuilt by its command
//   select_user_sheet  a user sheet of 1,000 formula cells over the project's
//                      sheet functions selected: every listed cell evaluated again

#include "addins/sheets/folioset/UserlistGrid.h"
#include "addins/sheets/frame/SheetAttributes.h"
#include "addins/sheets/snapshots/SnapshotGrid.h"
#include "addins/sheets/tallyup/TallyupGrid.h"
#include "addins/sheets/tests/ApplicationDouble.h"
#include "bench/sheetaddins/SheetAddinsBench.h"
#include "bench/support/BenchTiming.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/windows/WindowApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using rux::sheets::kUserlistsTag;
using rux::sheets::SnapshotGrid;
using rux::sheets::TallyupGrid;
using rux::sheets::UserlistGrid;
using rux::sheets::WriteSheetAttribute;
using rux::sheets::tests::ApplicationDouble;
using rux::sheets::tests::DocumentDouble;

namespace {

// The same at every project size, so the number of evaluated cells does not grow with N.
constexpr LONG kFormulaCells = 1000;

LONG IdOf(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

void Check(HRESULT hr, const char* what)
{
    // Used where a failure would leave a later step nothing to measure; std::exit ends the run at
    // once, without releasing the callers' pointers.
    if (FAILED(hr)) {
        std::fprintf(stderr, "sheet_addins_bench: %s failed (0x%08x)\n", what, static_cast<unsigned>(hr));
        std::exit(1);
    }
}

// Makes the tree in one pass, each task's place following from its index; the summaries count
// towards size. With 1000 tasks a group starts at every 100th index and a sub-group at every other
// 10th, the rest being leaves.
void Build(IGanttChartControl* control, long size)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IResources> resources;
    control->get_TaskTree(&tree);
    control->get_Resources(&resources);
    // Below 100 tasks the group size stays at 10, so every tenth task starts a group and there are
    // no sub-groups.
    const long groupSize = std::max(10L, size / 10);
    std::vector<CComPtr<IResource>> pool;
    // One resource per ten tasks and at least one, because the pool's size is the divisor when
    // leaves pick their resource.
    for (long at = 0; at < std::max(1L, size / 10); ++at) {
        CComPtr<IResource> resource;
        Check(resources->Add(CComBSTR((L"R" + std::to_wstring(at)).c_str()), &resource), "adding a resource");
        resource->put_Cost(10);
        pool.push_back(resource);
    }
    CComPtr<ITask> group, subgroup, previous;
    for (long at = 0; at < size; ++at) {
        CComPtr<ITask> task;
        // A parent of 0 makes a root task. Index 200 of 1000 is a root, 210 goes below that group,
        // and 211 to 219 below 210.
        const LONG parent = at % groupSize == 0 ? 0 : at % 10 == 0 ? IdOf(group) : IdOf(subgroup);
        Check(tree->AddTask(parent, -1, CComBSTR(L"task"), &task), "adding a task");
        if (at % groupSize == 0) {
            // The group also stands in as the sub-group, so indexes 1 to 9 hang directly below it
            // until index 10 opens a real one.
            group = subgroup = task;
            continue;
        }
        if (at % 10 == 0) {
            subgroup = task;
            continue;
        }
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        task->get_Resources(&assigned);
        // Leaves share the pool in turn: with 100 resources, tasks 1, 101 and 201 all get R1.
        assigned->Add(pool[static_cast<std::size_t>(at) % pool.size()], &assignment);
        // Summaries have left the loop by now, so the chain joins leaves only and runs on across
        // groups: 9 links to 11. The first leaf has no predecessor.
        if (previous)
            tree->DependencyLink(IdOf(previous), IdOf(task), dtFinishToStart);
        previous = task;
    }
}

HRESULT Connect(_IDTExtensibility2* addin, IDispatch* application)
{
    // The add-in is handed over as its own instance object, with no custom arguments.
    SAFEARRAY* custom = nullptr;
    return addin->OnConnection(application, ext_cm_Startup, addin, &custom);
}

void Disconnect(_IDTExtensibility2* addin)
{
    SAFEARRAY* custom = nullptr;
    addin->OnDisconnection(ext_dm_UserClosed, &custom);
}

void Snapshot(ApplicationDouble* application, long size)
{
    CComPtr<SnapshotGrid> addin = MakeComObject<SnapshotGrid>();
    Check(Connect(addin, application), "connecting the snapshots");
    // Connecting and disconnecting stay outside the measured time, here and in the steps below.
    TimeStep("snapshot", size, 1, [&] { addin->AddSnapshotSheet(); });
    Disconnect(addin);
}

void CostSheet(ApplicationDouble* application, long size)
{
    CComPtr<TallyupGrid> addin = MakeComObject<TallyupGrid>();
    Check(Connect(addin, application), "connecting the total-cost sheet");
    // The timed click goes to the last command in the application double's list, so nothing else
    // may add a command between the connection and the click.
    addin->CostSheet()->put_Active(VARIANT_TRUE);
    // The command on the active sheet rebuilds it in place.
    TimeStep("cost_sheet", size, 1, [&] { application->commands.back()->Click(); });
    Disconnect(addin);
}

// A user sheet whose listed formula cells each read the project's functions and a neighbour.
CComPtr<IGrid> FormulaSheet(IGrids* grids)
{
    // All cells are written before the add-in is connected, so filling the sheet is not part of
    // the measured step.
    CComPtr<IGrid> sheet;
    Check(grids->Add(CComBSTR(L"Formulas"), &sheet), "adding the user sheet");
    WriteSheetAttribute(sheet, rux::sheets::kProgIdAttribute, kUserlistsTag);
    sheet->put_MaxRows(kFormulaCells + 10);
    std::wstring list;
    for (LONG row = 1; row <= kFormulaCells; ++row) {
        // The neighbour the formula reads: column 1 holds the row's own number.
        sheet->SetText(1, row, CComVariant(static_cast<double>(row)));
        // Row 2 gets PROJECTCOST()+A2 and row 3 PROJECTDURATION()*2+A3.
        const std::wstring formula = row % 2 == 0 ? L"PROJECTCOST()+A" + std::to_wstring(row)
                                                  : L"PROJECTDURATION()*2+A" + std::to_wstring(row);
        // The column and row set here choose the cell that the note and the formula go to.
        sheet->put_Col(2);
        sheet->put_Row(row);
        sheet->put_CellNote(CComBSTR(formula));
        sheet->put_Formula(CComBSTR(formula));
        // A flat list of column and row pairs: the first three rows give "2,1,2,2,2,3".
        list += (list.empty() ? L"" : L",") + std::wstring(L"2,") + std::to_wstring(row);
    }
    WriteSheetAttribute(sheet, L"Formulas", list);
    return sheet;
}

void SelectUserSheet(ApplicationDouble* application, IGrids* grids, long size)
{
    CComPtr<IGrid> sheet = FormulaSheet(grids);
    CComPtr<IGrid> other;
    grids->Add(CComBSTR(L"Other"), &other);
    // Another sheet has to be active first, or activating the user sheet in the timed step would
    // change nothing.
    other->put_Active(VARIANT_TRUE);
    CComPtr<UserlistGrid> addin = MakeComObject<UserlistGrid>();
    Check(Connect(addin, application), "connecting the user sheets");
    TimeStep("select_user_sheet", size, 1, [&] { sheet->put_Active(VARIANT_TRUE); });
    Disconnect(addin);
}

} // namespace

// Expects the frame's window class to be registered by the program already. The three steps share
// one control and one project, so each runs on the document as the step before left it.
void RunSheetBench(long size)
{
    HWND frame = CreateWindowExW(0, L"RuxSheetAddinsBench.Frame", L"", WS_POPUP, 0, 0, 1200, 800, nullptr, nullptr,
                                 nullptr, nullptr);
    CComPtr<IGanttChartControl> control;
    HWND host = nullptr;
    Check(ControlHost::Create(frame, RECT{0, 0, 1200, 800}, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                              IGanttChartControl::iid, reinterpret_cast<void**>(&control), &host),
          "the chart control");
    // The tree is laid out once when the project is built, not after every task added.
    control->SetRedrawTree(VARIANT_FALSE);
    Build(control, size);
    control->SetRedrawTree(VARIANT_TRUE);
    CComPtr<DocumentDouble> document = MakeComObject<DocumentDouble>(control.p);
    CComPtr<ApplicationDouble> application = MakeComObject<ApplicationDouble>();
    application->document = document;
    CComPtr<IGrids> grids;
    control->get_Grids(&grids);
    Snapshot(application, size);
    CostSheet(application, size);
    SelectUserSheet(application, grids, size);
    // Released by hand because the locals would otherwise live until after DestroyWindow; the
    // doubles go before the window and the control pointer last.
    grids.Release();
    application.Release();
    document.Release();
    DestroyWindow(frame);
    control.Release();
}
