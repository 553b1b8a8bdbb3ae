// The tab control over QTabBar: tabs with text and an image of the control's
// image list; the user's choice of tab reaches the parent as TCN_SELCHANGING
// and TCN_SELCHANGE.

#include "platform/gdi/GdiObjects.h"
#include "platform/win/CommonControls.h"
#include "platform/win/ImageListObject.h"
#include "platform/win/StandardControls.h"
#include "platform/win/TextBuffer.h"
#include "platform/win/TypedHandles.h"
#include "platform/win/WindowInternals.h"

#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTabBar>
#include <QWheelEvent>

#include <algorithm>

namespace rux::win {

namespace {

// Kept in Window::control and shared by the message procedure and the signal handlers. The texts,
// images and parameters of the tabs are not here but in the QTabBar itself.
struct TabState {
    HIMAGELIST images = nullptr;
    DWORD extendedStyle = 0;
    // The tab shown before the user's choice, to go back to when the parent refuses it.
    int refusedReturnTo = -1;
};

// Tab data: the image index and the item parameter.
constexpr int kImageRole = 0;
// Both numbers are positions in the QVariantList that InsertItem stores as tab data, so they must
// match the order in which it is built.
constexpr int kParamRole = 1;

// The wheel chooses no tab: it reaches the control as WM_MOUSEWHEEL, which
// the default handling passes on to the parent.
class TabBarWidget : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (!TranslateInputEvent(this, event))
            event->ignore();
    }
};

TabState& State(Window& window)
{
    // The cast is unchecked: it holds only for windows set up by MakeTabControlWidget. The
    // reference stays valid as long as window.control keeps the state.
    return *std::static_pointer_cast<TabState>(window.control);
}

QIcon IconOf(HIMAGELIST images, int index)
{
    // An unknown list or an index outside it, such as the -1 of a tab without an image, gives an
    // empty icon.
    auto list = FindHandle<ImageListObject>(images);
    if (!list || index < 0 || index >= int(list->images.size()))
        return QIcon();
    return QIcon(QPixmap::fromImage(list->images[std::size_t(index)]));
}

// Icons are copies made from the list, so a new list shows only after each tab's icon is built
// again from its stored image index.
void RefreshIcons(QTabBar& bar, HIMAGELIST images)
{
    for (int tab = 0; tab < bar.count(); ++tab)
        bar.setTabIcon(tab, IconOf(images, bar.tabData(tab).toList().value(kImageRole).toInt()));
}

// QTabBar reports the click before it switches, so currentIndex() is still the old tab here. The
// switch cannot be stopped at this point; a nonzero answer from the parent only notes the tab for
// OnChanged to return to.
void OnClicked(HWND handle, int index)
{
    auto window = FindWindowObject(handle);
    auto* bar = window ? qobject_cast<QTabBar*>(window->client.data()) : nullptr;
    if (!bar || index < 0 || index == bar->currentIndex())
        return;
    NMHDR header;
    if (NotifyParent(handle, header, TCN_SELCHANGING))
        State(*window).refusedReturnTo = bar->currentIndex();
}

void OnChanged(HWND handle, int index)
{
    auto window = FindWindowObject(handle);
    auto* bar = window ? qobject_cast<QTabBar*>(window->client.data()) : nullptr;
    if (!bar)
        return;
    TabState& state = State(*window);
    // Example: tab 2 is shown, the user clicks tab 0 and the parent refuses. The bar has switched
    // to 0, and this puts it back to 2 and resets the note to -1. The parent gets no
    // TCN_SELCHANGE, and the blocker keeps the step back from calling this handler again.
    if (state.refusedReturnTo >= 0) {
        const QSignalBlocker blocker(bar);
        bar->setCurrentIndex(std::exchange(state.refusedReturnTo, -1));
        return;
    }
    // The index is -1 when no tab is current, which is not a choice to report.
    if (index >= 0) {
        NMHDR header;
        NotifyParent(handle, header, TCN_SELCHANGE);
    }
}

LRESULT InsertItem(QTabBar& bar, HIMAGELIST images, WPARAM position, const TCITEMW* item)
{
    if (!item)
        return -1;
    // A position past the end appends: 10 with three tabs becomes 3.
    const int index = std::clamp(int(position), 0, bar.count());
    const QString text = (item->mask & TCIF_TEXT) && item->pszText ? QString::fromWCharArray(item->pszText) : QString();
    const int image = (item->mask & TCIF_IMAGE) ? item->iImage : -1;
    const LPARAM param = (item->mask & TCIF_PARAM) ? item->lParam : 0;
    // The first tab inserted becomes current by itself; blocked signals keep that from reaching
    // the parent as a user's choice.
    const QSignalBlocker blocker(&bar);
    bar.insertTab(index, IconOf(images, image), text);
    bar.setTabData(index, QVariantList{image, QVariant::fromValue<qint64>(param)});
    return index;
}

