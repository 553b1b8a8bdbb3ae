#pragma once
// The note pane's narrow strip of two tabs at its left edge, drawn entirely
// from pictures: tab 0 the handwritten note, tab 1 (active at first) the typed
// note. Below the pictures a filler is stretched to the strip's bottom.

#include <QImage>
#include <QWidget>

namespace rux::tabstrip {

class TabChangeListener {
public:
    virtual ~TabChangeListener() = default;
    // Called after the active tab changed; the listener reads it from the strip.
    virtual void OnActiveTabChanged() = 0;
};

// The tab a click at y leaves active: the upper tab above y 60, the lower one
// between 60 and 130; elsewhere, or on the active tab, nothing changes.
int TabAfterClick(int active, int y);

class CSimpleTabControl : public QWidget {
public:
    static constexpr int StripWidth = 24;
    static constexpr int PictureHeight = 145;
    static constexpr int FillerRows = 4;
    static constexpr int OwnerHeight = 200;

    explicit CSimpleTabControl(QWidget* parent = nullptr);

    void SetActiveTab(int index);
    int ActiveTab() const { return activeTab_; }
    TabChangeListener* listener = nullptr;

    // The strip as painted: the active tab's picture, then the filler to the bottom.
    QImage Render(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage tab0Active_;
    QImage tab1Active_;
    QImage filler_;
    int activeTab_ = 1;
};

} // namespace rux::tabstrip
