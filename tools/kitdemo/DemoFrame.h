#pragma once
// The kit demo's main window: a small project's task list in a main frame with
// a menu bar, the standard and formatting tool bars, a status bar with
// indicators, the task information and task note panes, and a task dialog
// from a template. Its commands work on the task list.

#include "platform/frame/CommandTarget.h"
#include "platform/frame/MainFrame.h"

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QTreeWidget;

namespace rux::demo {

class DemoFrame : public frame::ICommandTarget {
public:
    DemoFrame();
    ~DemoFrame() override;

    frame::MainFrame& Frame() { return *frame_; }
    HMENU Menu() const { return menu_; }

    bool OnCommand(UINT id) override;
    bool OnUpdateCommand(UINT id, frame::CommandUpdate& state) override;
    bool HasHandler(UINT id) override;

    // The task dialog for the selected task; the dialog's result.
    int EditTask();

private:
    void BuildBars();
    void BuildPanes();
    void AddStep(const std::wstring& caption);
    void Say(const QString& text);

    std::unique_ptr<frame::MainFrame> frame_;
    HMENU menu_ = nullptr;
    QTreeWidget* tasks_ = nullptr;
    QComboBox* zoom_ = nullptr;
    std::vector<std::wstring> undo_;
    std::vector<std::wstring> redo_;
    bool criticalPath_ = true;
    bool bold_ = false, italic_ = false, underline_ = false;
    UINT alignment_ = 276;
    bool modified_ = false;
    UINT clipboardFormat_ = 0;
};

} // namespace rux::demo
