// Window classes, and creating and destroying windows.

#include "platform/base/TypedHandles.h"
#include "platform/win/messages/FocusFollower.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/windows/ClientArea.h"
#include "platform/win/windows/TextBuffer.h"
#include "platform/win/windows/WindowFrame.h"
#include "platform/win/windows/WindowInternals.h"

#include <QApplication>

#include <unistd.h>

#include <algorithm>
#include <atomic>

using namespace rux::win;

namespace {

ATOM NextClassAtom()
{
    static std::atomic<unsigned> next{0xC000};
    return ATOM(next++);
}

ATOM Register(const WNDCLASSEXW& description)
{
    // Classes are found by their string name, so an integer passed in place of the name is
    // refused, as is a class without a procedure.
    if (!description.lpszClassName || IS_INTRESOURCE(description.lpszClassName) || !description.lpfnWndProc)
        return 0;
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = description.lpszClassName;
    windowClass->style = description.style;
    windowClass->procedure = description.lpfnWndProc;
    windowClass->cursor = description.hCursor;
    windowClass->background = description.hbrBackground;
    windowClass->instance = description.hInstance;
    // An atom is drawn only after the registry has accepted the class, so a refused registration
    // uses up no number.
    return WindowClassRegistry::Instance().Register(std::move(windowClass)) ? NextClassAtom() : 0;
}

Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle)
{
    Qt::WindowFlags flags = Qt::Window;
    // The tool window style takes precedence over the dialog type.
    if (exStyle & WS_EX_TOOLWINDOW)
        flags = Qt::Tool;
    else if ((style & WS_POPUP) && (style & WS_CAPTION) == WS_CAPTION)
        flags = Qt::Dialog;
    // WS_CAPTION is made of two bits, so the whole mask is compared. A popup with WS_BORDER alone
    // has just one of them and therefore counts as frameless.
    if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION)
        flags |= Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

QWidget* TopLevelOwnerWidget(HWND owner)
{
    auto window = FindWindowObject(owner);
    return window ? window->frame.data() : nullptr;
}

void BuildWidgets(Window& window)
{
    const bool child = window.IsChild();
    // A child is placed in the host widget of its parent, while a top-level window takes the frame
    // of its owner, or none without an owner.
    QWidget* host = child ? ChildHostWidget(window.parent) : TopLevelOwnerWidget(window.parent);
    auto* frame =
        new WindowFrame(window.handle, host, child ? Qt::Widget : TopLevelFlags(window.style, window.exStyle));
    window.frame = frame;
    // A class may supply its own client widget; the others get a plain ClientArea.
    window.client = window.windowClass->makeClientWidget ? window.windowClass->makeClientWidget(window, frame)
                                                         : new ClientArea(window.handle, frame);
    frame->setEnabled(!(window.style & WS_DISABLED));
    if (!child)
        frame->setWindowTitle(QString::fromStdWString(window.text));
}

QRect InitialRect(bool child, int x, int y, int width, int height)
{
    // x alone decides for both coordinates, and width below for both sizes: with x at
    // CW_USEDEFAULT and y at 50, a top-level window still starts at 100, 100. Negative sizes
    // become 0.
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : 100;
        y = child ? 0 : 100;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : 640;
        height = child ? 0 : 480;
    }
    return QRect(x, y, std::max(0, width), std::max(0, height));
}

// The window and its descendants, parents before their children.
void CollectSubtree(const std::shared_ptr<Window>& window, std::vector<std::shared_ptr<Window>>& out)
{
    // Adding the window before recursing puts each parent ahead of its children. DestroyWindow
    // relies on this, walking the list forwards and then backwards.
    out.push_back(window);
    for (HWND child : window->children) {
        if (auto childWindow = FindWindowObject(child))
            CollectSubtree(childWindow, out);
    }
}

void DestroyOwnedWindows(HWND owner)
{
    // A copy is walked because destroying a window changes the set of top-level windows. Each
    // handle is looked up again, since an earlier destruction may have taken it along.
    const std::vector<HWND> topLevels = TopLevelWindows();
    for (HWND topLevel : topLevels) {
        auto window = FindWindowObject(topLevel);
        if (window && window->parent == owner)
            DestroyWindow(topLevel);
    }
}

bool Contains(const std::vector<std::shared_ptr<Window>>& tree, HWND handle)
{
    return handle && std::any_of(tree.begin(), tree.end(), [&](const auto& w) { return w->handle == handle; });
}

void LeaveInputState(const std::vector<std::shared_ptr<Window>>& tree)
{
    InputState& state = InputState::Instance();
    if (Contains(tree, state.capture))
        ReleaseCapture();
    if (Contains(tree, state.focus))
        SetFocus(nullptr);
    // The cursor record is just cleared, so that it no longer names a window that is going away.
    if (Contains(tree, state.cursorWindow))
        state.cursorWindow = nullptr;
}

} // namespace

ATOM RegisterClassW(const WNDCLASSW* windowClass)
{
    if (!windowClass)
        return 0;
    // cbSize is not filled in, because Register does not read it; that check belongs to
    // RegisterClassExW.
    WNDCLASSEXW extended;
    extended.style = windowClass->style;
    extended.lpfnWndProc = windowClass->lpfnWndProc;
    extended.hInstance = windowClass->hInstance;
    extended.hIcon = windowClass->hIcon;
    extended.hCursor = windowClass->hCursor;
    extended.hbrBackground = windowClass->hbrBackground;
    extended.lpszMenuName = windowClass->lpszMenuName;
    extended.lpszClassName = windowClass->lpszClassName;
    return Register(extended);
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW))
        return 0;
    return Register(*windowClass);
}

