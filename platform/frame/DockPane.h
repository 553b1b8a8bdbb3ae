#pragma once
// A docking pane of the main frame. Its title bar carries the pane's title and
// one pin button, no close button: a pane can be pinned open or auto-hidden to
// a tab on the frame's edge, never closed by the user.

#include "platform/base/WinTypes.h"

#include <QDockWidget>

class QLabel;
class QToolButton;

namespace rux::frame {

class DockPane : public QDockWidget {
    Q_OBJECT
public:
    DockPane(UINT id, const QString& title, QWidget* parent = nullptr);

    UINT Id() const { return id_; }
    void SetTitle(const QString& title);

    bool IsAutoHidden() const { return autoHidden_; }
    // Where the pane docks when it is pinned again.
    Qt::DockWidgetArea HomeArea() const { return homeArea_; }

    QToolButton* PinButton() const { return pin_; }

signals:
    // The user clicked the pin: pin the pane when it is auto-hidden, hide it otherwise.
    void PinClicked(UINT id);

private:
    friend class PaneDocking;
    void SetAutoHidden(bool autoHidden);

    UINT id_;
    bool autoHidden_ = false;
    Qt::DockWidgetArea homeArea_ = Qt::RightDockWidgetArea;
    QLabel* title_;
    QToolButton* pin_;
};

} // namespace rux::frame
