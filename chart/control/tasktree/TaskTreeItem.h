#pragma once
// One row of the task tree window: a task with its place in the tree, its
// layout and its selection state. Items are owned by their parent's list.

#include "chart/control/tasktree/ITaskTreeItemSink.h"
#include "chart/control/tasktree/TaskTreeItemList.h"
#include "chart/model/core/ITaskTreeItem.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/base/WinGeometry.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace rux::control {

class TaskTreeItem final : public rux::model::ITaskTreeItem {
public:
    static constexpr int RowHeight = 18;
    static constexpr int InkRowMinHeight = 16;

    TaskTreeItem(std::wstring name, TaskTreeItem* parent, ITaskTreeItemSink& sink);
    ~TaskTreeItem();
    TaskTreeItem(const TaskTreeItem&) = delete;
    TaskTreeItem& operator=(const TaskTreeItem&) = delete;

    bool IsCollapsed() const override { return collapsed_; }
    void SetCollapsed(bool collapsed) override;
    bool IsSelected() const override { return selected_; }

    int Id() const noexcept { return id_; }
    ITask* Task() const noexcept { return task_; }
    void SetTask(ITask* task) noexcept { task_ = task; }
    TaskTreeItem* Parent() const noexcept { return parent_; }
    void SetParent(TaskTreeItem* parent) noexcept { parent_ = parent; }
    TaskTreeItemList& Children() noexcept { return children_; }
    const TaskTreeItemList& Children() const noexcept { return children_; }
    // The row's text: its own, or the name it was lent.
    std::wstring_view Name() const noexcept
    {
        return lentName_ != nullptr ? LentName() : name_ != nullptr ? std::wstring_view(*name_) : std::wstring_view();
    }
    void SetName(std::wstring name);
    // Shows the text at *name as it stands, without a copy of its own. The
    // owner of *name keeps it as long as the row shows it, and tells the row
    // when it changes.
    void LendName(const wchar_t* const* name) noexcept;

    // Stores the name as text, or lends it: ends an ink row.
    void SetText(std::wstring name);
    void LendText(const wchar_t* const* name);
    bool IsShown() const noexcept { return shown_; }
    void SetShown(bool shown);
    bool HasShownChild() const;
    bool IsInkRow() const noexcept { return inkRow_; }
    // Shows the bitmap instead of the name; the item owns it from now on.
    void SetBitmap(HBITMAP bitmap);
    HBITMAP Bitmap() const noexcept { return bitmap_; }
    int BitmapWidth() const noexcept { return bitmapWidth_; }
    // Renders the ink name at the scale into the row's bitmap; the row keeps its look when the ink cannot be drawn.
    HRESULT ShowInk(const std::wstring& inkText, double scale);

    // Layout, written by the tree window.
    void SetSelectedFlag(bool selected) noexcept { selected_ = selected; }
    void SetCollapsedFlag(bool collapsed) noexcept { collapsed_ = collapsed; }
    int Height() const noexcept { return height_; }
    int Level() const noexcept { return level_; }
    int X() const noexcept { return x_; }
    int Top() const noexcept { return top_; }
    int Bottom() const noexcept { return bottom_; }
    int Middle() const noexcept { return (top_ + bottom_) / 2; }
    int LastChildMiddle() const noexcept { return lastChildMiddle_; }
    void SetLastChildMiddle(int y) noexcept { lastChildMiddle_ = y; }
    void PlaceRow(int level, int top) noexcept;
    void Unplace() noexcept;
    const RECT& GlyphRect() const noexcept { return glyph_; }
    void SetGlyphRect(const RECT& rect) noexcept { glyph_ = rect; }
    // Every row has the same colours.
    static constexpr COLORREF BackgroundColor() noexcept { return 0xFFFFFF; }
    static constexpr COLORREF TextColor() noexcept { return 0; }
    // The row relative to the top of the row area: (x, top, x, bottom).
    RECT GetBounds() const;
    // Kept by the children's list: a large project has a row per task.
    ITaskTreeItemSink& Sink() const noexcept { return children_.Sink(); }
    // The row index of the last layout; valid only when that row still holds this item.
    int RowHint() const noexcept { return rowHint_; }
    void SetRowHint(int row) noexcept { rowHint_ = row; }
    // Where the item last stood in its parent's list, kept by that list.
    int PlaceHint() const noexcept { return placeHint_; }
    void SetPlaceHint(int index) noexcept { placeHint_ = index; }

private:
    ITask* task_ = nullptr;
    TaskTreeItem* parent_;
    TaskTreeItemList children_;
    int id_;
    int height_ = RowHeight;
    int level_ = 0;
    int lastChildMiddle_ = 0;
    bool selected_ = false;
    bool collapsed_ = false;
    bool inkRow_ = false;
    bool shown_ = true;
    // Ends an ink row and tells the sink.
    void ShowText();
    std::wstring_view LentName() const noexcept { return *lentName_ != nullptr ? *lentName_ : L""; }

    // Null while a name is lent: a row shows its task's name from the task,
    // and keeps a text of its own only where it differs. A pointer, not a
    // string, keeps the row small: a large project has a row per task.
    std::unique_ptr<std::wstring> name_;
    const wchar_t* const* lentName_ = nullptr;
    int x_ = 0;
    int top_ = 0;
    int bottom_ = 0;
    RECT glyph_{};
    HBITMAP bitmap_ = nullptr;
    int bitmapWidth_ = 0;
    int bitmapHeight_ = 0;
    int rowHint_ = -1;
    int placeHint_ = -1;
};

} // namespace rux::control
