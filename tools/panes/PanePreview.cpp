// Shows the task tree window and the Gantt chart pane (with its timeline) of a
// small sample project side by side in a window of their own, or draws them
// offscreen and saves the picture.

#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/control/ganttpane/tests/ChartControlDouble.h"
#include "chart/control/tasktree/TaskTreeWindow.h"
#include "chart/control/tasktree/tests/TaskTreeTestDoubles.h"
#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"
#include "common/Translator.h"
#include "platform/files/UserFolders.h"
#include "platform/win/PaintApi.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr DATE kMonday = 46076;  // 23 February 2026
constexpr int kTreeWidth = 330;
constexpr int kChartWidth = 870;
constexpr int kHeight = 420;


LONG Id(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

struct SampleTask {
    int parent;  // index into the table, -1 for a root
    const wchar_t* name;
    int startDay;
    int days;    // 0: a milestone
    LONG percent;
    COLORREF color;  // 0: the default
};

// A small office move: phases, their tasks, a milestone and links between them.
constexpr SampleTask kSample[] = {
    {-1, L"Planning", 0, 0, 0, 0},
    {0, L"Survey the new site", 0, 3, 100, 0},
    {0, L"Floor plan", 3, 4, 60, 0},
    {0, L"Budget approved", 7, 0, 0, 0},
    {-1, L"Preparation", 0, 0, 0, RGB(120, 180, 120)},
    {4, L"Order furniture", 8, 5, 30, 0},
    {4, L"Network cabling", 8, 8, 10, 0},
    {4, L"Pack archives", 10, 4, 0, 0},
    {-1, L"Move", 0, 0, 0, 0},
    {8, L"Moving day", 17, 2, 0, RGB(230, 160, 60)},
    {8, L"Unpack and set up", 19, 3, 0, 0},
    {8, L"Office open", 22, 0, 0, 0},
};

void BuildSample(ChartControlDouble& control, TaskTreeModel& tree, std::vector<CComPtr<ITask>>& tasks)
{
    std::vector<TaskTreeItem*> items;
    for (const SampleTask& row : kSample) {
        const LONG parentId = row.parent < 0 ? 0 : Id(tasks[static_cast<size_t>(row.parent)]);
        const DATE start = kMonday + row.startDay;
        CComPtr<ITask> task = control.AddTask(parentId, row.name, start, start + std::max(row.days - 1, 0));
        if (row.days == 0 && row.parent >= 0)
            task->put_IsMilestone(VARIANT_TRUE);
        if (row.percent != 0)
            task->put_PercentComplete(row.percent);
        if (row.color != 0) {
            CComPtr<ITaskAppearance> appearance;
            task->get_Appearance(&appearance);
            appearance->put_Color(row.color);
        }
        TaskTreeItemList& list = row.parent < 0 ? tree.Roots() : items[static_cast<size_t>(row.parent)]->Children();
        TaskTreeItem& item = list.AddItem(row.name);
        item.SetTask(task);
        items.push_back(&item);
        tasks.push_back(task);
    }
    const int links[][2] = {{1, 2}, {2, 3}, {3, 5}, {3, 6}, {5, 9}, {7, 9}, {9, 10}, {10, 11}};
    for (const auto& link : links)
        control.Tree()->DependencyLink(Id(tasks[static_cast<size_t>(link[0])]), Id(tasks[static_cast<size_t>(link[1])]),
                                       dtFinishToStart);
    control.RefreshRows();
}

HWND CreateHostWindow(DWORD style)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"RuxPreview.Host";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"RuxPreview.Host", L"Sample project", style | WS_VISIBLE, 0, 0, kTreeWidth + kChartWidth, kHeight,
                           nullptr, nullptr, nullptr, nullptr);
}

int ShowOrSave(const char* path)
{
    // A window of its own to show; a bare one to draw offscreen.
    HWND host = CreateHostWindow(path == nullptr ? WS_OVERLAPPEDWINDOW : WS_POPUP);
    CComPtr<ChartControlDouble> control = MakeComObject<ChartControlDouble>();
    tasktree_tests::RecordingOwner owner;
    TaskTreeWindow tree(owner, owner);
    // The tree's header sits level with the timeline strip, so its rows meet the chart's.
    tree.Create(host, RECT{0, 0, kTreeWidth, kHeight}, 1);
    tree.AddColumn(L"Priority", 30, false, RGB(240, 240, 240), nullptr);
    tree.AddColumn(L"Task", kTreeWidth - 34, true, RGB(255, 255, 255), nullptr);
    std::vector<CComPtr<ITask>> tasks;
    tree.Tree().SetRedraw(false);
    BuildSample(*control, tree.Tree(), tasks);
    tree.Tree().SetRedraw(true);
    tree.Tree().SelectItem(tree.Tree().FindItem(1));

    CComPtr<RuxGanttChartPane> pane = MakeComObject<RuxGanttChartPane>();
    pane->CreatePaneWindow(host, RECT{kTreeWidth, 0, kTreeWidth + kChartWidth, kHeight});
    pane->SetGanttChartControl(control);
    pane->PutTimelineViewIndex(3);
    pane->AdjustTimeRange(kMonday - 2, kMonday + 26);
    InvalidateRect(host, nullptr, TRUE);
    QApplication::processEvents();

    std::shared_ptr<rux::win::Window> window = rux::win::FindWindowObject(host);
    int result = 0;
    if (path == nullptr) {
        // Closing the window, the last one, ends the loop.
        result = QApplication::exec();
    } else if (!window->frame->grab().save(QString::fromLocal8Bit(path))) {
        std::fprintf(stderr, "pane_preview: could not save %s\n", path);
        result = 1;
    }
    pane->SetGanttChartControl(nullptr);
    if (IsWindow(host))
        DestroyWindow(host);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const bool save = argc == 3 && std::strcmp(argv[1], "--save") == 0;
    if (argc != 1 && !save) {
        std::fprintf(stderr, "usage: pane_preview [--save <file.png>]\n");
        return 2;
    }
    if (save)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A registry of its own for the run, removed at the end, unless one is given.
    std::string registry = UserFolders::Temporary() + "/pane_preview_registry_XXXXXX";
    const bool ownRegistry = std::getenv("RUX_REGISTRY_DIR") == nullptr && mkdtemp(registry.data()) != nullptr;
    if (ownRegistry)
        setenv("RUX_REGISTRY_DIR", registry.c_str(), 1);
    QApplication application(argc, argv);
    // The English texts of the time scale, from the languages folder of the source tree.
    const std::shared_ptr<Translator> translator = InitTranslator(RUX_LANGUAGES_FOLDER);
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> standard;
    calendars->Add(CComBSTR(L"Standard"), &standard);
    ModelContext::SetDefaultCalendar(standard);
    const int result = ShowOrSave(save ? argv[2] : nullptr);
    ModelContext::SetDefaultCalendar(nullptr);
    ReleaseTranslator(translator);
    if (ownRegistry) {
        std::error_code ignored;
        std::filesystem::remove_all(registry, ignored);
    }
    return result;
}
