#pragma once
// Renaming a task in place: the edit box laid over the focus row, opened by
// F2, a double click or typing, committed by Return, F2 or a click elsewhere,
// cancelled by Escape. Ink rows open the task's dialog instead.

#include "platform/base/WinGeometry.h"

#include <string>

namespace rux::control {

class TaskTreeModel;

// The edit box as the rename logic uses it; the window gives an EDIT control.
class IRenameBox {
public:
    virtual void Show(const RECT& rect, const std::wstring& text) = 0;
    virtual void Move(const RECT& rect) = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    virtual std::wstring Text() const = 0;

protected:
    ~IRenameBox() = default;
};

class TaskTreeRename {
public:
    explicit TaskTreeRename(TaskTreeModel& tree) : tree_(tree) {}

    void SetBox(IRenameBox* box) noexcept { box_ = box; }
    bool IsOpen() const { return box_ != nullptr && box_->IsShown(); }
    // Opens the box over the focus row; an ink row asks the owner to edit the task instead.
    void Begin();
    // Return, F2 or a click in the tree: a non-empty text becomes the name and
    // the tree is laid out again; the box closes.
    void Commit();
    void Cancel();
    // Follows the row after scrolling.
    void Place();

private:
    RECT BoxRect(int topAdjust, int heightAdjust) const;
    static std::wstring TextWithoutCarriageReturns(std::wstring text);

    TaskTreeModel& tree_;
    IRenameBox* box_ = nullptr;
};

} // namespace rux::control