LRESULT GetItem(const QTabBar& bar, WPARAM index, TCITEMW* item)
{
    if (!item || int(index) < 0 || int(index) >= bar.count())
        return FALSE;
    const QVariantList data = bar.tabData(int(index)).toList();
    // The size is checked before the cast, which would turn a negative count into a huge one.
    if ((item->mask & TCIF_TEXT) && item->cchTextMax > 0)
        CopyToBuffer(bar.tabText(int(index)).toStdWString(), item->pszText, std::size_t(item->cchTextMax));
    if (item->mask & TCIF_IMAGE)
        item->iImage = data.value(kImageRole).toInt();
    if (item->mask & TCIF_PARAM)
        item->lParam = LPARAM(data.value(kParamRole).toLongLong());
    return TRUE;
}

} // namespace

QWidget* MakeTabControlWidget(Window& window, QWidget* frame)
{
    // The state must exist before the signals are connected, since the handlers reach it through
    // State().
    window.control = std::make_shared<TabState>();
    auto* bar = new TabBarWidget(frame);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setDrawBase(false);
    bar->setExpanding(false);
    if (window.style & TCS_VERTICAL)
        bar->setShape(QTabBar::RoundedWest);
    SetWindowOfWidget(bar, window.handle);
    // The handlers capture the handle, not the window, and look it up on each signal, so a window
    // that is no longer found is simply skipped.
    const HWND handle = window.handle;
    QObject::connect(bar, &QTabBar::tabBarClicked, [handle](int index) { OnClicked(handle, index); });
    QObject::connect(bar, &QTabBar::currentChanged, [handle](int index) { OnChanged(handle, index); });
    return bar;
}

LRESULT TabControlProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto window = FindWindowObject(handle);
    auto* bar = window ? qobject_cast<QTabBar*>(window->client.data()) : nullptr;
    if (!bar)
        return DefWindowProcW(handle, message, wParam, lParam);
    TabState& state = State(*window);
    switch (message) {
    case TCM_INSERTITEMW:
        return InsertItem(*bar, state.images, wParam, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_GETITEMW:
        return GetItem(*bar, wParam, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_SETIMAGELIST: {
        const HIMAGELIST old = std::exchange(state.images, HandleFromNumber<HIMAGELIST>(std::uint32_t(lParam)));
        RefreshIcons(*bar, state.images);
        return LRESULT(HandleNumber(old));
    }
    case TCM_GETIMAGELIST:
        return LRESULT(HandleNumber(state.images));
    case TCM_GETITEMCOUNT:
        return bar->count();
    case TCM_GETCURSEL:
        return bar->currentIndex();
    case TCM_SETCURSEL: {
        const int old = bar->currentIndex();
        if (int(wParam) < 0 || int(wParam) >= bar->count())
            return -1;
        // A selection set by message is not the user's choice, so neither TCN_SELCHANGING nor
        // TCN_SELCHANGE is sent.
        const QSignalBlocker blocker(bar);
        bar->setCurrentIndex(int(wParam));
        return old;
    }
    case TCM_DELETEITEM: {
        if (int(wParam) < 0 || int(wParam) >= bar->count())
            return FALSE;
        // Removing the current tab makes Qt choose another one; the parent is not notified of
        // that.
        const QSignalBlocker blocker(bar);
        bar->removeTab(int(wParam));
        return TRUE;
    }
    case TCM_DELETEALLITEMS: {
        const QSignalBlocker blocker(bar);
        while (bar->count() > 0)
            bar->removeTab(0);
        return TRUE;
    }
    case TCM_SETEXTENDEDSTYLE: {
        const DWORD old = state.extendedStyle;
        // The mask names the bits to change, and 0 means all of them. With old style 3, mask 1 and
        // value 0 the result is 2; with mask 0 and value 1 it is 1.
        const DWORD mask = wParam ? DWORD(wParam) : ~DWORD(0);
        state.extendedStyle = (old & ~mask) | (DWORD(lParam) & mask);
        return LRESULT(old);
    }
    case TCM_GETEXTENDEDSTYLE:
        return LRESULT(state.extendedStyle);
    case WM_SETFONT:
        // The handle is stored even when no font is found for it; the bar then keeps the font it
        // has.
        window->font = HandleFromNumber<HFONT>(std::uint32_t(wParam));
        if (auto font = FindHandle<gdi::GdiFont>(window->font))
            bar->setFont(font->ToQFont());
        return 0;
    default:
        return DefWindowProcW(handle, message, wParam, lParam);
    }
}

} // namespace rux::win
