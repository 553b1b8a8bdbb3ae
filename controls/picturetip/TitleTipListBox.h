#pragma once
// A list box that shows a picture tip while the mouse rests on an entry whose
// text does not fit the list; a subclass says whether tips are wanted and
// gives each entry's picture. The tip stands beside the list, level with the
// entry. Pictures are never enlarged, keep their
// proportions and fit in 640 x 480; a tip stays up for 2 seconds unless the
// mouse reaches another entry first.

#include "controls/picturetip/CToolTipWnd.h"

#include <QListWidget>

#include <string>

namespace rux::picturetip {

// The size a picture of width x height is shown at.
QSize TipSize(int width, int height);

class TitleTipListBox : public QListWidget {
public:
    static constexpr int TipMilliseconds = 2000;

    explicit TitleTipListBox(QWidget* parent = nullptr);

    // The mouse is at (x, y) of the list's viewport.
    virtual void TrackTip(int x, int y);
    virtual bool TextFits(const QRect& rect) const;
    // The entry at (x, y), or -1; its text and the rectangle its text takes from the entry's top-left.
    virtual int ItemTextAt(int x, int y, QRect& rect, std::wstring& text) const;
    // The picture the tip takes over for an entry's text, or null.
    virtual HBITMAP GetTipBitmap(const std::wstring& text) = 0;
    virtual bool CanShowTip() = 0;

    CToolTipWnd& Tip() { return tip_; }
    int CurrentTipItem() const { return current_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CToolTipWnd tip_;
    int current_ = -1;
    QPoint last_{-1, -1};
};

} // namespace rux::picturetip
