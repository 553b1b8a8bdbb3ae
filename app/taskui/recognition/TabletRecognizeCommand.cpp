/*
 * Runs recognition on a control's ink: the ink text is read first, then the result goes to the
 * review, and only an accepted answer is passed on to the control and its owner. The review may
 * rewrite the string, so what is passed on is the user's version.
 */
#include "app/taskui/recognition/TabletRecognizeCommand.h"

#include "platform/ink/control/IInkControl.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowStyles.h"

namespace rux::recognition {

// A null review binds review_ to the command's own dialog_; a review passed in is only referred
// to, so it must outlive the command.
TabletRecognizeCommand::TabletRecognizeCommand(std::function<HWND()> mainWindow, RecognitionReview* review,
                                               DialogReview::InkPictureMaker picture)
    : mainWindow_(std::move(mainWindow)), dialog_(std::move(picture)), review_(review ? *review : dialog_)
{
}

void TabletRecognizeCommand::OnTabletRecognize(ink::IInkControl& control)
{
    std::wstring text;
    // False means there is no recogniser; ink that yields no text still reaches the review, with
    // an empty string.
    if (!Recognize(control.GetInkText(), text)) {
        MessageBoxW(control.Window(), dialogs::TranslateText(L"sNoRecognizers").c_str(),
                    dialogs::TranslateText(L"sGanttChart").c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    ShowRecognitionResult(control, std::move(text));
}

void TabletRecognizeCommand::ShowRecognitionResult(ink::IInkControl& control, std::wstring text)
{
    if (!control.IsNoteMode()) {
        // The floating chart ink window steps aside for the dialog.
        if (control.Window())
            ShowWindow(control.Window(), SW_HIDE);
        if (HWND main = mainWindow_ ? mainWindow_() : nullptr)
            ShowWindow(main, SW_SHOW);
    }
    if (review_.Review(control.GetInkText(), text) != RecognitionAnswer::Accepted)
        return;
    // The control gets the text before its owner is told, so an owner that asks the control finds
    // the new text.
    control.SetRecognizedText(text);
    if (ink::IInkControlOwner* owner = control.Owner())
        owner->OnInkRecognized(text);
    // The floating chart ink window closes; the note pane's ink stays on its tab.
    if (!control.IsNoteMode() && control.Window())
        ShowWindow(control.Window(), SW_HIDE);
}

} // namespace rux::recognition
