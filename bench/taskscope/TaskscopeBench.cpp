// Times the project view's sheet on a project of N tasks in the real chart
// control: a three-level tree (ten groups of N/10 tasks, sub-groups of ten),
// a finish-to-start chain through the leaves of every sub-group, one resource
// per leaf among N/10, a note on every tenth task. The control's task and
// transaction events reach the sheet as the main program passes them on.
// The chain steps come last: they first join the sub-groups' chains into one
// chain through all leaves. Prints "<step> <N> <milliseconds>".

#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetContext.h"
#include "addins/taskscope/sheet/SheetDrawing.h"
#include "addins/taskscope/sheet/tests/ControlEventRelay.h"
#include "addins/taskscope/sheet/tests/DocumentDouble.h"
#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"
#include "bench/taskscope/EditBench.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/host/ControlHost.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>

#include <algorithm>
#include <memory>
#include <vector>

using rux::taskscope::SheetContext;
using rux::taskscope::TaskscopeContext;
using rux::taskscope::tests::ControlEventRelay;
using rux::taskscope::tests::DocumentDouble;
namespace ts = rux::taskscope;

// The commands' steps (CommandBench.cpp).
void RunCommandSteps(SheetContext& context, long size);

namespace {

LONG IdOf(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

struct Project {
    std::vector<CComPtr<ITask>> groups, leaves;
    // The first leaf of every sub-group's chain but the first.
    std::vector<std::size_t> chainStarts;
};

Project Build(ITaskTree* tree, IResources* resources, long size)
{
    Project project;
    const long groupSize = std::max(10L, size / 10);
    std::vector<CComPtr<IResource>> pool;
    for (long at = 0; at < std::max(1L, size / 10); ++at) {
        CComPtr<IResource> resource;
        CheckResult(resources->Add(CComBSTR((L"R" + std::to_wstring(at)).c_str()), &resource), "Add resource");
        pool.push_back(resource);
    }
    CComPtr<ITask> group, subgroup, previous;
    for (long at = 0; at < size; ++at) {
        CComPtr<ITask> task;
        const LONG parent = at % groupSize == 0 ? 0 : at % 10 == 0 ? IdOf(group) : IdOf(subgroup);
        CheckResult(tree->AddTask(parent, -1, CComBSTR(L"task"), &task), "AddTask");
        if (at % 10 == 0)
            task->put_Notes(CComBSTR(L"note"));
        if (at % groupSize == 0) {
            group = task;
            project.groups.push_back(task);
            subgroup = task;
            continue;
        }
        if (at % 10 == 0) {
            subgroup = task;
            previous = nullptr;
            continue;
        }
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        task->get_Resources(&assigned);
        assigned->Add(pool[static_cast<std::size_t>(at) % pool.size()], &assignment);
        if (previous)
            tree->DependencyLink(IdOf(previous), IdOf(task), dtFinishToStart);
        else if (!project.leaves.empty())
            project.chainStarts.push_back(project.leaves.size());
        previous = task;
        project.leaves.push_back(task);
    }
    return project;
}

void Run(long size)
{
    HWND frame = CreateWindowExW(0, L"RuxTaskscopeBench.Frame", L"", WS_POPUP, 0, 0, 1200, 800, nullptr, nullptr,
                                 nullptr, nullptr);
    CComPtr<IGanttChartControl> control;
    HWND host = nullptr;
    CheckResult(ControlHost::Create(frame, RECT{0, 0, 1200, 800}, WS_CHILD | WS_VISIBLE, 0, 1,
                                    L"RuxGanttChart2.Control", IGanttChartControl::iid,
                                    reinterpret_cast<void**>(&control), &host),
                "the chart control");
    CComPtr<DocumentDouble> document = MakeComObject<DocumentDouble>(control.p);
    TaskscopeContext shared;
    shared.document = document;
    control->get_TaskTree(&shared.taskTree);
    control->get_Grids(&shared.sheets);
    shared.sheets->get_Fields(&shared.fields);
    shared.sheetName = L"Project";
    CComPtr<IResources> resources;
    control->get_Resources(&resources);
    control->SetRedrawTree(VARIANT_FALSE);
    const Project project = Build(shared.taskTree, resources, size);
    control->SetRedrawTree(VARIANT_TRUE);

    SheetContext context(shared);
    // The control's task and transaction events reach the sheet as the main program passes them on.
    auto relay = std::make_unique<ControlEventRelay>(control.p, context);
    CheckResult(relay->Connected() ? S_OK : E_FAIL, "Advise");

    // The opening's fill in the slices the program runs it in: the opening with its first slice, then
    // the slices the event loop runs one after the other, the longest of them, and all of them.
    context.fillSlices = {0, 50, 0, 10};
    TimeStep("bind_first_slice", size, 1, [&] { CheckResult(ts::OnFileOpen(context), "FileOpen"); });
    double longest = 0;
    long slices = 0;
    TimeStep("fill_slices", size, 1, [&] {
        for (; context.fillTimer.Running(); ++slices) {
            const auto begin = BenchClock::now();
            context.fillTimer.RunStep();
            longest = std::max(longest, MillisecondsSince(begin));
        }
    });
    PrintStep("fill_slice_longest", size, longest, 1);
    PrintStep("fill_slice_count", size, double(slices), 0);
    ts::OnFileClose(context);
    context.fillSlices = {};
    TimeStep("bind_fill", size, 1, [&] { CheckResult(ts::OnFileOpen(context), "FileOpen"); });
    ITask* middle = project.leaves[project.leaves.size() / 2];
    TimeStep("edit_name", size, 3, [&] { middle->put_Name(CComBSTR(L"renamed")); });
    TimeStep("edit_resource", size, 3, [&] {
        CComPtr<ITaskResources> assigned;
        middle->get_Resources(&assigned);
        assigned->DeleteAll();
    });
    ITask* group = project.groups[project.groups.size() / 2];
    TimeStep("new_task", size, 3, [&] {
        CComPtr<ITask> task;
        CheckResult(shared.taskTree->AddTask(IdOf(group), 1, CComBSTR(L"new"), &task), "AddTask");
    });
    // The control passes a new link on as a change of the dependent task's dependencies.
    TimeStep("link", size, 3, [&] {
        shared.taskTree->DependencyLink(IdOf(project.leaves.front()), IdOf(project.leaves.back()), dtStartToStart);
    });
    TimeStep("move", size, 1, [&] { ts::OnTaskMove(context, IdOf(middle)); });
    TimeStep("collapse", size, 2, [&] {
        group->put_Collapsed(VARIANT_TRUE);
        group->put_Collapsed(VARIANT_FALSE);
    });
    RunCommandSteps(context, size);
    // What the sheet draws for one screen of rows: the tree glyphs and the name cells of 40 rows.
    HDC screen = GetDC(frame);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 800);
    HGDIOBJ old = SelectObject(memory, bitmap);
    LONG headerCols = 1;
    context.sheet->get_RowHeaderCols(&headerCols);
    const LONG nameCol = ts::ColumnOf(context.sheet, L"Task Name");
    PrintStep("paint", size,
              MedianMilliseconds(5,
                                 [&](int) {
                                     for (LONG row = 1; row <= 40; ++row) {
                                         const LONG top = (row - 1) * 300;
                                         for (LONG col = -999; col <= headerCols - 1001; ++col)
                                             ts::DrawSheetItem(context, col, row, memory, (col + 999) * 300, top,
                                                               (col + 1000) * 300, top + 300);
                                         ts::DrawSheetItem(context, nameCol, row, memory, 3000, top, 9000, top + 300);
                                     }
                                 }),
              3);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(frame, screen);

    RunEditSteps(context, middle, size);

    // One chain through all leaves: each sub-group's chain follows the one before it, and the
    // middle leaf, whose predecessors the typing above replaced, follows the leaf before it again.
    for (std::size_t first : project.chainStarts)
        shared.taskTree->DependencyLink(IdOf(project.leaves[first - 1]), IdOf(project.leaves[first]), dtFinishToStart);
    const std::size_t middleAt = project.leaves.size() / 2;
    shared.taskTree->DependencyLink(IdOf(project.leaves[middleAt - 1]), IdOf(middle), dtFinishToStart);
    // The head of the chain moved by days in the host's transaction: every leaf along the chain follows.
    const auto shiftChain = [&](double days) {
        control->BeginTransaction(CComBSTR(L"ucModifyTask"));
        DATE start = 0;
        project.leaves.front()->get_StartDate(&start);
        project.leaves.front()->put_StartDate(start + days);
        control->EndTransaction();
    };
    DATE lastStart = 0, lastStartShifted = 0;
    project.leaves.back()->get_StartDate(&lastStart);
    PrintStep("chain_shift", size, MedianMilliseconds(5, [&](int) { shiftChain(7); }), 1);
    project.leaves.back()->get_StartDate(&lastStartShifted);
    CheckResult(lastStartShifted > lastStart ? S_OK : E_FAIL, "the shift reaching the chain's last leaf");
    RunChainEditStep("edit_duration_chain", context, middle, size);

    relay.reset();
    // The same edits with the view no longer told: what the chart control alone costs.
    PrintStep("chain_shift_model", size, MedianMilliseconds(5, [&](int) { shiftChain(-7); }), 1);
    RunChainEditStep("edit_duration_chain_model", context, middle, size);
    ts::OnFileClose(context);
    DestroyWindow(frame);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    UseOwnRegistry("taskscope_bench");
    QApplication application(argc, argv);
    RegisterModulesBeside(argv[0], {"libruxspread.so", "RuxGanttChartControl.so"});
    WNDCLASSW description{};
    description.lpfnWndProc = DefWindowProcW;
    description.lpszClassName = L"RuxTaskscopeBench.Frame";
    RegisterClassW(&description);
    for (long size : BenchSizes(argc, argv, {1000, 10000}))
        Run(size);
    return 0;
}
