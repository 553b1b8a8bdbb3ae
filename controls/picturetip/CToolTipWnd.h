#pragma once
// A borderless top-most popup that shows one picture stretched over itself and
// hides itself a set time after it was shown. It owns the picture it shows.

#include "platform/base/WinHandles.h"

#include <QFrame>
#include <QTimer>

namespace rux::picturetip {

class CToolTipWnd : public QFrame {
public:
    CToolTipWnd();
    ~CToolTipWnd() override;

    // Makes the popup, hidden; whether it was made.
    bool CreateTipWindow();
    // Takes over bitmap (which may be null), deleting the one held before.
    void SetBitmap(HBITMAP bitmap);
    HBITMAP Bitmap() const { return bitmap_; }
    // Shows the tip and hides it again after that many milliseconds.
    void ShowFor(int milliseconds);
    // The hide timer ran out.
    void OnHideTimer();
    const QTimer& HideTimer() const { return hideTimer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HBITMAP bitmap_ = nullptr;
    QTimer hideTimer_;
};

} // namespace rux::picturetip
