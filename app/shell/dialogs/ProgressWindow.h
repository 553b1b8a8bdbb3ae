#pragma once
// The modeless progress box that adapters and add-ins drive through the
// document: a text and a bar over the items of a long run. Neither the close
// box nor Escape closes it; only the document's HideProgress hides it.
// While the program reads a document of its own accord the box offers Cancel
// (the button, or Escape): the next step then tells the reader to stop.
// Every few steps the queued events are handled, so that the box and the main
// window are painted and the box can be moved, while the user's input to any
// other window is dropped. The bar and the text are painted at most once a
// frame time on the timers' clock: a fast run's hundredths follow each other
// faster than a screen shows them.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::shell {

class ProgressWindow : public dialogs::Dialog {
public:
    static constexpr int kTextId = 1120;
    static constexpr int kBarId = 1119;
    static constexpr int kCancelId = IDCANCEL;
    // The queued events are handled once every this many steps, or, in a run
    // of more than kPumpsPerRun times as many, once every hundredth of it: each
    // pass paints the main window, which a large document's run would
    // otherwise pay thousands of times.
    static constexpr long kStepsPerPump = 256;
    static constexpr long kPumpsPerRun = 100;
    // The least time between two paints of the bar and the text by a step;
    // the run's last item is painted whenever it comes.
    static constexpr DWORD kMillisecondsPerFrame = 40;

    ProgressWindow();

    // Made on the first call and put in the middle of the screen; translated and shown each time.
    void Show(long total);
    void Step();
    void Hide();
    // Shows Cancel from the next Show on (and now, when shown) and forgets an
    // earlier cancel; off hides it.
    void SetCancellable(bool on);
    bool Cancelled() const { return cancelled_; }
    long Done() const { return done_; }
    long Total() const { return total_; }
    std::wstring Text() const;

protected:
    // Escape and the Cancel button; nothing while Cancel is not offered.
    void OnCancel() override;

private:
    // Paints the window, or only its bar and text, when the run has gone a
    // hundredth further since the last paint.
    void Paint(bool wholeWindow);
    // Sets the bar and the text to the count done; the bar does not paint
    // itself when it is about to be painted with the text.
    void ShowCount(bool windowPaintFollows);
    long PercentDone() const;
    // The last step took the count into the next hundredth of the total.
    bool EntersHundredth() const;
    // A frame time has gone by since the bar and the text were last painted.
    bool FrameDue() const;

    long shownPercent_ = -1; // of the last paint
    long done_ = 0;
    long total_ = 0;
    long stepsPerPump_ = kStepsPerPump;
    DWORD frameAt_ = 0; // the clock's time when the bar and the text were last painted
    bool cancellable_ = false;
    bool cancelled_ = false;
};

} // namespace rux::shell
