// The tab control over QTabBar: tabs with text and an image of the control's
// image list; the user's choice of tab reaches the parent as TCN_SELCHANGING
// and TCN_SELCHANGE. Tabs may be made draggable among themselves (TabMoves.h).

#include "platform/base/TypedHandles.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ImageListObject.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/TabMoves.h"
#include "platform/gdi/objects/GdiObjects.h"
#include "platform/win/windows/TextBuffer.h"
#include "platform/win/windows/WindowInternals.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTabBar>
#include <QWheelEvent>

#include <algorithm>

namespace rux::win {

namespace {

// Runs a tab control on a QTabBar whose per-control state hangs on the Window. Messages from the
// program go through TabControlProcedure and change the bar with its signals blocked, so the
// parent hears just of the user's choices. A click reaches OnClicked, which asks the parent and
// notes a refusal in TabState; OnChanged then either undoes the change or reports it. The bar
// itself handles drags and calls back once a tab is dropped at a new index.
struct TabState {
    HIMAGELIST images = nullptr;
    DWORD extendedStyle = 0;
    // The tab shown before the user's choice, to go back to when the parent refuses it.
    int refusedReturnTo = -1;
};

// Tab data: the image index and the item parameter.
constexpr int kImageRole = 0;
// Both constants are positions in the QVariantList kept as tab data, not Qt item roles, and must
// match the order in which InsertItem builds it.
constexpr int kParamRole = 1;

// The wheel chooses no tab: it reaches the control as WM_MOUSEWHEEL, which
// the default handling passes on to the parent. A left-button drag of a tab
// from firstMovable on reorders the tabs, never past the last fixed one.
class TabBarWidget : public QTabBar {
public:
    explicit TabBarWidget(QWidget* parent) : QTabBar(parent)
    {
        // The drag moves the dragged tab or its neighbours; follow where the dragged one ends up.
        connect(this, &QTabBar::tabMoved, this, [this](int from, int to) {
            // Without a drag in progress there is no tab to follow.
            if (source_ < 0)
                return;
            // With the dragged tab at 2, a neighbour moving from 3 to 2 pushes it to 3; with it at
            // 3, a neighbour moving from 2 to 3 pulls it back to 2.
            if (target_ == from)
                target_ = to;
            else if (from < to && target_ > from && target_ <= to)
                --target_;
            else if (from > to && target_ >= to && target_ < from)
                ++target_;
        });
    }

    // A negative value turns dragging off.
    int firstMovable = -1;
    std::function<void(int, int)> moved;

    // True once a pressed movable tab has been moved with the button held.
    bool Dragging() const { return dragging_; }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        // An event left ignored is offered by Qt to the parent widget.
        if (!TranslateInputEvent(this, event))
            event->ignore();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // tabAt gives -1 beside the tabs, which fails the test against firstMovable, so such a
        // press starts no drag.
        const int index = tabAt(event->position().toPoint());
        // Only left-to-right horizontal tabs keep their fixed ones in place while dragging.
        const bool horizontal = shape() == QTabBar::RoundedNorth || shape() == QTabBar::RoundedSouth;
        const bool canDrag = firstMovable >= 0 && index >= firstMovable && event->button() == Qt::LeftButton &&
                             horizontal && !isRightToLeft();
        // source_ keeps the index at the press while target_ follows the tab; -1 in both means no
        // drag.
        source_ = canDrag ? index : -1;
        target_ = source_;
        pressX_ = event->position().x();
        pressLeft_ = source_ >= 0 ? tabRect(source_).left() : 0;
        // Set before the base class sees the press, so that a press on a fixed tab cannot begin a
        // move.
        setMovable(source_ >= 0);
        QTabBar::mousePressEvent(event);
    }

