// The drop-down list over QComboBox: entries with item data, kept sorted with
// CBS_SORT, chosen with the keyboard or from the dropped list. The window's
// height includes the dropped list, as the windows API counts it; only the
// closed box is shown and takes the mouse.

#include "platform/base/TypedHandles.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/objects/GdiObjects.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/TextBuffer.h"
#include "platform/win/windows/WindowInternals.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace rux::win {

namespace {

// Input of the box reaches the window layer first, as the edit box's does.
class ComboInputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && TranslateInputEvent(widget, event);
    }
};

// Holds the box at its closed height and limits the frame's shape to it.
class ComboHolder : public QWidget {
public:
    explicit ComboHolder(QWidget* parent) : QWidget(parent), box(new QComboBox(this)) {}

    int ClosedHeight() const { return box->sizeHint().height(); }

    QComboBox* box;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        box->setGeometry(0, 0, width(), std::min(height(), ClosedHeight()));
        if (QWidget* frame = parentWidget())
            frame->setMask(QRegion(geometry().x(), geometry().y(), width(), box->height() + geometry().y()));
    }
};

void NotifySelectionChange(HWND handle)
{
    if (IsWindow(handle))
        SendMessageW(GetParent(handle), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(handle)), CBN_SELCHANGE),
                     LPARAM(HandleNumber(handle)));
}

QString TextOf(LPARAM text)
{
    return text ? QString::fromWCharArray(reinterpret_cast<LPCWSTR>(text)) : QString();
}

