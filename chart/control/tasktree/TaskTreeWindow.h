#pragma once
// The task tree window: the left pane of the chart control. A thin window over
// TaskTreeModel: it turns messages into the model's calls, keeps the scroll
// bars and the rename box, and paints through an off-screen bitmap.

#include "chart/control/drawing/OffscreenBitmap.h"
#include "chart/control/tasktree/TaskTreeModel.h"
#include "chart/control/tasktree/TaskTreePainter.h"
#include "chart/control/tasktree/TaskTreeRenameEdit.h"
#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::control {

class TaskTreeWindow final : private ITaskTreeSurface {
public:
    static constexpr const wchar_t* WindowClassName = L"Rux Tree Control";

    TaskTreeWindow(ITaskTreeOwner& owner, ITaskTreeClipboard& clipboard);
    ~TaskTreeWindow();
    TaskTreeWindow(const TaskTreeWindow&) = delete;
    TaskTreeWindow& operator=(const TaskTreeWindow&) = delete;

    // Creates the window with both scroll bars (the vertical one on the left); false on failure.
    bool Create(HWND parent, const RECT& rect, int id);
    HWND Window() const noexcept { return window_; }
    HWND RenameEdit() const noexcept { return renameEdit_.Window(); }
    TaskTreeModel& Tree() noexcept { return tree_; }

    void AddColumn(std::wstring caption, int width, bool isTreeColumn, COLORREF background,
                   ITaskTreeCellDrawer* drawer);
    void SetColumnVisible(int index, bool visible) { tree_.SetColumnVisible(index, visible); }
    bool IsColumnVisible(int index) const { return tree_.Columns().IsVisible(index); }
    // Recreates the normal and bold row fonts with the face.
    void SetFontFace(const std::wstring& face);
    // Paints the window at once while redraw is on.
    void RepaintNow() override;
    // Paints the window at its next paint.
    void Invalidate() override;
    // Paints the client area into a device context at (0, 0), as WM_PAINT does.
    void PaintTo(HDC dc);

private:
    // ITaskTreeSurface
    void SetVerticalScroll(int position, int maximum) override;
    void SetHorizontalScroll(int position, int maximum) override;

    friend LRESULT ObjectWindowProcedure<TaskTreeWindow>(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void OnRightButtonDown();
    void OnSize(int width, int height);
    void CreateFonts(const std::wstring& face);
    void DeleteFonts();
    void SetScroll(int bar, int position, int maximum);
    int ThumbPosition(int bar, WPARAM wParam) const;
    HDC EnsureOffscreen(int width, int height);
    TaskTreeKeys KeyState() const;

    TaskTreeModel tree_;
    TaskTreePainter painter_;
    TaskTreeLook look_;
    HWND window_ = nullptr;
    TaskTreeRenameEdit renameEdit_;
    int desktopWidth_ = 0;
    int desktopHeight_ = 0;
    OffscreenBitmap offscreen_;
    HBITMAP collapsedGlyph_ = nullptr;
    HBITMAP expandedGlyph_ = nullptr;
    HGDIOBJ collapsedOld_ = nullptr;
    HGDIOBJ expandedOld_ = nullptr;
    HCURSOR sizeCursor_ = nullptr;
    HCURSOR arrowCursor_ = nullptr;
};

} // namespace rux::control