    // dragging_ is brought up to date before the base class handles the move, because a change of
    // the current tab signalled from there makes OnChanged ask Dragging().
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The dragged tab's left edge stays right of the last fixed tab, so it never passes one.
        dragging_ = source_ >= 0 && (event->buttons() & Qt::LeftButton);
        // With no fixed tab in front there is no edge to hold to, and a firstMovable beyond the
        // count would name no tab for tabRect.
        if (source_ < 0 || firstMovable < 1 || firstMovable > count()) {
            QTabBar::mouseMoveEvent(event);
            return;
        }
        // The lowest pointer position that keeps the tab clear of the fixed ones. If the last
        // fixed tab ends at pixel 99 and the tab was pressed at 200 with its left edge at 180,
        // this is 200 + (99 + 1 - 180) = 120, where the tab's edge is at 100.
        const qreal lowest = pressX_ + (tabRect(firstMovable - 1).right() + 1 - pressLeft_);
        if (event->position().x() >= lowest) {
            QTabBar::mouseMoveEvent(event);
            return;
        }
        // Further left, the base class gets a copy of the event held at that position, so the tab
        // stops at the edge while the pointer goes on.
        const QPointF position(lowest, event->position().y());
        QMouseEvent held(event->type(), position, mapToGlobal(position), event->button(), event->buttons(),
                         event->modifiers());
        QTabBar::mouseMoveEvent(&held);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class finishes first, while source_ is still set, so that a move it signals now
        // is still followed.
        QTabBar::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        dragging_ = false;
        // Both are cleared before the callback runs, so tabs it moves are not taken for part of
        // this drag.
        const int from = std::exchange(source_, -1);
        const int to = std::exchange(target_, -1);
        setMovable(false);
        // A tab dragged away and back ends with equal indexes and is not reported.
        if (from >= 0 && from != to && moved)
            moved(from, to);
    }

private:
    int source_ = -1;
    int target_ = -1;
    bool dragging_ = false;
    qreal pressX_ = 0;
    int pressLeft_ = 0;
};

TabState& State(Window& window)
{
    // The cast is unchecked: the window must be a tab control whose state MakeTabControlWidget has
    // already set.
    return *std::static_pointer_cast<TabState>(window.control);
}

QIcon IconOf(HIMAGELIST images, int index)
{
    auto list = FindHandle<ImageListObject>(images);
    // An unknown list or an index outside it, such as the -1 of a tab without an image, gives an
    // empty icon, not an error.
    if (!list || index < 0 || index >= int(list->images.size()))
        return QIcon();
    return QIcon(QPixmap::fromImage(list->images[std::size_t(index)]));
}

// Tabs hold icons made from the list at one moment, so a change of list has to be carried to each
// tab through its stored image index.
void RefreshIcons(QTabBar& bar, HIMAGELIST images)
{
    for (int tab = 0; tab < bar.count(); ++tab)
        bar.setTabIcon(tab, IconOf(images, bar.tabData(tab).toList().value(kImageRole).toInt()));
}

void OnClicked(HWND handle, int index)
{
    auto window = FindWindowObject(handle);
    auto* bar = window ? qobject_cast<QTabBar*>(window->client.data()) : nullptr;
    // A click on the current tab changes nothing, so the parent is not asked.
    if (!bar || index < 0 || index == bar->currentIndex())
        return;
    NMHDR header;
    // A nonzero answer refuses the change, but Qt still makes it after this signal. With tab 0
    // current and a refused click on tab 2, 0 is noted here, and OnChanged puts it back when the
    // bar reports 2.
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
    if (state.refusedReturnTo >= 0) {
        // Unblocked, going back would enter OnChanged again with the note already cleared and send
        // TCN_SELCHANGE for a refused choice.
        const QSignalBlocker blocker(bar);
        bar->setCurrentIndex(std::exchange(state.refusedReturnTo, -1));
        return;
    }
    const auto* tabs = dynamic_cast<TabBarWidget*>(bar);
    // An index of -1 means the bar has no current tab left.
    if (index >= 0 && !(tabs && tabs->Dragging())) {
        NMHDR header;
        NotifyParent(handle, header, TCN_SELCHANGE);
    }
}

LRESULT InsertItem(QTabBar& bar, HIMAGELIST images, WPARAM position, const TCITEMW* item)
{
    if (!item)
        return -1;
    // A position past the end appends: 99 on a bar of three tabs becomes 3.
    const int index = std::clamp(int(position), 0, bar.count());
    const QString text = (item->mask & TCIF_TEXT) && item->pszText ? QString::fromWCharArray(item->pszText) : QString();
    const int image = (item->mask & TCIF_IMAGE) ? item->iImage : -1;
    const LPARAM param = (item->mask & TCIF_PARAM) ? item->lParam : 0;
    // The first tab inserted becomes current, which must not look like the user's choice.
    const QSignalBlocker blocker(&bar);
    bar.insertTab(index, IconOf(images, image), text);
    bar.setTabData(index, QVariantList{image, QVariant::fromValue<qint64>(param)});
    return index;
}

