// The control's window class holds a stacked widget: the editor, and the page
// view that the page and zoom members bring up.

#include "platform/richedit/control/RichEditView.h"

#include "platform/richedit/control/RichEditControl.h"
#include "platform/richedit/control/RichEditPageView.h"
#include "platform/richedit/control/RichTextEditor.h"

#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowClass.h"

#include <QScrollBar>
#include <QStackedWidget>

namespace rux::richedit {

namespace {

// Null until WM_NCCREATE has stored the view and again once the window or the view is going away,
// so callers must check.
RichEditView* ViewOfWindow(HWND window)
{
    return reinterpret_cast<RichEditView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT RichEditWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is the one ShowIn passes as the creation parameter. It is stored before the
    // lookup below, so this message already finds its view.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    RichEditView* view = ViewOfWindow(window);
    if (view != nullptr && message == WM_SETFOCUS)
        view->Focus();
    // The last message a window gets: the link is cut first, then the view forgets the handle.
    if (view != nullptr && message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        view->WindowDestroyed();
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterRichEditWindowClass()
{
    auto& registry = win::WindowClassRegistry::Instance();
    // Runs before every window creation, but registers the class only once.
    if (registry.Find(RichEditWindowClass) != nullptr)
        return;
    auto windowClass = std::make_shared<win::WindowClass>();
    windowClass->name = RichEditWindowClass;
    windowClass->style = CS_DBLCLKS;
    windowClass->procedure = &RichEditWindowProcedure;
    windowClass->makeClientWidget = [](win::Window& window, QWidget* frame) -> QWidget* {
        auto* stack = new QStackedWidget(frame);
        // Ties the widget to its window, which lets the editor find the window from its parent
        // widget.
        win::SetWindowOfWidget(stack, window.handle);
        return stack;
    };
    registry.Register(windowClass);
}

} // namespace

RichEditView::RichEditView(RichEditControl& control) : control_(control) {}

RichEditView::~RichEditView()
{
    if (window_ != nullptr && IsWindow(window_)) {
        // Clearing the link first keeps the messages sent by DestroyWindow from reaching a view
        // that is being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

HWND RichEditView::ShowIn(HWND parent, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // An existing window is moved to the new parent, so the editor keeps its caret and scroll
    // position.
    if (window_ != nullptr) {
        SetParent(window_, parent);
        MoveWindow(window_, rect.left, rect.top, width, height, TRUE);
        return window_;
    }
    RegisterRichEditWindowClass();
    // The window procedure runs during this call, while window_ is still null.
    window_ = CreateWindowExW(0, RichEditWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left, rect.top,
                              width, height, parent, nullptr, nullptr, this);
    if (window_ != nullptr)
        Build();
    return window_;
}

void RichEditView::Build()
{
    auto window = win::FindWindowObject(window_);
    // Without a stacked widget as client, the editor and page view stay null; the other methods
    // check for that.
    stack_ = window != nullptr ? qobject_cast<QStackedWidget*>(window->client.data()) : nullptr;
    if (stack_ == nullptr)
        return;
    // Both widgets are children of the stack and are deleted with it; the QPointer members then
    // become null.
    editor_ = new RichTextEditor(control_, stack_);
    pages_ = new RichEditPageView(control_, stack_);
    stack_->addWidget(editor_);
    stack_->addWidget(pages_);
    stack_->setCurrentWidget(editor_);
}

QTextCursor RichEditView::Cursor() const
{
    // Without an editor this is a null cursor, attached to no document.
    return editor_ != nullptr ? editor_->textCursor() : QTextCursor();
}

void RichEditView::SetCursor(const QTextCursor& cursor)
{
    if (editor_ != nullptr)
        editor_->setTextCursor(cursor);
}

void RichEditView::DocumentReplaced()
{
    if (editor_ == nullptr)
        return;
    editor_->moveCursor(QTextCursor::Start);
    editor_->verticalScrollBar()->setValue(0);
}

void RichEditView::PagesChanged()
{
    if (stack_ == nullptr || pages_ == nullptr)
        return;
    stack_->setCurrentWidget(pages_);
    pages_->update();
}

void RichEditView::Focus()
{
    // Only the editor takes the focus, and only while it is the page in front. Its focusInEvent
    // sets the window's focus in turn, but only if the window lacks it, which keeps the two from
    // calling each other endlessly.
    if (editor_ != nullptr && stack_ != nullptr && stack_->currentWidget() == editor_)
        editor_->setFocus();
}

void RichEditView::WindowDestroyed()
{
    // With the handle forgotten, the next ShowIn makes a new window and the destructor has nothing
    // left to destroy.
    window_ = nullptr;
}

} // namespace rux::richedit
