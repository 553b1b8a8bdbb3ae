#pragma once
// The window the program shows while it starts: a picture without a caption,
// shown at once and closed when the first document is on screen.

#include "platform/dialogs/Dialog.h"

namespace rux::shell {

class SplashWindow : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5036;
    static constexpr int kPictureId = 5083;

    SplashWindow();
    ~SplashWindow() override;
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // Makes, shows and paints the window; false when it cannot be made.
    bool Show();

protected:
    bool OnInitDialog() override;

private:
    HBITMAP picture_ = nullptr;
};

} // namespace rux::shell
