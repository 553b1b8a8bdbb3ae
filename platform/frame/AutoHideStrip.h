#pragma once
// The strip along one edge of the main frame that holds a tab for every pane
// auto-hidden to that edge. Tabs on the left and right edges read from top to bottom.

#include "platform/base/WinTypes.h"

#include <QToolBar>
#include <QToolButton>

namespace rux::frame {

class SideTab : public QToolButton {
public:
    SideTab(UINT paneId, Qt::Orientation orientation, QWidget* parent = nullptr);
    UINT PaneId() const { return paneId_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UINT paneId_;
    Qt::Orientation orientation_;
};

class AutoHideStrip : public QToolBar {
    Q_OBJECT
public:
    AutoHideStrip(Qt::ToolBarArea edge, QWidget* parent = nullptr);

    Qt::ToolBarArea Edge() const { return edge_; }
    SideTab* AddTab(UINT paneId, const QString& title, const QIcon& icon);
    bool RemoveTab(UINT paneId);
    SideTab* Tab(UINT paneId) const;
    int TabCount() const;

signals:
    void TabClicked(UINT paneId);

private:
    Qt::ToolBarArea edge_;
};

} // namespace rux::frame
