#pragma once
// The ink tool bar's Recognize command, for the note pane's ink and the
// chart's floating ink window alike: the control's ink is read by the
// installed recogniser and shown with the text in the results dialog; the
// text the user accepts goes to the control's owner. Without a recogniser the
// user is told so, and nothing else happens.

#include "app/taskui/recognition/InkRecognition.h"

#include "platform/ink/control/IInkRecognizeCommand.h"

#include "platform/base/WinHandles.h"

#include <functional>

namespace rux::recognition {

class TabletRecognizeCommand : public ink::IInkRecognizeCommand {
public:
    // mainWindow gives the program's main window, shown again while a chart
    // ink window hides for the dialog; review is the results dialog (showing
    // the ink through picture) unless a test gives its own.
    TabletRecognizeCommand(std::function<HWND()> mainWindow, RecognitionReview* review = nullptr,
                           DialogReview::InkPictureMaker picture = {});

    void OnTabletRecognize(ink::IInkControl& control) override;

private:
    void ShowRecognitionResult(ink::IInkControl& control, std::wstring text);

    std::function<HWND()> mainWindow_;
    DialogReview dialog_;
    RecognitionReview& review_;
};

} // namespace rux::recognition
