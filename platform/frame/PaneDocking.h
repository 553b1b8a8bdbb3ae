#pragma once
// The docking panes of a main frame and their auto-hide strips. A pinned pane
// is docked like any dock widget; an auto-hidden one is reduced to a tab on
// the strip of the edge it was docked at, slides in over that edge when its
// tab is clicked, and slides out again when the focus leaves it or the slide
// is cancelled. Pinning it again docks it where it was, at its former size.

#include "platform/base/WinTypes.h"

#include <QObject>

#include <map>
#include <vector>

class QMainWindow;
class QWidget;

namespace rux::frame {

class AutoHideStrip;
class DockPane;

class PaneDocking : public QObject {
    Q_OBJECT
public:
    explicit PaneDocking(QMainWindow& frame);

    // A new pinned pane docked at the area; null when the id is taken.
    DockPane* AddPane(UINT id, const QString& title, QWidget* content, Qt::DockWidgetArea area);
    // Takes the pane out of the frame, its strip tab with it, and deletes it.
    bool RemovePane(UINT id);
    DockPane* Pane(UINT id) const;
    std::vector<DockPane*> Panes() const;

    // Auto-hides a pinned pane or pins an auto-hidden one; false for an unknown id.
    bool SetAutoHide(UINT id, bool autoHide);
    bool ToggleAutoHide(UINT id);
    // Slides an auto-hidden pane in; false when it is not auto-hidden.
    bool SlideIn(UINT id);
    // Slides the sliding pane out again.
    void CancelSlide();
    UINT SlidingPane() const { return sliding_; }

    // Shows a pane (pinned: docked; auto-hidden: its tab) or hides it with its tab.
    bool ShowPane(UINT id, bool show);
    // Whether the pane is shown, docked or as a tab.
    bool IsPaneShown(UINT id) const;

    AutoHideStrip* Strip(Qt::DockWidgetArea area) const;
    // The docked width (or height, at the top and bottom) an auto-hidden pane
    // gets when it is pinned again.
    void SetDockedExtent(UINT id, int extent);
    // Moves an auto-hidden pane's tab to the strip of the area, as a restored layout says.
    void SetHomeArea(UINT id, Qt::DockWidgetArea area);

private:
    void OnFocusChanged(QWidget* old, QWidget* now);

    QMainWindow& frame_;
    std::map<UINT, DockPane*> panes_;
    std::map<Qt::DockWidgetArea, AutoHideStrip*> strips_;
    std::map<UINT, int> extents_; // the docked width or height to come back to
    std::map<UINT, bool> shown_;
    UINT sliding_ = 0;
};

} // namespace rux::frame
