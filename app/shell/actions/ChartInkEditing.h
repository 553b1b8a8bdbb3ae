#pragma once
// Writing a task's name by hand: in pen mode the chart host view's floating
// ink window opens over the main window with the task's ink name, colours and
// pen width. The program owns that window while it is open: when it loses
// the focus its ink becomes the task's name (one undo step), and a recognised
// text becomes the task's written name instead.

#include "app/shell/host/DocumentSite.h"
#include "app/taskui/recognition/TabletRecognizeCommand.h"

#include "platform/ink/control/IInkControl.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <functional>
#include <memory>
#include <string>

namespace rux::shell {

class ChartInkEditing : public ink::IInkControlOwner {
public:
    // inkWindow finds the chart host view's ink window; null while there is none.
    ChartInkEditing(std::unique_ptr<DocumentSite> owner, std::function<ink::IInkControl*()> inkWindow);
    ~ChartInkEditing() override;
    ChartInkEditing(const ChartInkEditing&) = delete;
    ChartInkEditing& operator=(const ChartInkEditing&) = delete;

    // The ink window as last found; null before the first edit or without a view.
    ink::IInkControl* InkWindow() const { return ink_; }
    // Whether the chart host view has its ink window now.
    bool HasInkWindow() const { return inkWindow_ && inkWindow_() != nullptr; }
    // Opens the ink window for the task; only in pen mode. S_FALSE when nothing opened.
    HRESULT EditTaskInPlace(ITask* task);
    // The same for the chart's selected task.
    HRESULT OnTaskEditTabletTask();
    // The task whose name is written now; null when none.
    ITask* InkTask() const { return task_; }

    // The recognised text becomes the task's name; its ink stays.
    void OnInkRecognized(const std::wstring& text) override;
    // The written ink becomes the task's name with the window's colours and width.
    void OnInkCommitted(const std::wstring& inkText) override;

private:
    void ApplyTaskAttributes(ITask& task, ink::IInkControl& ink);
    void PlaceWindow(ink::IInkControl& ink);

    std::unique_ptr<DocumentSite> owner_;
    std::function<ink::IInkControl*()> inkWindow_;
    CComPtr<ink::IInkControl> ink_;
    CComPtr<ITask> task_;
    recognition::TabletRecognizeCommand recognize_;
};

} // namespace rux::shell
