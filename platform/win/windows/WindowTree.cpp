// The window tree: parents, children in z-order, top-level windows, lookups
// by id and by point, and enumeration.

#include "platform/base/TypedHandles.h"
#include "platform/win/windows/WindowInternals.h"

#include <algorithm>

namespace rux::win {

namespace {

// The list is chosen by IsChild() and parent as they are now, so a window has to be unlinked
// before either changes. A child whose parent object is gone falls back to the top-level list.
std::vector<HWND>& SiblingList(Window& window)
{
    if (window.IsChild()) {
        if (auto parent = FindWindowObject(window.parent))
            return parent->children;
    }
    return TopLevelWindows();
}

LRESULT DesktopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// Descendants in the order EnumChildWindows reports them: each child, then its descendants.
void CollectDescendants(const Window& window, std::vector<HWND>& out)
{
    // If the children are A and B, and A has a child A1, the order is A, A1, B.
    for (HWND child : window.children) {
        out.push_back(child);
        if (auto childWindow = FindWindowObject(child))
            CollectDescendants(*childWindow, out);
    }
}

// Calls the procedure for each window of the copied list that is still there, until it returns FALSE.
BOOL EnumerateWindows(std::vector<HWND> windows, WNDENUMPROC procedure, LPARAM lParam)
{
    if (!procedure)
        return FALSE;
    for (HWND window : windows) {
        if (IsWindow(window) && !procedure(window, lParam))
            break;
    }
    // Stopping early still returns TRUE; FALSE means only that no procedure was given.
    return TRUE;
}

bool ShowsAndTakesInput(const Window& window)
{
    return window.frame && window.frame->isVisible() && !(window.style & WS_DISABLED);
}

// Needs a frame. Callers check ShowsAndTakesInput first, which is false without one.
bool FrameContains(const Window& window, const QPoint& screenPoint)
{
    const QRect rect(window.frame->mapToGlobal(QPoint(0, 0)), window.frame->size());
    return rect.contains(screenPoint);
}

// Children are listed topmost first, so the first hit is the one on top, and the search goes down
// into it without trying its lower siblings. Hidden and disabled children are passed over. When no
// child qualifies, the window itself is the answer.
HWND DeepestChildAt(const Window& window, const QPoint& screenPoint)
{
    for (HWND child : window.children) {
        auto childWindow = FindWindowObject(child);
        if (childWindow && ShowsAndTakesInput(*childWindow) && FrameContains(*childWindow, screenPoint))
            return DeepestChildAt(*childWindow, screenPoint);
    }
    return window.handle;
}

} // namespace

std::vector<HWND>& TopLevelWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

void UnlinkWindow(Window& window)
{
    std::vector<HWND>& siblings = SiblingList(window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
}

void LinkWindowOnTop(Window& window)
{
    SiblingList(window).insert(SiblingList(window).begin(), window.handle);
}

QWidget* ChildHostWidget(HWND parent)
{
    auto window = FindWindowObject(parent);
    return window ? window->client.data() : nullptr;
}

// Climbs from window towards root, and root counts as part of its own subtree. The walk ends at
// the first window that is not a child, so a popup is not in its owner's subtree.
bool IsInSubtree(HWND root, HWND window)
{
    for (HWND current = window; current; current = GetParent(current)) {
        if (current == root)
            return true;
        auto object = FindWindowObject(current);
        if (!object || !object->IsChild())
            return false;
    }
    return false;
}

} // namespace rux::win

using namespace rux::win;

HWND GetDesktopWindow()
{
    // The lambda runs once, on the first call; later calls return the same handle.
    static const HWND desktop = [] {
        auto desktopClass = std::make_shared<WindowClass>();
        desktopClass->name = L"#32769";
        desktopClass->procedure = DesktopProcedure;
        return AddHandle<HWND>(std::make_shared<Window>(desktopClass));
    }();
    return desktop;
}

HWND GetParent(HWND handle)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return nullptr;
    // For a window that is not a child, parent holds the owner. Only popups report it here, while
    // GetWindow with GW_OWNER returns it for any window that is not a child.
    if (window->IsChild() || (window->style & WS_POPUP))
        return window->parent;
    return nullptr;
}