int GetClassNameW(HWND handle, LPWSTR name, int capacity)
{
    auto window = FindWindowObject(handle);
    if (!window || !name || capacity <= 0)
        return 0;
    return int(CopyToBuffer(window->windowClass->name, name, std::size_t(capacity)));
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    // Windows are built from widgets, which need a QApplication; a plain QCoreApplication is not
    // enough.
    if (!className || IS_INTRESOURCE(className) || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    auto windowClass = WindowClassRegistry::Instance().Find(className);
    if (!windowClass)
        return nullptr;
    FollowQtFocus();
    if (parent == GetDesktopWindow())
        parent = nullptr;
    // The desktop has already been turned into a null parent, so a child window asked for on the
    // desktop is refused here too.
    if ((parent && !FindWindowObject(parent)) || ((style & WS_CHILD) && !parent))
        return nullptr;
    // A top-level window is owned by the top-level window of the one named.
    if (parent && !(style & WS_CHILD))
        parent = GetAncestor(parent, GA_ROOT);

    auto window = std::make_shared<Window>(windowClass);
    // The window becomes visible after its creation.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    // The menu argument doubles as the control id of a child window; a top-level window gets id 0.
    window->id = (style & WS_CHILD) ? LONG_PTR(HandleNumber(menuOrId)) : 0;
    window->instance = instance;
    window->threadId = GetCurrentThreadId();
    window->text = windowName ? windowName : L"";
    window->parent = parent;
    // The handle must exist before the widgets are built, since the frame and the client area are
    // constructed with it.
    window->handle = AddHandle<HWND>(window);
    if (!window->handle)
        return nullptr;
    const HWND handle = window->handle;
    BuildWidgets(*window);
    window->frame->setGeometry(InitialRect(window->IsChild(), x, y, width, height));
    LayoutFrame(*window);
    SyncClientGeometry(*window, false);
    LinkWindowOnTop(*window);

    // Lives on this stack frame, so a handler must not keep the pointer beyond WM_NCCREATE and
    // WM_CREATE. Position and size are read from the frame, so a handler sees real numbers in
    // place of CW_USEDEFAULT.
    CREATESTRUCTW create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menuOrId;
    create.hwndParent = parent;
    create.cy = window->frame->height();
    create.cx = window->frame->width();
    create.y = window->frame->y();
    create.x = window->frame->x();
    create.style = LONG(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    const LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // Either message can veto the window: WM_NCCREATE by answering 0, in which case WM_CREATE is
    // not sent, and WM_CREATE by answering -1.
    if (!SendMessageW(handle, WM_NCCREATE, 0, createParam) || SendMessageW(handle, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // A handler may have destroyed the window during creation. The local shared pointer keeps the
    // object, but the handle no longer resolves.
    if (!IsWindow(handle))
        return nullptr;
    const QSize size = window->clientSize;
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(size.width()), WORD(size.height())));
    SendMessageW(handle, WM_MOVE, 0, MakePointLParam(window->clientOrigin.x(), window->clientOrigin.y()));
    // Checked again because the handlers of WM_SIZE and WM_MOVE can destroy the window as well.
    if ((style & WS_VISIBLE) && IsWindow(handle)) {
        window->style |= WS_VISIBLE;
        window->frame->show();
    }
    return handle;
}

BOOL DestroyWindow(HWND handle)
{
    auto window = FindWindowObject(handle);
    if (!window || handle == GetDesktopWindow())
        return FALSE;
    // A handler that calls DestroyWindow again during the teardown gets TRUE at once instead of
    // starting a second pass.
    if (window->destroying)
        return TRUE;
    // Owned top-level windows are not in the child tree, so they are destroyed separately, before
    // their owner.
    DestroyOwnedWindows(handle);
    std::vector<std::shared_ptr<Window>> tree;
    CollectSubtree(window, tree);
    // The whole tree is marked before any message goes out, so a handler cannot start a nested
    // teardown of one of its members.
    for (const auto& member : tree)
        member->destroying = true;
    if (window->frame)
        window->frame->hide();
    // Done while the handles still resolve, so that windows giving up the focus or the capture can
    // still be reached by messages.
    LeaveInputState(tree);
    // WM_DESTROY goes from parents to children and WM_NCDESTROY back up: a window A with child B
    // sees A, B and then B, A.
    for (const auto& member : tree)
        SendMessageW(member->handle, WM_DESTROY, 0, 0);
    for (auto member = tree.rbegin(); member != tree.rend(); ++member) {
        SendMessageW((*member)->handle, WM_NCDESTROY, 0, 0);
        // Killed after the last message to the window, so a timer set by one of its handlers
        // during the teardown goes too.
        KillWindowTimers((*member)->handle);
    }
    UnlinkWindow(*window);
    // SendMessageW finds a window by its handle, so the handles may go only after the last
    // message. The list still holds the objects until the function returns.
    for (const auto& member : tree)
        RemoveHandle(member->handle);
    // Deletion waits for the event loop, because this call may come from an event handler of the
    // very same widget.
    if (window->frame)
        window->frame->deleteLater();
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    return DWORD(::gettid());
}

DWORD GetWindowThreadProcessId(HWND handle, DWORD* processId)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return 0;
    // The window table belongs to this process, so the process id is the same for each window.
    if (processId)
        *processId = DWORD(::getpid());
    return window->threadId;
}

BOOL IsWindow(HWND handle)
{
    // The desktop handle counts as a window even where no window object stands behind it.
    return handle && (FindWindowObject(handle) != nullptr || handle == GetDesktopWindow());
}
