#pragma once
// A window that holds two existing windows as its panes and divides itself
// between them; the user drags the bar between them, and the split is kept in
// the application profile when the window goes and read when it is made again.

#include "controls/splitter/SplitterLayout.h"

#include <QFrame>
#include <QPointer>

namespace rux::splitter {

class SplitterControl : public QFrame {
public:
    // Style bits of Create: which split is set up.
    static constexpr unsigned VerticalStyle = 0x1;
    static constexpr unsigned HorizontalStyle = 0x2;
    static constexpr unsigned BorderStyle = 0x800000;

    SplitterControl(const rux::common::ApplicationProfile* profile, int id, int firstSmallest, int secondSmallest,
                    QWidget* parent);
    ~SplitterControl() override;

    // Makes first and second its panes (left and right, or top and bottom) and sets up the split the style asks for.
    bool Create(unsigned style, QWidget* first, QWidget* second, const QRect& rect);

    void SetSplitPosition(int coordinate);
    int GetSplitPosition() const { return layout_.GetSplitPosition(); }
    int GetMode() const { return int(layout_.Mode()); }
    void MakeVertical();
    void MakeHorizontal();
    void ShowLeftOnly();
    void ShowRightOnly();
    void ShowTopOnly();
    void ShowBothPanes();

    const SplitterLayout& Layout() const { return layout_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RECT ClientRect() const;
    void Place();
    void SizingCursor(bool over);

    SplitterLayout layout_;
    QPointer<QWidget> first_;
    QPointer<QWidget> second_;
    QPointer<QWidget> focusBefore_;
};

} // namespace rux::splitter