// Fills in just the fields whose mask bits are set and leaves the others as the caller had them.
LRESULT GetItem(const QTabBar& bar, WPARAM index, TCITEMW* item)
{
    if (!item || int(index) < 0 || int(index) >= bar.count())
        return FALSE;
    const QVariantList data = bar.tabData(int(index)).toList();
    if ((item->mask & TCIF_TEXT) && item->cchTextMax > 0)
        CopyToBuffer(bar.tabText(int(index)).toStdWString(), item->pszText, std::size_t(item->cchTextMax));
    if (item->mask & TCIF_IMAGE)
        item->iImage = data.value(kImageRole).toInt();
    if (item->mask & TCIF_PARAM)
        item->lParam = LPARAM(data.value(kParamRole).toLongLong());
    return TRUE;
}

} // namespace

bool AllowTabMoves(HWND tabs, int firstMovable, std::function<void(int from, int to)> moved)
{
    auto window = FindWindowObject(tabs);
    auto* bar = window ? dynamic_cast<TabBarWidget*>(window->client.data()) : nullptr;
    if (!bar)
        return false;
    // A later call replaces both the bound and the callback.
    bar->firstMovable = firstMovable;
    bar->moved = std::move(moved);
    return true;
}

QWidget* MakeTabControlWidget(Window& window, QWidget* frame)
{
    // The state has to exist before the signals are connected, as their handlers reach it through
    // State.
    window.control = std::make_shared<TabState>();
    auto* bar = new TabBarWidget(frame);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setDrawBase(false);
    bar->setExpanding(false);
    if (window.style & TCS_VERTICAL)
        bar->setShape(QTabBar::RoundedWest);
    SetWindowOfWidget(bar, window.handle);
    // The handlers capture the handle, not the Window, and look the window up on each signal, so
    // they do nothing once it is gone.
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
    case TCM_INSERTITEMW: return InsertItem(*bar, state.images, wParam, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_GETITEMW: return GetItem(*bar, wParam, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_SETIMAGELIST: {
        // The old list is handed back and not destroyed; it stays with the caller.
        const HIMAGELIST old = std::exchange(state.images, HandleFromNumber<HIMAGELIST>(std::uint32_t(lParam)));
        RefreshIcons(*bar, state.images);
        return LRESULT(HandleNumber(old));
    }
    case TCM_GETIMAGELIST: return LRESULT(HandleNumber(state.images));
    case TCM_GETITEMCOUNT: return bar->count();
    case TCM_GETCURSEL: return bar->currentIndex();
    case TCM_SETCURSEL: {
        const int old = bar->currentIndex();
        // An index outside the bar leaves the selection as it was.
        if (int(wParam) < 0 || int(wParam) >= bar->count())
            return -1;
        const QSignalBlocker blocker(bar);
        bar->setCurrentIndex(int(wParam));
        return old;
    }
    case TCM_DELETEITEM: {
        if (int(wParam) < 0 || int(wParam) >= bar->count())
            return FALSE;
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
        // The mask picks the bits to change, and a mask of 0 means all of them. From old style 5,
        // mask 4 with value 0 gives 1, while mask 0 with value 0 gives 0.
        const DWORD mask = wParam ? DWORD(wParam) : ~DWORD(0);
        state.extendedStyle = (old & ~mask) | (DWORD(lParam) & mask);
        return LRESULT(old);
    }
    case TCM_GETEXTENDEDSTYLE: return LRESULT(state.extendedStyle);
    case WM_SETFONT:
        window->font = HandleFromNumber<HFONT>(std::uint32_t(wParam));
        if (auto font = FindHandle<gdi::GdiFont>(window->font))
            bar->setFont(font->ToQFont());
        return 0;
    default: return DefWindowProcW(handle, message, wParam, lParam);
    }
}

} // namespace rux::win
