#pragma once
// The dialog in which the user checks and corrects recognised handwriting:
// the ink is shown above the recognised text, which the user may edit. OK
// accepts the text, Cancel skips this ink and Cancel All ends a series of
// recognitions.

#include "platform/dialogs/Dialog.h"

#include <QImage>

#include <string>

namespace rux::recognition {

// What a recognition ends with; the first three are the dialog's answers.
enum class RecognitionAnswer {
    Accepted = 1,  // OK: the text was accepted
    Skipped = 2,   // Cancel: this ink is left as it is
    CancelAll = 3, // Cancel All: the series of recognitions ends
    NoRecognizer,  // no recogniser is installed; the user was told so
};

class RecognitionResultDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 658;
    static constexpr int kInkBoxId = 657;
    static constexpr int kTextId = 656;
    static constexpr int kCancelAllId = 3;

    RecognitionResultDialog();

    // The ink as the ink object saves it, "base64:" in front; kept for the caller.
    void SetInkText(std::wstring ink) { inkText_ = std::move(ink); }
    const std::wstring& InkText() const { return inkText_; }
    // The picture of the ink shown in the ink box; a null picture leaves the box empty.
    void SetInkPicture(QImage picture) { picture_ = std::move(picture); }
    void SetRecognizedText(std::wstring text) { text_ = std::move(text); }
    // The text given, or after OK the text the user accepted.
    const std::wstring& RecognizedText() const { return text_; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    bool OnCommand(int id, WORD code) override;

private:
    void ShowInk();

    std::wstring inkText_;
    std::wstring text_;
    QImage picture_;
};

} // namespace rux::recognition
