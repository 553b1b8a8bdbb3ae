// The edit box over QLineEdit. Input reaches the box as messages first, so a
// procedure that replaces the box's own can see and change them; the box's
// own procedure hands them to the line edit.

#include "platform/base/TypedHandles.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/DigitsOnlyBox.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/objects/GdiObjects.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/KeyCodes.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/TextBuffer.h"
#include "platform/win/windows/WindowInternals.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace rux::win {

namespace {

// Hands the box's input events to the window layer before the line edit sees them.
class EditInputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // True ends the event here and the line edit never sees it; false lets Qt deliver it as
        // usual.
        return widget && TranslateInputEvent(widget, event);
    }
};

QLineEdit* LineEdit(HWND handle)
{
    auto window = FindWindowObject(handle);
    // Null both for an unknown handle and for a client that is no line edit; EditProcedure then
    // leaves the message to the default procedure.
    return window ? qobject_cast<QLineEdit*>(window->client.data()) : nullptr;
}

Qt::KeyboardModifiers HeldModifiers()
{
    Qt::KeyboardModifiers modifiers;
    // The high bit means the key is down; the mask leaves out the low bit, which is the toggle
    // state.
    if (GetKeyState(VK_SHIFT) & 0x8000)
        modifiers |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        modifiers |= Qt::ControlModifier;
    if (GetKeyState(VK_MENU) & 0x8000)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

// Keys edit through their key message; typing comes as WM_CHAR, Backspace too.
void ReplayKey(QLineEdit& edit, UINT message, WPARAM virtualKey)
{
    // ReplayCharacter deletes for Backspace. Replaying the key press too would take two characters
    // for one stroke.
    if (virtualKey == WPARAM(VK_BACK))
        return;
    const QEvent::Type type = message == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease;
    // The event carries no text, so a letter key inserts nothing here; its character arrives
    // separately as WM_CHAR.
    QKeyEvent event(type, QtKeyFromVirtualKey(int(virtualKey)), HeldModifiers(), QString());
    ReplayToWidget(&edit, &event);
}

// A digits-only box refuses other characters in its validator, whichever way they come.
void ReplayCharacter(QLineEdit& edit, WPARAM code)
{
    // Other control codes are dropped: Enter (0x0D) inserts nothing, while 0x41 inserts "A".
    if (code == WPARAM(VK_BACK))
        edit.backspace();
    else if (code >= 0x20 && code != 0x7F) {
        // Taken as a whole code point, so one above 0xFFFF becomes a surrogate pair instead of
        // being cut to 16 bits.
        const char32_t character = char32_t(code);
        edit.insert(QString::fromUcs4(&character, 1));
    }
}

void ReplayMouse(QLineEdit& edit, UINT message, WPARAM keys, LPARAM point)
{
    // The coordinates are signed: a drag past the left or top edge gives negative ones.
    const QPointF position(GET_X_LPARAM(point), GET_Y_LPARAM(point));
    Qt::MouseButtons buttons;
    if (keys & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (keys & MK_RBUTTON)
        buttons |= Qt::RightButton;
    Qt::KeyboardModifiers modifiers;
    if (keys & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    const QEvent::Type type = message == WM_LBUTTONDOWN     ? QEvent::MouseButtonPress
                              : message == WM_LBUTTONUP     ? QEvent::MouseButtonRelease
                              : message == WM_LBUTTONDBLCLK ? QEvent::MouseButtonDblClick
                                                            : QEvent::MouseMove;
    // Qt expects no causing button on a move. The other messages EditProcedure passes here are all
    // left-button ones; the buttons held meanwhile go in separately.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, edit.mapToGlobal(position), button, buttons, modifiers);
    ReplayToWidget(&edit, &event);
}

std::wstring Text(const QLineEdit& edit)
{
    return edit.text().toStdWString();
}

void SetSelection(QLineEdit& edit, WPARAM startParam, LPARAM endParam)
{
    const int length = int(edit.text().size());
    // Narrowing to int makes -1 come out the same whether the caller passed it as 32 or 64 bits.
    const int start = int(startParam);
    const int end = int(endParam);
    if (start == -1) {
        edit.deselect();
        return;
    }
    // With five characters, (0, -1) selects all five and (2, 9) selects three from index 2. An end
    // before the start, as in (4, 1), gives length -3, which selects backwards and leaves the
    // cursor at 1.
    const int from = std::clamp(start, 0, length);
    const int to = end < 0 ? length : std::clamp(end, 0, length);
    edit.setSelection(from, to - from);
}

LRESULT GetSelection(const QLineEdit& edit, WPARAM startOut, LPARAM endOut)
{
    // Without a selection both ends are the cursor position, so equal values mean nothing is
    // selected.
    const int start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const int end = edit.hasSelectedText() ? edit.selectionEnd() : edit.cursorPosition();
    if (auto* out = reinterpret_cast<DWORD*>(startOut))
        *out = DWORD(start);
    if (auto* out = reinterpret_cast<DWORD*>(endOut))
        *out = DWORD(end);
    // The packed result has room for the low 16 bits of each position; the optional out pointers
    // receive the full values.
    return MAKELRESULT(WORD(start), WORD(end));
}

} // namespace

QWidget* MakeEditWidget(Window& window, QWidget* frame)
{
    auto* edit = new QLineEdit(frame);
    edit->setFrame(false);
    // Clicks and Tab do not give the widget Qt focus; a mouse press takes focus through SetFocus
    // in EditProcedure.
    edit->setFocusPolicy(Qt::NoFocus);
    // Set before textChanged is connected, so the initial text sends no EN_CHANGE.
    edit->setText(QString::fromStdWString(window.text));
    SetWindowOfWidget(edit, window.handle);
    edit->installEventFilter(new EditInputFilter(edit));
    // The callbacks keep the handle, not the Window reference, and check it with IsWindow each
    // time, as the widget may still signal when the window is gone.
    const HWND handle = window.handle;
    // The style is read at each user edit, so setting or clearing ES_NUMBER later takes effect
    // without remaking the box.
    MakeDigitsOnly(*edit, [handle] { return IsWindow(handle) && (GetWindowLongPtrW(handle, GWL_STYLE) & ES_NUMBER); });
    // textChanged also fires for text the program sets, so WM_SETTEXT with a different text
    // notifies the parent just as typing does.
    QObject::connect(edit, &QLineEdit::textChanged, [handle] {
        if (IsWindow(handle))
            SendMessageW(GetParent(handle), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(handle)), EN_CHANGE),
                         LPARAM(HandleNumber(handle)));
    });
    return edit;
}

