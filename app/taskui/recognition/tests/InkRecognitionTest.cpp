// One ink recognised and reviewed in the real results dialog, driven by script.

#include "app/taskui/recognition/InkRecognition.h"
#include "app/taskui/recognition/HandwritingRecognizer.h"

#include "platform/dialogs/DialogEnvironment.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rux::recognition {
namespace {

// Gives the same answer whatever ink it is handed; nullopt plays a recogniser that is present but
// reads nothing.
class FixedRecognizer : public HandwritingRecognizer {
public:
    explicit FixedRecognizer(std::optional<std::wstring> reading) : reading_(std::move(reading)) {}
    std::optional<std::wstring> Recognize(const std::wstring&) override { return reading_; }

private:
    std::optional<std::wstring> reading_;
};

struct ReviewCase {
    const char* what;
    std::optional<std::wstring> reading; // the recogniser's answer
    const wchar_t* typed;                // what the user types over it; null leaves it
    int button;
    RecognitionAnswer answer;
    const wchar_t* text; // the text after the review
};

// Each case runs the whole path from recogniser to dialog to answer. In the corrected case he1lo
// is shown, hello is typed over it, and OK returns hello; in the cancel case changed is typed, but
// the text stays at the reading, hello.
TEST(InkRecognitionTest, TheUsersAnswerDecidesTheText)
{
    const ReviewCase cases[] = {
        {"accepted as read", L"hello", nullptr, IDOK, RecognitionAnswer::Accepted, L"hello"},
        {"corrected", L"he1lo", L"hello", IDOK, RecognitionAnswer::Accepted, L"hello"},
        {"nothing read: empty text accepted", std::nullopt, nullptr, IDOK, RecognitionAnswer::Accepted, L""},
        {"cancel keeps the reading out", L"hello", L"changed", IDCANCEL, RecognitionAnswer::Skipped, L"hello"},
        {"cancel all", L"hello", nullptr, RecognitionResultDialog::kCancelAllId, RecognitionAnswer::CancelAll,
         L"hello"},
    };
    for (const ReviewCase& test : cases) {
        SCOPED_TRACE(test.what);
        FixedRecognizer recognizer(test.reading);
        // Declared after the recogniser, so it is destroyed first and does not outlast the object
        // it points to.
        ScopedRecognizer scoped(&recognizer);
        std::wstring shown;
        // The callback takes the place of the user while the dialog is modal. A failed ASSERT
        // inside it leaves only the callback, not the test.
        dialogs::ScopedModalRunner runner([&](QWidget& window) {
            dialogs::Dialog* dialog = dialogs::DialogOf(&window);
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->ItemAs<QPlainTextEdit>(RecognitionResultDialog::kTextId);
            ASSERT_NE(edit, nullptr);
            // Taken before any typing, so it holds what the dialog offered, not the correction.
            shown = edit->toPlainText().toStdWString();
            if (test.typed)
                edit->setPlainText(QString::fromWCharArray(test.typed));
            dialog->ClickItem(test.button);
        });
        DialogReview review;
        bool told = false;
        std::wstring text;
        EXPECT_EQ(RecognizeInk(L"ink", text, review, [&] { told = true; }), test.answer);
        EXPECT_EQ(shown, test.reading.value_or(L""));
        EXPECT_EQ(text, test.text);
        // The notice is for a missing recogniser only, so it stays silent even when nothing was
        // read.
        EXPECT_FALSE(told);
    }
}

TEST(InkRecognitionTest, WithoutARecognizerTheUserIsToldAndNoDialogOpens)
{
    // The case rests on no recogniser being installed, so one left behind by another test stops it
    // here.
    ASSERT_EQ(InstalledRecognizer(), nullptr);
    bool opened = false;
    dialogs::ScopedModalRunner runner([&](QWidget&) { opened = true; });
    DialogReview review;
    int told = 0;
    // A starting value that is not empty shows that the call leaves the caller's text alone
    // instead of clearing it.
    std::wstring text = L"kept";
    EXPECT_EQ(RecognizeInk(L"ink", text, review, [&] { ++told; }), RecognitionAnswer::NoRecognizer);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(text, L"kept");
}

} // namespace
} // namespace rux::recognition