// Where a sorted list takes a new entry: after every entry that does not sort
// after it. The list is kept in order, so a binary search finds the place.
int SortedPosition(const QComboBox& box, const QString& text)
{
    int low = 0;
    int high = box.count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (QString::compare(box.itemText(middle), text, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The first entry from `after` + 1 on (wrapping) whose text begins with the prefix, case ignored.
LRESULT FindPrefix(const QComboBox& box, WPARAM after, const QString& prefix)
{
    const int count = box.count();
    const int start = int(after) < 0 || int(after) >= count ? 0 : int(after) + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (box.itemText(index).startsWith(prefix, Qt::CaseInsensitive))
            return index;
    }
    return CB_ERR;
}

LRESULT SetCurrent(QComboBox& box, int index)
{
    const QSignalBlocker blocker(&box);
    if (index < 0 || index >= box.count()) {
        box.setCurrentIndex(-1);
        return CB_ERR;
    }
    box.setCurrentIndex(index);
    return index;
}

// Up and Down move the choice and report it; F4 drops the list or closes it.
void KeyDown(HWND handle, QComboBox& box, WPARAM key)
{
    int index = box.currentIndex();
    if (key == WPARAM(VK_F4)) {
        if (box.view()->isVisible())
            box.hidePopup();
        else
            box.showPopup();
        return;
    }
    if (key == WPARAM(VK_UP) && index > 0)
        --index;
    else if (key == WPARAM(VK_DOWN) && index + 1 < box.count())
        ++index;
    else if (key == WPARAM(VK_HOME) && box.count() > 0)
        index = 0;
    else if (key == WPARAM(VK_END) && box.count() > 0)
        index = box.count() - 1;
    else
        return;
    if (index != box.currentIndex()) {
        SetCurrent(box, index);
        NotifySelectionChange(handle);
    }
}

} // namespace

ComboHolder* Holder(HWND handle)
{
    auto window = FindWindowObject(handle);
    return window ? dynamic_cast<ComboHolder*>(window->client.data()) : nullptr;
}

QWidget* MakeComboBoxWidget(Window& window, QWidget* frame)
{
    // The scroll bar styles belong to the dropped list, which scrolls by itself;
    // the box's frame keeps no room for them.
    window.style &= ~(WS_VSCROLL | WS_HSCROLL);
    auto* holder = new ComboHolder(frame);
    QComboBox* box = holder->box;
    box->setFocusPolicy(Qt::NoFocus);
    SetWindowOfWidget(holder, window.handle);
    SetWindowOfWidget(box, window.handle);
    box->installEventFilter(new ComboInputFilter(box));
    holder->installEventFilter(new ComboInputFilter(holder));
    const HWND handle = window.handle;
    QObject::connect(box, &QComboBox::activated, [handle](int) { NotifySelectionChange(handle); });
    return holder;
}

LRESULT ComboBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboHolder* holder = Holder(handle);
    if (!holder)
        return DefWindowProcW(handle, message, wParam, lParam);
    QComboBox& box = *holder->box;
    auto window = FindWindowObject(handle);
    switch (message) {
    case CB_ADDSTRING: {
        const QString text = TextOf(lParam);
        const int position = (window->style & CBS_SORT) ? SortedPosition(box, text) : box.count();
        const QSignalBlocker blocker(&box);
        box.insertItem(position, text, QVariant::fromValue<qint64>(0));
        return position;
    }
    case CB_SETITEMDATA:
        if (int(wParam) < 0 || int(wParam) >= box.count())
            return CB_ERR;
        box.setItemData(int(wParam), QVariant::fromValue<qint64>(lParam));
        return TRUE;
    case CB_GETITEMDATA:
        if (int(wParam) < 0 || int(wParam) >= box.count())
            return CB_ERR;
        return LRESULT(box.itemData(int(wParam)).toLongLong());
    case CB_GETCOUNT: return box.count();
    case CB_RESETCONTENT: {
        const QSignalBlocker blocker(&box);
        box.clear();
        return CB_OKAY;
    }
    case CB_GETCURSEL: return box.currentIndex() < 0 ? CB_ERR : box.currentIndex();
    case CB_SETCURSEL: return SetCurrent(box, int(wParam));
    case CB_FINDSTRING: return FindPrefix(box, wParam, TextOf(lParam));
    case CB_SELECTSTRING: {
        const LRESULT found = FindPrefix(box, wParam, TextOf(lParam));
        if (found != CB_ERR)
            SetCurrent(box, int(found));
        return found;
    }
    case CB_GETLBTEXTLEN:
        if (int(wParam) < 0 || int(wParam) >= box.count())
            return CB_ERR;
        return box.itemText(int(wParam)).toStdWString().size();
    case CB_GETLBTEXT: {
        if (int(wParam) < 0 || int(wParam) >= box.count())
            return CB_ERR;
        const std::wstring text = box.itemText(int(wParam)).toStdWString();
        if (auto* out = reinterpret_cast<wchar_t*>(lParam)) {
            std::copy(text.begin(), text.end(), out);
            out[text.size()] = L'\0';
        }
        return LRESULT(text.size());
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            box.showPopup();
        else
            box.hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE: return box.view()->isVisible() ? TRUE : FALSE;
    case CB_GETCOMBOBOXINFO: {
        auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
        if (!info)
            return FALSE;
        const int height = holder->ClosedHeight();
        const int width = std::max(box.width(), height * 2);
        info->rcItem = RECT{3, 3, width - height, height - 3};
        info->rcButton = RECT{width - height, 0, width, height};
        info->hwndCombo = handle;
        return TRUE;
    }
    case WM_GETTEXT: {
        const std::wstring text = box.currentText().toStdWString();
        return LRESULT(CopyToBuffer(text, reinterpret_cast<wchar_t*>(lParam), wParam));
    }
    case WM_GETTEXTLENGTH: return LRESULT(box.currentText().toStdWString().size());
    case WM_SETFONT:
        window->font = HandleFromNumber<HFONT>(std::uint32_t(wParam));
        if (auto font = FindHandle<gdi::GdiFont>(window->font))
            box.setFont(font->ToQFont());
        return 0;
    case WM_KEYDOWN: KeyDown(handle, box, wParam); return 0;
    case WM_LBUTTONDOWN:
        SetFocus(handle);
        box.showPopup();
        return 0;
    default: return DefWindowProcW(handle, message, wParam, lParam);
    }
}

} // namespace rux::win

BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info)
{
    if (!info || !rux::win::Holder(combo))
        return FALSE;
    return SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}
