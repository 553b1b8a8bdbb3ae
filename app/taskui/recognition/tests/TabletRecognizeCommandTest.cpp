// The ink tool bar's Recognize command over a control without a window: the
// accepted text reaches the control and its owner; Cancel and a missing
// recogniser leave both alone.

#include "app/taskui/recognition/TabletRecognizeCommand.h"
#include "app/taskui/recognition/HandwritingRecognizer.h"
#include "app/taskui/recognition/tests/FakeInkControl.h"

#include "platform/win/services/DialogServices.h"

#include <gtest/gtest.h>

#include <deque>

namespace rux::recognition {
namespace {

// Answers without a dialog: each call is noted as the ink, a bar and the text offered, and the
// text is replaced only when the answer is Accepted.
class ScriptedReview : public RecognitionReview {
public:
    RecognitionAnswer Review(const std::wstring& inkText, std::wstring& text) override
    {
        shown.push_back(inkText + L"|" + text);
        if (answer == RecognitionAnswer::Accepted)
            text = typed;
        return answer;
    }
    RecognitionAnswer answer = RecognitionAnswer::Accepted;
    std::wstring typed;
    std::vector<std::wstring> shown;
};

class Owner : public ink::IInkControlOwner {
public:
    // Kept as a list, so a text reported twice would show as well as one not reported.
    void OnInkRecognized(const std::wstring& text) override { recognized.push_back(text); }
    void OnInkCommitted(const std::wstring&) override {}
    std::vector<std::wstring> recognized;
};

class Reads : public HandwritingRecognizer {
public:
    std::optional<std::wstring> Recognize(const std::wstring&) override { return reading; }
    std::optional<std::wstring> reading;
};

// Takes message boxes in place of the screen and answers OK at once, so a test runs without a
// user.
class Messages : public win::IDialogProvider {
public:
    int ShowMessageBox(const win::MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return IDOK;
    }
    win::FileDialogAnswer ShowFileDialog(const win::FileDialogRequest&) override { return {}; }
    std::vector<std::wstring> texts;
};

TEST(TabletRecognizeCommandTest, AcceptedTextGoesToTheControlAndItsOwner)
{
    // shown is what the review was offered, given what the owner received. In the first row milk
    // is offered with the ink as ink|milk, the review puts typed in its place, and typed is what
    // the owner gets, not milk.
    const struct {
        const char* what;
        std::optional<std::wstring> reading;
        RecognitionAnswer answer;
        std::vector<std::wstring> shown;
        std::vector<std::wstring> given;
    } cases[] = {
        {"read and accepted", L"milk", RecognitionAnswer::Accepted, {L"ink|milk"}, {L"typed"}},
        {"nothing read: the dialog opens empty", std::nullopt, RecognitionAnswer::Accepted, {L"ink|"}, {L"typed"}},
        {"cancelled", L"milk", RecognitionAnswer::Skipped, {L"ink|milk"}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Reads recognizer;
        recognizer.reading = test.reading;
        ScopedRecognizer scoped(&recognizer);
        testing::FakeInkControl control;
        control.ink = L"ink";
        Owner owner;
        control.owner = &owner;
        ScriptedReview review;
        review.answer = test.answer;
        review.typed = L"typed";
        // With an empty main window function and a control without a window, the command shows and
        // hides nothing, though the control is not in note mode.
        TabletRecognizeCommand command({}, &review);

        command.OnTabletRecognize(control);

        EXPECT_EQ(review.shown, test.shown);
        EXPECT_EQ(owner.recognized, test.given);
        // The control starts with no recognised text, so after a cancel an empty string means it
        // was left alone.
        EXPECT_EQ(control.recognized, test.given.empty() ? L"" : test.given.front());
    }
}

TEST(TabletRecognizeCommandTest, WithoutARecognizerTheUserIsToldOnly)
{
    // Declared before the provider that refers to it. No recogniser is installed here, so the
    // command takes its notice path.
    Messages messages;
    win::ScopedDialogProvider provider(messages);
    testing::FakeInkControl control;
    Owner owner;
    control.owner = &owner;
    ScriptedReview review;
    TabletRecognizeCommand command({}, &review);

    command.OnTabletRecognize(control);

    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(review.shown.empty());
    EXPECT_TRUE(owner.recognized.empty());
}

} // namespace
} // namespace rux::recognition
