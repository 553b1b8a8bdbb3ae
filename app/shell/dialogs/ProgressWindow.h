#pragma once
// The modeless progress box that adapters and add-ins drive through the
// document: a text and a bar over the items of a long run. Neither the close
// box nor Escape closes it; only the document's HideProgress hides it.

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::shell {

class ProgressWindow : public dialogs::Dialog {
public:
    static constexpr int kTextId = 1120;
    static constexpr int kBarId = 1119;

    ProgressWindow();

    // Made on the first call and put in the middle of the screen; translated and shown each time.
    void Show(long total);
    void Step();
    void Hide();
    long Done() const { return done_; }
    long Total() const { return total_; }
    std::wstring Text() const;

protected:
    void OnCancel() override {}

private:
    // Paints the window when the run has gone a hundredth further since the last paint.
    void Paint();

    long shownPercent_ = -1;
    long done_ = 0;
    long total_ = 0;
};

} // namespace rux::shell
