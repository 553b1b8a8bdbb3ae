#pragma once
// Recognition of one ink with the user's confirmation: the installed
// recogniser reads the ink, the user checks the text in the results dialog,
// and the answer tells the caller what to do. Without a recogniser the user is
// told so and nothing is changed.

#include "app/taskui/recognition/RecognitionResultDialog.h"

#include <QImage>

#include <functional>
#include <string>

namespace rux::recognition {

// The user's review of a recognised text: the results dialog, or a test's stand-in.
class RecognitionReview {
public:
    virtual ~RecognitionReview() = default;
    // Shows the ink (its stored text) with the text; on Accepted the text
    // holds what the user accepted. Answers Accepted, Skipped or CancelAll.
    virtual RecognitionAnswer Review(const std::wstring& inkText, std::wstring& text) = 0;
};

// The results dialog, modal over the program's main window.
class DialogReview : public RecognitionReview {
public:
    // Makes the picture of an ink shown in the dialog; none leaves the ink box empty.
    using InkPictureMaker = std::function<QImage(const std::wstring& inkText)>;

    explicit DialogReview(InkPictureMaker picture = {}) : picture_(std::move(picture)) {}
    RecognitionAnswer Review(const std::wstring& inkText, std::wstring& text) override;

private:
    InkPictureMaker picture_;
};

// Tells the user that no recogniser is installed.
using NoRecognizerNotice = std::function<void()>;
// The message box "sNoRecognizers" with the program's caption.
void ShowNoRecognizers();

// Reads the ink with the installed recogniser: false when none is installed;
// otherwise true, with text replaced by the best reading when there is one.
bool Recognize(const std::wstring& inkText, std::wstring& text);

// Recognises the ink and lets the user review the text (empty when nothing
// was read). Without a recogniser the notice runs and the answer is NoRecognizer.
RecognitionAnswer RecognizeInk(const std::wstring& inkText, std::wstring& text, RecognitionReview& review,
                               const NoRecognizerNotice& notice);

} // namespace rux::recognition
