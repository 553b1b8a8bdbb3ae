#pragma once
// The control's window: a window of the window layer whose client area holds
// a Qt text editor on the control's document and, while pages are being
// previewed, a page view at the chosen zoom. The editor reports clicks, double
// clicks, key releases and link clicks as the control's events.

#include "platform/richedit/control/RichEditPageView.h"
#include "platform/richedit/control/RichTextEditor.h"

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"

#include <QPointer>
#include <QTextCursor>

class QStackedWidget;

namespace rux::richedit {

class RichEditControl;

class RichEditView {
public:
    explicit RichEditView(RichEditControl& control);
    ~RichEditView();
    RichEditView(const RichEditView&) = delete;
    RichEditView& operator=(const RichEditView&) = delete;

    // The window, made as a child of parent over rect (or moved there); null when it cannot be made.
    HWND ShowIn(HWND parent, const RECT& rect);
    HWND Window() const { return window_; }
    RichTextEditor* Editor() const { return editor_; }

    QTextCursor Cursor() const;
    void SetCursor(const QTextCursor& cursor);
    // The document was replaced: caret to the start, view to the top.
    void DocumentReplaced();
    // The page shown or the zoom changed: the page view comes up showing them.
    void PagesChanged();
    void Focus();
    void WindowDestroyed();

private:
    void Build();

    RichEditControl& control_;
    HWND window_ = nullptr;
    QPointer<QStackedWidget> stack_;
    QPointer<RichTextEditor> editor_;
    QPointer<RichEditPageView> pages_;
};

} // namespace rux::richedit
