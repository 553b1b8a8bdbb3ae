/*
 * Holds the state of one row and reports changes that affect its look to the sink, which the row
 * reaches through its children's list. A name is either owned or lent, and setting one kind drops
 * the other. Text and ink rows differ in height, so switching between them sets the height before
 * ItemChanged, where the sink compares it with the placed row.
 */
#include "chart/control/tasktree/TaskTreeItem.h"

#include "chart/control/tasktree/TaskTreeInkName.h"
#include "platform/gdi/objects/Gdi.h"

#include <atomic>

namespace rux::control {

namespace {

// Item ids are process-wide; the first item is 1.
std::atomic<int> lastItemId{0};

} // namespace

TaskTreeItem::TaskTreeItem(std::wstring name, TaskTreeItem* parent, ITaskTreeItemSink& sink)
    : parent_(parent), children_(this, sink), id_(++lastItemId)
{
    SetName(std::move(name));
}

TaskTreeItem::~TaskTreeItem()
{
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
}

void TaskTreeItem::SetCollapsed(bool collapsed)
{
    if (collapsed == collapsed_)
        return;
    collapsed_ = collapsed;
    Sink().CollapseChanged(*this);
}

void TaskTreeItem::SetName(std::wstring name)
{
    // An empty name is stored as null, which Name() reads as empty text.
    name_ = name.empty() ? nullptr : std::make_unique<std::wstring>(std::move(name));
    lentName_ = nullptr;
}

void TaskTreeItem::LendName(const wchar_t* const* name) noexcept
{
    name_.reset();
    lentName_ = name;
}

void TaskTreeItem::SetText(std::wstring name)
{
    SetName(std::move(name));
    ShowText();
}

void TaskTreeItem::LendText(const wchar_t* const* name)
{
    LendName(name);
    ShowText();
}

void TaskTreeItem::ShowText()
{
    inkRow_ = false;
    height_ = RowHeight;
    Sink().ItemChanged(*this);
}

void TaskTreeItem::SetShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    if (shown)
        selected_ = false;
    Sink().ItemChanged(*this);
}

bool TaskTreeItem::HasShownChild() const
{
    for (int index = 0; index < children_.Count(); ++index)
        if (children_.At(index).IsShown())
            return true;
    return false;
}

void TaskTreeItem::SetBitmap(HBITMAP bitmap)
{
    inkRow_ = true;
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
    bitmap_ = bitmap;
    BITMAP description{};
    if (bitmap != nullptr && GetObjectW(bitmap, sizeof(description), &description) != 0) {
        bitmapWidth_ = description.bmWidth;
        bitmapHeight_ = description.bmHeight;
    } else {
        bitmapWidth_ = bitmapHeight_ = 0;
    }
    // A bitmap 40 high gives a row of 40. One 12 high, or a null bitmap, gives 16.
    height_ = bitmapHeight_ > InkRowMinHeight ? bitmapHeight_ : InkRowMinHeight;
    Sink().ItemChanged(*this);
}

void TaskTreeItem::PlaceRow(int level, int top) noexcept
{
    // Uses the height as it is now, so a later height change needs a new placement. Level 2 at top
    // 28 with height 18 gives x 30 and bottom 46.
    level_ = level;
    x_ = 15 * level;
    top_ = top;
    bottom_ = top + height_;
}

void TaskTreeItem::Unplace() noexcept
{
    x_ = top_ = bottom_ = 0;
}

RECT TaskTreeItem::GetBounds() const
{
    const int offset = Sink().GetScrollOffset();
    return RECT{x_, top_ - offset - 16, x_, bottom_ - offset - 16};
}

HRESULT TaskTreeItem::ShowInk(const std::wstring& inkText, double scale)
{
    // Rendering comes first, so a failure leaves the old bitmap and height untouched.
    HBITMAP bitmap = TaskTreeInkName::Render(Sink().GetWindow(), inkText, scale);
    if (bitmap == nullptr)
        return E_FAIL;
    SetBitmap(bitmap);
    return S_OK;
}

} // namespace rux::control
