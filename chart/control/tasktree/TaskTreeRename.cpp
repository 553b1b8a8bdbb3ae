/*
 * Runs one in-place rename on the focus row: Begin puts the row's name into the box, Commit writes
 * the text back and Cancel only hides the box. Whether a rename is open is asked of the box
 * itself, and the row is looked up anew through CurrentFocus by each step that needs it, so no
 * item pointer is kept between calls.
 */
#include "chart/control/tasktree/TaskTreeRename.h"

#include "chart/control/tasktree/TaskTreeModel.h"
#include "common/text/LineBreaks.h"

using rux::common::StripCarriageReturns;
using rux::common::TextToBstrCrLf;

namespace rux::control {

void TaskTreeRename::Begin()
{
    TaskTreeItem* focus = tree_.CurrentFocus();
    if (focus == nullptr || box_ == nullptr)
        return;
    if (focus->IsInkRow()) {
        tree_.Owner().EditTask(*focus);
        return;
    }
    const CComBSTR text = TextToBstrCrLf(std::wstring(focus->Name()).c_str());
    box_->Show(BoxRect(0, 0), std::wstring(text.m_str != nullptr ? text.m_str : L""));
}

// Return, F2 and a click elsewhere commit alike: a non-empty text becomes the
// name and the tree is laid out again at once; an empty one keeps the name.
void TaskTreeRename::Commit()
{
    if (!IsOpen())
        return;
    TaskTreeItem* focus = tree_.CurrentFocus();
    std::wstring text = TextWithoutCarriageReturns(box_->Text());
    // The text is read before the box is hidden, and the box is hidden before the checks, so an
    // empty text also ends the rename.
    box_->Hide();
    if (focus == nullptr || text.empty())
        return;
    focus->SetName(std::move(text));
    tree_.Relayout();
    tree_.Owner().NameEdited(*focus);
}

void TaskTreeRename::Cancel()
{
    if (box_ != nullptr)
        box_->Hide();
}

void TaskTreeRename::Place()
{
    if (IsOpen() && tree_.CurrentFocus() != nullptr)
        box_->Move(BoxRect(-1, 2));
}

// Callers must make sure of a focus row first, as Begin and Place do. A row from 10 to 28 at
// vertical offset -16 gives 26 to 44 for (0, 0) and 25 to 45 for (-1, 2).
RECT TaskTreeRename::BoxRect(int topAdjust, int heightAdjust) const
{
    const TaskTreeItem& item = *tree_.CurrentFocus();
    const TaskTreeColumn& column = tree_.Columns().At(tree_.Columns().TreeColumn());
    const int left = column.left + item.X() - tree_.HorizontalOffset() + 15;
    const int top = item.Top() - tree_.VerticalOffset() + topAdjust;
    const int width = column.right - tree_.HorizontalOffset() - left - 1;
    const int height = item.Bottom() - item.Top() + heightAdjust;
    return RECT{left, top, left + width, top + height};
}

std::wstring TaskTreeRename::TextWithoutCarriageReturns(std::wstring text)
{
    const CComBSTR stripped = StripCarriageReturns(text.c_str());
    return stripped.m_str != nullptr ? std::wstring(stripped.m_str) : std::wstring();
}

} // namespace rux::control
