/*
 * Subclasses an EDIT control so that three keys reach the tree before the control sees them.
 * Create stores the object in the control's user data, Procedure finds it there and passes
 * messages on to the original procedure, and Detach undoes both. In between, Show and Hide carry
 * the focus into the box and back to the tree.
 */
#include "chart/control/tasktree/TaskTreeRenameEdit.h"

#include "platform/controls/CommonControls.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"

namespace rux::control {

TaskTreeRenameEdit::~TaskTreeRenameEdit()
{
    Detach();
}

bool TaskTreeRenameEdit::Create(HWND tree)
{
    tree_ = tree;
    edit_ = CreateWindowExW(WS_EX_LEFT, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0, tree,
                            HandleFromNumber<HMENU>(ControlId), nullptr, nullptr);
    if (edit_ == nullptr)
        return false;
    // The object pointer is stored before the procedure is swapped, so the first message Procedure
    // receives can already find it.
    SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    editProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TaskTreeRenameEdit::Procedure)));
    return true;
}

void TaskTreeRenameEdit::Detach()
{
    // The control may already be gone with its parent, so it is touched only while the window
    // exists. The fields are cleared either way, which lets a second call pass without effect.
    if (edit_ != nullptr && IsWindow(edit_)) {
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProcedure_));
        SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
    }
    edit_ = nullptr;
    tree_ = nullptr;
    shown_ = false;
}

LRESULT TaskTreeRenameEdit::Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* box = reinterpret_cast<TaskTreeRenameEdit*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    if (box == nullptr || box->editProcedure_ == nullptr)
        return DefWindowProcW(edit, message, wParam, lParam);
    // Read before the key is sent: the tree's handling runs to its end inside SendMessageW, and
    // nothing of the box is needed afterwards.
    const WNDPROC own = box->editProcedure_;
    // lParam -1 tells the tree not to report the key to the host.
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_F2))
        SendMessageW(box->tree_, WM_KEYDOWN, wParam, -1);
    return CallWindowProcW(own, edit, message, wParam, lParam);
}

void TaskTreeRenameEdit::Show(const RECT& rect, const std::wstring& text)
{
    if (edit_ == nullptr)
        return;
    MoveWindow(edit_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    SendMessageW(edit_, WM_SETFONT, static_cast<WPARAM>(HandleNumber(font_)), TRUE);
    SetWindowTextW(edit_, text.c_str());
    ShowWindow(edit_, SW_SHOW);
    shown_ = true;
    // Selects the whole name, so the first character typed replaces it.
    SendMessageW(edit_, EM_SETSEL, 0, -1);
    SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
    SetFocus(edit_);
}

void TaskTreeRenameEdit::Move(const RECT& rect)
{
    if (edit_ != nullptr)
        MoveWindow(edit_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void TaskTreeRenameEdit::Hide()
{
    if (edit_ == nullptr)
        return;
    // Keys typed after the rename go to the tree again, not to a hidden box.
    const bool hadFocus = GetFocus() == edit_;
    ShowWindow(edit_, SW_HIDE);
    shown_ = false;
    if (hadFocus)
        SetFocus(tree_);
}

std::wstring TaskTreeRenameEdit::Text() const
{
    if (edit_ == nullptr)
        return {};
    // One character more for the terminating null: for "abc" the buffer holds 4, GetWindowTextW
    // returns 3, and the resize drops the null.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit_, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace rux::control
