/*
 * Takes one ink from its stored text to an answer: the installed recogniser proposes a text, then
 * a review lets the user accept it, skip it or stop. RecognizeInk joins the two steps, and
 * DialogReview is the review held in the results dialog. The text may already hold the proposal
 * when the answer is Skipped or CancelAll, so a caller should use it only after Accepted.
 */
#include "app/taskui/recognition/InkRecognition.h"

#include "app/taskui/recognition/HandwritingRecognizer.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

namespace rux::recognition {

RecognitionAnswer DialogReview::Review(const std::wstring& inkText, std::wstring& text)
{
    RecognitionResultDialog dialog;
    dialog.SetRecognizedText(text);
    // The dialog keeps the ink as the ink object saves it, with its prefix.
    dialog.SetInkText(L"base64:" + inkText);
    if (picture_)
        dialog.SetInkPicture(picture_(inkText));
    const int result = dialog.DoModal();
    if (result == IDOK) {
        text = dialog.RecognizedText();
        return RecognitionAnswer::Accepted;
    }
    // Every result other than OK and Cancel All counts as Skipped.
    return result == RecognitionResultDialog::kCancelAllId ? RecognitionAnswer::CancelAll : RecognitionAnswer::Skipped;
}

void ShowNoRecognizers()
{
    MessageBoxW(nullptr, dialogs::TranslateText(L"sNoRecognizers").c_str(),
                dialogs::TranslateText(L"sGanttChart").c_str(), MB_OK | MB_ICONINFORMATION);
}

bool Recognize(const std::wstring& inkText, std::wstring& text)
{
    HandwritingRecognizer* recognizer = InstalledRecognizer();
    if (recognizer == nullptr)
        return false;
    // When nothing was read the text stays as the caller passed it, and the review still opens.
    if (std::optional<std::wstring> best = recognizer->Recognize(inkText))
        text = std::move(*best);
    return true;
}

RecognitionAnswer RecognizeInk(const std::wstring& inkText, std::wstring& text, RecognitionReview& review,
                               const NoRecognizerNotice& notice)
{
    if (!Recognize(inkText, text)) {
        if (notice)
            notice();
        return RecognitionAnswer::NoRecognizer;
    }
    return review.Review(inkText, text);
}

} // namespace rux::recognition
