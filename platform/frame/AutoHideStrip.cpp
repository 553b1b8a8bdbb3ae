/*
 * Shows a strip of tab buttons along one window edge, one for each pane id, and reports clicks
 * with that id. The toolbar's action list is the sole record of the tabs: lookup, counting and
 * removal all walk it. The strip starts hidden, appears with its first tab and hides again when
 * the last one goes. On the left and right edges the tabs draw themselves turned.
 */
#include "platform/frame/AutoHideStrip.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace rux::frame {

SideTab::SideTab(UINT paneId, Qt::Orientation orientation, QWidget* parent)
    : QToolButton(parent), paneId_(paneId), orientation_(orientation)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setObjectName(QStringLiteral("tab-%1").arg(paneId));
}

QSize SideTab::sizeHint() const
{
    const QSize size = QToolButton::sizeHint();
    return orientation_ == Qt::Vertical ? size.transposed() : size;
}

void SideTab::paintEvent(QPaintEvent* event)
{
    if (orientation_ == Qt::Horizontal) {
        QToolButton::paintEvent(event);
        return;
    }
    // Drawn as a horizontal button turned a quarter clockwise.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Laid out with the sides swapped, then moved and turned into place. For a tab 24 wide and 100
    // high the button is drawn as 100 by 24: its corner (0, 0) lands at (24, 0) and (100, 24) at
    // (0, 100).
    option.rect = QRect(0, 0, height(), width());
    painter.translate(width(), 0);
    painter.rotate(90);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

AutoHideStrip::AutoHideStrip(Qt::ToolBarArea edge, QWidget* parent) : QToolBar(parent), edge_(edge)
{
    setObjectName(QStringLiteral("autohide-%1").arg(int(edge)));
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(edge);
    setOrientation(edge == Qt::LeftToolBarArea || edge == Qt::RightToolBarArea ? Qt::Vertical : Qt::Horizontal);
    setIconSize(QSize(16, 16));
    toggleViewAction()->setVisible(false);
    setVisible(false);
}

SideTab* AutoHideStrip::AddTab(UINT paneId, const QString& title, const QIcon& icon)
{
    // A pane that already has a tab keeps it as it is; the new title and icon are not applied.
    if (SideTab* tab = Tab(paneId))
        return tab;
    auto* tab = new SideTab(paneId, orientation(), this);
    tab->setText(title);
    tab->setIcon(icon);
    tab->setToolTip(title);
    connect(tab, &QToolButton::clicked, this, [this, paneId] { emit TabClicked(paneId); });
    addWidget(tab);
    setVisible(true);
    return tab;
}

bool AutoHideStrip::RemoveTab(UINT paneId)
{
    SideTab* tab = Tab(paneId);
    if (!tab)
        return false;
    // actions() returns a list of its own, so removing an action does not disturb the loop.
    for (QAction* action : actions())
        if (widgetForAction(action) == tab)
            removeAction(action);
    // Deferred, so that a removal started by the tab's own click does not destroy the button while
    // its signal is running. Its action is already gone, so the count below leaves it out.
    tab->deleteLater();
    setVisible(TabCount() > 0);
    return true;
}

SideTab* AutoHideStrip::Tab(UINT paneId) const
{
    for (QAction* action : actions())
        if (auto* tab = dynamic_cast<SideTab*>(widgetForAction(action)); tab && tab->PaneId() == paneId)
            return tab;
    return nullptr;
}

int AutoHideStrip::TabCount() const
{
    int count = 0;
    for (QAction* action : actions())
        if (dynamic_cast<SideTab*>(widgetForAction(action)))
            ++count;
    return count;
}

} // namespace rux::frame
