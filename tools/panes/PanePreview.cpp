// Shows the chart control, created by its ProgID from the chart library's
// module, on a small sample project built through its task tree: the task tree
// and the Gantt chart in step. With --save the window is drawn offscreen and
// saved as a picture.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/gdi/objects/GdiTypes.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"
#include "tools/panes/SampleProject.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using rux::panes::BuildSample;
using rux::panes::kMonday;

constexpr int kWidth = 1200;
constexpr int kHeight = 420;

HWND CreateFrame(DWORD style)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"RuxPreview.Frame";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"RuxPreview.Frame", L"Sample project", style | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                           kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
}

// The frame's client area goes to the control's host, also when the user resizes the frame.
class FrameFollower : public QObject {
public:
    FrameFollower(HWND frame, HWND host) : frame_(frame), host_(host) {}
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            RECT client{};
            GetClientRect(frame_, &client);
            MoveWindow(host_, 0, 0, client.right, client.bottom, TRUE);
        }
        return QObject::eventFilter(object, event);
    }

private:
    HWND frame_;
    HWND host_;
};

int ShowOrSave(const char* path)
{
    HWND frame = CreateFrame(path == nullptr ? WS_OVERLAPPEDWINDOW : WS_POPUP);
    RECT client{};
    GetClientRect(frame, &client);
    CComPtr<IGanttChartControl> control;
    HWND host = nullptr;
    const HRESULT created = ControlHost::Create(frame, client, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                                uuidof<IGanttChartControl>(), reinterpret_cast<void**>(&control),
                                                &host);
    if (FAILED(created)) {
        std::fprintf(stderr, "pane_preview: the chart control cannot be created (0x%08x)\n", unsigned(created));
        return 1;
    }
    CComPtr<ITaskTree> tree;
    control->get_TaskTree(&tree);
    control->SetRedrawTree(VARIANT_FALSE);
    BuildSample(tree);
    control->SetRedrawTree(VARIANT_TRUE);
    control->ClearUndoRedo();
    control->PutTimelineViewIndex(3);
    CComPtr<IGanttChartPane> pane;
    control->get_GanttChartPane(&pane);
    pane->AdjustTimeRange(kMonday - 2, kMonday + 26);
    std::shared_ptr<rux::win::Window> window = rux::win::FindWindowObject(frame);
    FrameFollower follower(frame, host);
    window->frame->installEventFilter(&follower);
    QApplication::processEvents();

    int result = 0;
    if (path == nullptr) {
        result = QApplication::exec();
    } else if (!window->frame->grab().save(QString::fromLocal8Bit(path))) {
        std::fprintf(stderr, "pane_preview: could not save %s\n", path);
        result = 1;
    }
    window->frame->removeEventFilter(&follower);
    pane.Release();
    tree.Release();
    control.Release();
    if (IsWindow(frame))
        DestroyWindow(frame);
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
    // The classes come from the build's registry folder, where the build registered the modules.
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr)
        setenv("RUX_REGISTRY_DIR", RUX_BUILD_REGISTRY_DIR, 1);
    QApplication application(argc, argv);
    return ShowOrSave(save ? argv[2] : nullptr);
}