HWND SetParent(HWND handle, HWND parent)
{
    auto window = FindWindowObject(handle);
    if (!window || !window->frame || handle == GetDesktopWindow())
        return nullptr;
    if (parent == GetDesktopWindow())
        parent = nullptr;
    // Refusing the window itself and its descendants keeps loops out of the tree; the upward walks
    // in IsInSubtree and GetAncestor would not end in one.
    if (parent && (!FindWindowObject(parent) || IsInSubtree(handle, parent)))
        return nullptr;
    const HWND old = GetParent(handle);
    const bool visible = window->style & WS_VISIBLE;
    // Has to run before parent and style change, because they decide which list is searched.
    // LinkWindowOnTop below then picks the new list from the new values.
    UnlinkWindow(*window);
    window->parent = parent;
    if (parent)
        window->style |= WS_CHILD;
    else
        window->style &= ~WS_CHILD;
    if (parent)
        window->frame->setParent(ChildHostWidget(parent));
    else
        window->frame->setParent(nullptr, Qt::Window);
    // Qt hides a widget when its parent changes, so the visibility taken from the style is applied
    // again.
    window->frame->setVisible(visible);
    LinkWindowOnTop(*window);
    window->frame->raise();
    SyncClientGeometry(*window, true);
    return old;
}

HWND GetWindow(HWND handle, UINT relation)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return nullptr;
    if (relation == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (relation == GW_OWNER)
        return window->IsChild() ? nullptr : window->parent;
    const std::vector<HWND>& siblings = SiblingList(*window);
    auto self = std::find(siblings.begin(), siblings.end(), handle);
    if (self == siblings.end())
        return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return self + 1 == siblings.end() ? nullptr : *(self + 1);
    case GW_HWNDPREV: return self == siblings.begin() ? nullptr : *(self - 1);
    default: return nullptr;
    }
}

HWND GetAncestor(HWND handle, UINT relation)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return nullptr;
    // A top-level window reports the desktop here, unlike in GetParent, which gives a popup's
    // owner or null.
    if (relation == GA_PARENT)
        return window->IsChild() ? window->parent : GetDesktopWindow();
    HWND root = handle;
    // Owners are not followed: the climb stops at the first window that is not a child or has no
    // parent.
    while (auto current = FindWindowObject(root)) {
        if (!current->IsChild() || !current->parent)
            break;
        root = current->parent;
    }
    return relation == GA_ROOT ? root : nullptr;
}

BOOL IsChild(HWND parent, HWND handle)
{
    return parent && handle && parent != handle && IsInSubtree(parent, handle);
}

HWND GetDlgItem(HWND parent, int id)
{
    auto window = FindWindowObject(parent);
    if (!window)
        return nullptr;
    // Looks at direct children only. If several share the id, the topmost one is returned.
    for (HWND child : window->children) {
        auto childWindow = FindWindowObject(child);
        if (childWindow && childWindow->id == id)
            return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    auto window = FindWindowObject(handle);
    return window && window->IsChild() ? int(window->id) : 0;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lParam)
{
    std::vector<HWND> descendants;
    if (parent && parent != GetDesktopWindow()) {
        if (auto window = FindWindowObject(parent))
            CollectDescendants(*window, descendants);
    } else {
        // Null and the desktop both give the top-level windows, without their descendants.
        descendants = TopLevelWindows();
    }
    // A snapshot: windows made or destroyed by the calls do not disturb the walk.
    return EnumerateWindows(std::move(descendants), procedure, lParam);
}

// The lambda captures nothing, so it can serve as a plain procedure, and it reaches search through
// lParam. The local stays valid because EnumChildWindows returns only after the walk. Returning
// FALSE ends the walk at the first match; without one the result is null.
HWND FindDescendantByClass(HWND parent, std::wstring_view className)
{
    struct Search {
        std::wstring_view className;
        HWND found = nullptr;
    } search{className};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM lParam) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(lParam);
            wchar_t name[256] = {};
            GetClassNameW(window, name, 256);
            if (std::wstring_view(name) != search.className)
                return TRUE;
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam)
{
    return EnumerateWindows(TopLevelWindows(), procedure, lParam);
}

HWND WindowFromPoint(POINT point)
{
    const QPoint screenPoint(point.x, point.y);
    // The list runs from the topmost window down, so the first match wins. A hidden or disabled
    // window lets the point through to those below.
    for (HWND topLevel : TopLevelWindows()) {
        auto window = FindWindowObject(topLevel);
        if (window && ShowsAndTakesInput(*window) && FrameContains(*window, screenPoint))
            return DeepestChildAt(*window, screenPoint);
    }
    return nullptr;
}
