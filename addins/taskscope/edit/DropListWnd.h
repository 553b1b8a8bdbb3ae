#pragma once
// The completion list of the project view: a small borderless tool window that
// drops under the in-cell editor of a Resources cell, offers the names that
// begin with the word being typed and moves through them by key or mouse; a
// click on a name hands it to whoever the list serves. The add-in keeps one
// for its life; its window exists from the first keystroke in a Resources cell
// until the cell is left or the list is closed. The owner (the editor) keeps
// the keyboard: the list hands the focus straight back, so typing goes on in
// the cell while the list is shown.

#include "addins/taskscope/edit/DropListItems.h"
#include "platform/win/windows/WindowApi.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::taskscope {

// The window procedure of the list's class.
LRESULT DropListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class DropListWnd {
public:
    DropListWnd() = default;
    ~DropListWnd();
    DropListWnd(const DropListWnd&) = delete;
    DropListWnd& operator=(const DropListWnd&) = delete;

    // Makes the hidden window for the owner (the in-cell editor); false when none could be made.
    bool Create(HWND owner);
    // Hides the window, then destroys it; the lists keep their contents.
    void Hide();
    void Destroy();
    HWND Handle() const { return window_; }
    bool Visible() const;

    // Every name the list can offer; the caller clears it and appends to it.
    std::vector<std::wstring>& AllItems() { return items_.AllItems(); }
    const std::vector<std::wstring>& ShownItems() const { return items_.Shown(); }
    void ClearShownItems() { items_.Shown().clear(); }

    // Offers the names after index `start` (-1: all) that begin with `prefix`
    // and shows the list under its owner; unless keepList, an empty prefix or
    // a missing owner hides it and gives -1. Otherwise 1.
    int ShowMatches(long start, const std::wstring& prefix, bool keepList);
    // Moves the selection by the key (page, end, home, up, down), wrapping, and gives the selected text.
    std::wstring Navigate(int virtualKey);
    // The selected text; the first item when none is selected; "" for an empty list.
    std::wstring GetSelectedText() const;
    // Selects and scrolls to an item of the shown list; -1 only shows the current selection again.
    bool SelectItem(long index);

    long Selection() const { return selection_; }
    long TopIndex() const { return topIndex_; }
    long PageSize() const { return pageSize_; }
    int ItemHeight() const { return itemHeight_; }
    RECT SizeRect() const { return sizeRect_; }
    // Waits of the scrolling animation and after a click; tests make them return at once.
    std::function<void(int milliseconds)> pause;
    // Told of the name a click on an item picked, once the list has hidden itself.
    std::function<void(const std::wstring& name)> picked;

private:
    friend LRESULT DropListProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Layout();
    void UpdateScrollRange();
    void SetScrollPosition();
    void Refresh();
    bool EnsureVisible(long index, bool animate);
    long HitTest(int x, int y);
    bool InSizeGrip(int x, int y) const;
    void Paint();
    void DrawSizeGrip(HDC dc, const RECT& client, bool scrollBarShown) const;
    void Scroll(WORD code, int thumb);
    void ShownChanged(bool shown);
    void HideAndUpdate();
    void Track(int x, int y);
    void Wait(int milliseconds);

    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    DropListItems items_;
    RECT sizeRect_{};
    RECT ownerParentRect_{};
    UINT_PTR timerId_ = 0;
    long topIndex_ = 0;
    long itemCount_ = 0;
    int itemHeight_ = 16;
    long pageSize_ = 0;
    long selection_ = -1;
    // The grip being dragged: the window's size and the pointer's screen place when it was grabbed.
    bool sizing_ = false;
    POINT grabPoint_{};
    RECT grabRect_{};
};

} // namespace rux::taskscope
