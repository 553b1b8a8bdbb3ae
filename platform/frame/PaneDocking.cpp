/*
 * Manages panes that are either docked in the frame or auto-hidden behind a tab on a strip at its
 * edge. The wanted visibility in shown_ is kept apart from the widget's real one: an auto-hidden
 * pane can count as shown while only its tab is visible. Clicking a tab slides its pane in, and
 * sliding_ holds that one id, or 0 for none, until a second click, a focus change or a state
 * change ends the slide. A pane's home area selects its strip, so tabs must be removed before the
 * area changes.
 */
#include "platform/frame/PaneDocking.h"

#include "platform/frame/AutoHideStrip.h"
#include "platform/frame/DockPane.h"

#include <QApplication>
#include <QMainWindow>

namespace rux::frame {

namespace {

Qt::ToolBarArea EdgeOf(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: return Qt::LeftToolBarArea;
    case Qt::TopDockWidgetArea: return Qt::TopToolBarArea;
    case Qt::BottomDockWidgetArea: return Qt::BottomToolBarArea;
    default: return Qt::RightToolBarArea;
    }
}

// Panes at the top or bottom span the frame's width, so the size worth remembering for them is the
// height.
bool Horizontal(Qt::DockWidgetArea area)
{
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

} // namespace

PaneDocking::PaneDocking(QMainWindow& frame) : QObject(&frame), frame_(frame)
{
    for (Qt::DockWidgetArea area :
         {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea}) {
        auto* strip = new AutoHideStrip(EdgeOf(area), &frame);
        // The strips sit outside the tool bars, at the very edge of the frame.
        frame.addToolBar(EdgeOf(area), strip);
        connect(strip, &AutoHideStrip::TabClicked, this, [this](UINT id) {
            // A click on the tab of the pane already slid in closes it again.
            if (sliding_ == id)
                CancelSlide();
            else
                SlideIn(id);
        });
        strips_[area] = strip;
    }
    connect(qApp, &QApplication::focusChanged, this, &PaneDocking::OnFocusChanged);
}

DockPane* PaneDocking::AddPane(UINT id, const QString& title, QWidget* content, Qt::DockWidgetArea area)
{
    // A duplicate id is refused before the content is given to a pane, so the content's ownership
    // is unchanged.
    if (panes_.count(id))
        return nullptr;
    auto* pane = new DockPane(id, title, &frame_);
    if (content)
        pane->setWidget(content);
    pane->homeArea_ = area;
    frame_.addDockWidget(area, pane);
    connect(pane, &DockPane::PinClicked, this, [this](UINT paneId) { ToggleAutoHide(paneId); });
    // The home area follows the pane when it is docked elsewhere. A report of no area is ignored,
    // which keeps the last real one for choosing a strip.
    connect(pane, &QDockWidget::dockLocationChanged, this, [pane](Qt::DockWidgetArea now) {
        if (now != Qt::NoDockWidgetArea)
            pane->homeArea_ = now;
    });
    panes_[id] = pane;
    shown_[id] = true;
    return pane;
}

bool PaneDocking::RemovePane(UINT id)
{
    DockPane* pane = Pane(id);
    if (!pane)
        return false;
    if (sliding_ == id)
        sliding_ = 0;
    Strip(pane->HomeArea())->RemoveTab(id);
    frame_.removeDockWidget(pane);
    panes_.erase(id);
    shown_.erase(id);
    extents_.erase(id);
    pane->deleteLater();
    return true;
}

DockPane* PaneDocking::Pane(UINT id) const
{
    auto found = panes_.find(id);
    return found == panes_.end() ? nullptr : found->second;
}

std::vector<DockPane*> PaneDocking::Panes() const
{
    std::vector<DockPane*> panes;
    for (const auto& [id, pane] : panes_)
        panes.push_back(pane);
    return panes;
}

bool PaneDocking::SetAutoHide(UINT id, bool autoHide)
{
    DockPane* pane = Pane(id);
    if (!pane)
        return false;
    if (pane->IsAutoHidden() == autoHide)
        return true;
    if (sliding_ == id)
        sliding_ = 0;
    const Qt::DockWidgetArea area = pane->HomeArea();
    if (autoHide) {
        // The size is taken before hiding, and only from a visible docked pane, so a floating size
        // is not stored. A left pane 240 wide and 600 high stores 240; a bottom pane 600 wide and
        // 180 high stores 180.
        if (pane->isVisible() && !pane->isFloating())
            extents_[id] = Horizontal(area) ? pane->height() : pane->width();
        pane->SetAutoHidden(true);
        pane->hide();
        if (shown_[id])
            Strip(area)->AddTab(id, pane->windowTitle(), pane->windowIcon());
    } else {
        Strip(area)->RemoveTab(id);
        pane->SetAutoHidden(false);
        if (pane->isFloating())
            pane->setFloating(false);
        // Pinning puts the pane back in its home area and sets its visibility before resizing, as
        // resizeDocks works on docked panes. A stored 180 for a bottom pane is applied vertically;
        // without a stored extent the layout decides.
        if (frame_.dockWidgetArea(pane) != area)
            frame_.addDockWidget(area, pane);
        pane->setVisible(shown_[id]);
        if (auto extent = extents_.find(id); extent != extents_.end() && shown_[id])
            frame_.resizeDocks({pane}, {extent->second}, Horizontal(area) ? Qt::Vertical : Qt::Horizontal);
    }
    return true;
}

bool PaneDocking::ToggleAutoHide(UINT id)
{
    DockPane* pane = Pane(id);
    return pane && SetAutoHide(id, !pane->IsAutoHidden());
}

bool PaneDocking::SlideIn(UINT id)
{
    DockPane* pane = Pane(id);
    if (!pane || !pane->IsAutoHidden() || !shown_[id])
        return false;
    // The earlier slide must end before sliding_ takes the new id, because CancelSlide acts on
    // whatever sliding_ holds.
    if (sliding_ && sliding_ != id)
        CancelSlide();
    sliding_ = id;
    pane->show();
    pane->raise();
    // With the focus inside the pane, moving it elsewhere later is what closes the slide.
    if (pane->widget())
        pane->widget()->setFocus(Qt::OtherFocusReason);
    return true;
}

void PaneDocking::CancelSlide()
{
    DockPane* pane = Pane(sliding_);
    // Cleared before the pane is hidden, since hiding can move the focus and re-enter
    // OnFocusChanged, which would otherwise cancel the same slide again.
    sliding_ = 0;
    if (!pane || !pane->IsAutoHidden())
        return;
    // The focus is looked up before hiding because Qt moves it away from a hidden widget.
    const QWidget* focus = QApplication::focusWidget();
    const bool heldFocus = focus != nullptr && (focus == pane || pane->isAncestorOf(focus));
    pane->hide();
    // The keys go back to the document's view, not to whatever control follows the hidden pane.
    if (heldFocus && frame_.centralWidget() != nullptr)
        frame_.centralWidget()->setFocus(Qt::OtherFocusReason);
}

bool PaneDocking::ShowPane(UINT id, bool show)
{
    DockPane* pane = Pane(id);
    if (!pane)
        return false;
    shown_[id] = show;
    // For an auto-hidden pane, showing only adds its tab; the pane itself stays hidden until
    // SlideIn. Hiding also ends its slide.
    if (pane->IsAutoHidden()) {
        if (sliding_ == id && !show)
            CancelSlide();
        if (show)
            Strip(pane->HomeArea())->AddTab(id, pane->windowTitle(), pane->windowIcon());
        else
            Strip(pane->HomeArea())->RemoveTab(id);
    } else {
        pane->setVisible(show);
    }
    return true;
}

bool PaneDocking::IsPaneShown(UINT id) const
{
    auto found = shown_.find(id);
    return found != shown_.end() && found->second;
}

AutoHideStrip* PaneDocking::Strip(Qt::DockWidgetArea area) const
{
    auto found = strips_.find(area);
    // An area without a strip falls back to the right one, matching the default in EdgeOf; the
    // constructor has put that entry in the map.
    return found == strips_.end() ? strips_.at(Qt::RightDockWidgetArea) : found->second;
}

void PaneDocking::SetDockedExtent(UINT id, int extent)
{
    // The extent is only recorded here; it is applied when SetAutoHide next pins the pane while it
    // is shown.
    if (Pane(id) && extent > 0)
        extents_[id] = extent;
}

void PaneDocking::SetHomeArea(UINT id, Qt::DockWidgetArea area)
{
    DockPane* pane = Pane(id);
    if (!pane || area == Qt::NoDockWidgetArea || pane->HomeArea() == area)
        return;
    // This must run while HomeArea still names the old strip. The result tells whether a tab
    // existed, so only then is one added on the new strip.
    const bool hasTab = Strip(pane->HomeArea())->RemoveTab(id);
    pane->homeArea_ = area;
    if (frame_.dockWidgetArea(pane) != area)
        frame_.addDockWidget(area, pane);
    if (pane->IsAutoHidden())
        pane->hide();
    if (hasTab)
        Strip(area)->AddTab(id, pane->windowTitle(), pane->windowIcon());
}

void PaneDocking::OnFocusChanged(QWidget*, QWidget* now)
{
    DockPane* pane = Pane(sliding_);
    // A null widget means nothing in the application has the focus, for example after switching to
    // another program; the slid-in pane then stays open.
    if (!pane || !now)
        return;
    if (!pane->isAncestorOf(now) && now != pane)
        CancelSlide();
}

} // namespace rux::frame
