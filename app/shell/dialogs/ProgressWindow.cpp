#include "app/shell/dialogs/ProgressWindow.h"

#include "app/shell/dialogs/LoadInputGate.h"

#include "common/settings/Translator.h"
#include "common/text/WideFormat.h"
#include "platform/win/messages/InputApi.h"

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QRegion>
#include <QScreen>

#include <algorithm>

using rux::common::Translator;

namespace rux::shell {

namespace {

dialogs::DialogTemplate ProgressTemplate()
{
    dialogs::DialogTemplate dialog;
    dialog.id = 5039;
    dialog.caption = L"diProgress";
    dialog.width = 295;
    dialog.height = 66;
    dialog.controls = {
        dialogs::StaticText(ProgressWindow::kTextId, L"sParsingTopics", {113, 18, 100, 8}),
        dialogs::Control(dialogs::ControlKind::Progress, ProgressWindow::kBarId, {7, 39, 281, 9}),
        dialogs::Button(ProgressWindow::kCancelId, L"diCancel", {238, 50, 50, 12}),
    };
    return dialog;
}

// A translated text used as a format with two whole numbers.
std::wstring FormatCount(const std::wstring& format, long count, long total)
{
    std::wstring text;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size() && format[i + 1] == L'd') {
            text += std::to_wstring(count);
            count = total;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

} // namespace

ProgressWindow::ProgressWindow() : Dialog(ProgressTemplate()) {}

void ProgressWindow::Show(long total)
{
    const bool first = !HasWindow();
    Create(nullptr, false);
    if (first && Window()) {
        if (QScreen* screen = QApplication::primaryScreen())
            Window()->move(screen->geometry().center() - Window()->rect().center());
    }
    TranslateDialog();
    ShowItem(kCancelId, cancellable_);
    EnableItem(kCancelId, !cancelled_);
    if (Window())
        Window()->show();
    shownPercent_ = -1;
    total_ = total < 0 ? 0 : total;
    done_ = 0;
    stepsPerPump_ = std::max(kStepsPerPump, total_ / kPumpsPerRun);
    if (auto* bar = ItemAs<QProgressBar>(kBarId)) {
        // The bar's range is 16 bits wide, as the system's progress control's.
        bar->setRange(0, static_cast<int>(total_ & 0xFFFF));
        bar->setValue(0);
    }
    SetItemText(kTextId,
                total_ == 0 ? std::wstring(L"Preparing") : L"Parsing 0/" + std::to_wstring(total_) + L" topics");
    // The caller works on without returning to the event loop: the window and
    // the main window behind it are put on the screen now, and again every few steps.
    if (Window())
        LoadInputGate::Pump(Window());
    Paint(true);
    frameAt_ = GetTickCount();
}

void ProgressWindow::Paint(bool wholeWindow)
{
    // Painted at most once per hundredth of the run, so a long run pays little for it.
    const long percent = PercentDone();
    if (percent == shownPercent_ || !Window() || !Window()->isVisible())
        return;
    shownPercent_ = percent;
    if (wholeWindow) {
        Window()->repaint();
        return;
    }
    // From one paint to the next only the bar and the text change: the frame,
    // the background and the button stay as they were painted. Both are
    // painted in one pass, so the window goes to the screen once.
    QRegion changed;
    for (const int id : {kBarId, kTextId}) {
        if (const QWidget* item = Item(id))
            changed += item->geometry();
    }
    Window()->repaint(changed);
}

void ProgressWindow::Step()
{
    ++done_;
    const bool pump = done_ % stepsPerPump_ == 0;
    // The bar and the text are set and painted when the run has gone a
    // hundredth further or is about to handle the queued events, once a frame
    // time is up since they were last painted, and at the run's last item and
    // the second phase's first. Setting them for every item (the bar measures
    // its text each time) cost more than reading it; painting each hundredth
    // of a fast run cost more than the screen could show of it. The clock is
    // read only at those steps.
    const bool ends = done_ == total_ || done_ == total_ + 1;
    if (ends || ((pump || EntersHundredth()) && FrameDue())) {
        ShowCount(PercentDone() != shownPercent_);
        Paint(false);
        frameAt_ = GetTickCount();
    }
    if (pump && Window() && Window()->isVisible())
        LoadInputGate::Pump(Window());
}

bool ProgressWindow::EntersHundredth() const
{
    return total_ > 0 && done_ <= total_ && done_ * 100 / total_ != (done_ - 1) * 100 / total_;
}

bool ProgressWindow::FrameDue() const
{
    return GetTickCount() - frameAt_ >= kMillisecondsPerFrame;
}

void ProgressWindow::ShowCount(bool windowPaintFollows)
{
    if (auto* bar = ItemAs<QProgressBar>(kBarId)) {
        const int value = static_cast<int>(std::min<long>(done_ & 0xFFFF, bar->maximum()));
        // The bar would repaint itself at once; when it is painted right
        // after with the text, it is painted once.
        if (windowPaintFollows)
            bar->setUpdatesEnabled(false);
        bar->setValue(value);
        if (windowPaintFollows)
            bar->setUpdatesEnabled(true);
    }
    const std::wstring format = Translator::Translate(done_ <= total_ ? L"sParsingTopics" : L"sFormatingData");
    SetItemText(kTextId, FormatCount(format, done_, total_));
}

long ProgressWindow::PercentDone() const
{
    return total_ > 0 ? std::min<long>(done_, total_) * 100 / total_ : 0;
}

void ProgressWindow::SetCancellable(bool on)
{
    cancellable_ = on;
    cancelled_ = false;
    if (HasWindow()) {
        ShowItem(kCancelId, on);
        EnableItem(kCancelId, true);
    }
}

void ProgressWindow::OnCancel()
{
    if (!cancellable_ || cancelled_)
        return;
    cancelled_ = true;
    // Pressed once: the read stops at its next step.
    EnableItem(kCancelId, false);
}

void ProgressWindow::Hide()
{
    if (Window())
        Window()->hide();
}

std::wstring ProgressWindow::Text() const
{
    return ItemText(kTextId);
}

} // namespace rux::shell
