#pragma once
// The rename box of the task tree: a hidden single-line EDIT child of the tree
// window, laid over the focus row while a name is edited. Return, Escape and
// F2 typed in it go to the tree window first, marked as forwarded.

#include "chart/control/tasktree/TaskTreeRename.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::control {

class TaskTreeRenameEdit final : public IRenameBox {
public:
    static constexpr int ControlId = 2232;

    TaskTreeRenameEdit() = default;
    ~TaskTreeRenameEdit();
    TaskTreeRenameEdit(const TaskTreeRenameEdit&) = delete;
    TaskTreeRenameEdit& operator=(const TaskTreeRenameEdit&) = delete;

    // Creates the box hidden with an empty rectangle; false on failure.
    bool Create(HWND tree);
    // Gives the box back its own procedure; called while the tree window is destroyed.
    void Detach();
    HWND Window() const noexcept { return edit_; }
    // The font the box takes each time it opens; owned by the tree window.
    void SetFont(HFONT font) noexcept { font_ = font; }

    void Show(const RECT& rect, const std::wstring& text) override;
    void Move(const RECT& rect) override;
    void Hide() override;
    bool IsShown() const override { return shown_; }
    std::wstring Text() const override;

private:
    static LRESULT Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    HWND edit_ = nullptr;
    HWND tree_ = nullptr;
    WNDPROC editProcedure_ = nullptr;
    HFONT font_ = nullptr;
    bool shown_ = false;
};

} // namespace rux::control