LRESULT EditProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    QLineEdit* edit = LineEdit(handle);
    if (!edit)
        return DefWindowProcW(handle, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        // The parent gets EN_CHANGE from inside this call, before the default procedure runs. If
        // it asks for the text then, WM_GETTEXT reads the line edit and already gives the new one.
        edit->setText(lParam ? QString::fromWCharArray(reinterpret_cast<LPCWSTR>(lParam)) : QString());
        return DefWindowProcW(handle, message, wParam, lParam);
    case WM_GETTEXT: return LRESULT(CopyToBuffer(Text(*edit), reinterpret_cast<wchar_t*>(lParam), wParam));
    case WM_GETTEXTLENGTH: return LRESULT(Text(*edit).size());
    case WM_SETFONT:
        // The handle is recorded even when no font object is found for it; only the widget's look
        // depends on the lookup.
        if (auto window = FindWindowObject(handle))
            window->font = HandleFromNumber<HFONT>(std::uint32_t(wParam));
        if (auto font = FindHandle<gdi::GdiFont>(HandleFromNumber<HFONT>(std::uint32_t(wParam))))
            edit->setFont(font->ToQFont());
        return 0;
    case EM_SETSEL: SetSelection(*edit, wParam, lParam); return 0;
    case EM_GETSEL: return GetSelection(*edit, wParam, lParam);
    case EM_REPLACESEL:
        // Inserting replaces the selection, so a null or empty text just deletes it.
        edit->insert(lParam ? QString::fromWCharArray(reinterpret_cast<LPCWSTR>(lParam)) : QString());
        return 0;
    case EM_SCROLLCARET: return TRUE; // the line edit keeps its caret in view
    // The limit is capped before it is narrowed to int, where a larger value could turn negative.
    // Text already longer than the new limit is cut by the line edit.
    case EM_LIMITTEXT: edit->setMaxLength(wParam ? int(std::min<WPARAM>(wParam, 0x7FFFFFFF)) : 0x7FFFFFFF); return 0;
    case EM_GETLIMITTEXT: return edit->maxLength();
    case EM_SETMARGINS: {
        // Starts from the present margins, so a side whose flag is not set keeps its width.
        QMargins margins = edit->textMargins();
        if (wParam & EC_LEFTMARGIN)
            margins.setLeft(LOWORD(lParam));
        if (wParam & EC_RIGHTMARGIN)
            margins.setRight(HIWORD(lParam));
        edit->setTextMargins(margins);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: ReplayKey(*edit, message, wParam); return 0;
    case WM_CHAR: ReplayCharacter(*edit, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(handle);
        ReplayMouse(*edit, message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: ReplayMouse(*edit, message, wParam, lParam); return 0;
    case WM_CUT: edit->cut(); return 0;
    case WM_COPY: edit->copy(); return 0;
    case WM_PASTE: edit->paste(); return 0;
    case WM_CLEAR: edit->del(); return 0;
    case WM_UNDO: edit->undo(); return TRUE;
    default: return DefWindowProcW(handle, message, wParam, lParam);
    }
}

} // namespace rux::win
