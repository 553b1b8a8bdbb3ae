// Recognise-all over a real document: the program started with an empty
// document, ink names and ink notes put on its tasks, a recogniser of the
// test's own in place (or none), and the results dialog answered by script.

#include "app/taskui/pane/tests/PaneFixture.h"

#include "app/taskui/recognition/HandwritingRecognizer.h"
#include "app/taskui/recognition/InkRecognition.h"
#include "app/taskui/recognition/RecognitionResultDialog.h"

#include "common/settings/Translator.h"
#include "platform/ink/isf/InkText.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <deque>
#include <string>
#include <vector>

namespace rux::recognition {
namespace {

// Reads every ink as "read " followed by its text, and keeps what it was given.
class EchoRecognizer : public HandwritingRecognizer {
public:
    std::optional<std::wstring> Recognize(const std::wstring& inkText) override
    {
        // Kept in call order, so a test can check which inks were read and which were not reached.
        read.push_back(inkText);
        return L"read " + inkText;
    }
    std::vector<std::wstring> read;
};

class RecognizeAllTest : public pane::testing::PaneTest {
protected:
    // A task with an ink name when nameInk is given, and an ink note when noteInk is.
    void AddTask(const std::wstring& name, const std::wstring& nameInk, const std::wstring& noteInk)
    {
        CComPtr<ITask> task;
        ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(name.c_str()), &task), S_OK);
        // An empty string means the task gets no such ink at all, unlike kEmptyInkText, which
        // stores an ink note with nothing drawn.
        if (!nameInk.empty()) {
            task->put_BitmappedTask(VARIANT_TRUE);
            task->put_TabletData(CComBSTR(nameInk.c_str()));
        }
        if (!noteInk.empty())
            task->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(noteInk.c_str()));
    }
    struct Shown {
        std::wstring name;
        bool handwritten = false;
        std::wstring ink;
        std::wstring notes;
    };
    Shown State(const std::wstring& name)
    {
        Shown shown;
        // The lookup goes by the present name. An accepted name ink renames its task, so Signed
        // must then be looked up as read inkA, and as Signed again after an undo. An unknown name
        // gives a Shown whose name is empty.
        CComPtr<ITask> task = TaskNamed(name);
        if (!task)
            return shown;
        VARIANT_BOOL handwritten = VARIANT_FALSE;
        CComBSTR ink, notes;
        task->get_BitmappedTask(&handwritten);
        task->get_TabletData(&ink);
        task->get_Notes(&notes);
        shown.name = name;
        shown.handwritten = handwritten == VARIANT_TRUE;
        // A null BSTR becomes an empty string, since a std::wstring cannot be built from a null
        // pointer.
        shown.ink = ink ? std::wstring(ink) : std::wstring();
        shown.notes = notes ? std::wstring(notes) : std::wstring();
        return shown;
    }
    HRESULT RecognizeAll() { return static_cast<IActionHandler&>(Central()).OnRecognizeAllTasks(); }
};

// The dialog answers in turn: OK, Cancel or Cancel All; each shown text is kept.
dialogs::ScopedModalRunner AnswerDialogs(std::deque<int> answers, std::vector<std::wstring>& shown)
{
    // The answers are copied into the callback, which is mutable because it uses them up; shown is
    // held by reference, so the vector must be declared before the runner and outlive it.
    return dialogs::ScopedModalRunner([answers, &shown](QWidget& window) mutable {
        auto* dialog = dynamic_cast<RecognitionResultDialog*>(dialogs::DialogOf(&window));
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->ItemAs<QPlainTextEdit>(RecognitionResultDialog::kTextId);
        ASSERT_NE(edit, nullptr);
        shown.push_back(edit->toPlainText().toStdWString());
        // Once the answers run out, further dialogs are cancelled, so an unexpected one still
        // closes and leaves its text in shown.
        const int answer = answers.empty() ? IDCANCEL : answers.front();
        if (!answers.empty())
            answers.pop_front();
        dialog->ClickItem(answer);
    });
}

// Five tasks carry six inks, counting the empty one. Two are accepted, Cancel All ends the run at
// inkC, and inkD and inkE are not read. The two accepted texts stay, and a single undo takes both
// back.
TEST_F(RecognizeAllTest, CancelAllOnTheThirdInkKeepsTheFirstTwoInOneUndoStep)
{
    // The empty ink note comes first and opens no dialog.
    AddTask(L"Blank", L"", std::wstring(ink::kEmptyInkText));
    AddTask(L"Signed", L"inkA", L"");
    AddTask(L"Noted", L"", L"inkB");
    AddTask(L"Third", L"inkC", L"");
    AddTask(L"Fourth", L"inkD", L"inkE");
    // Adding the tasks may leave undo steps of its own; clearing them lets UndoSteps count the run
    // alone.
    Chart()->ClearUndoRedo();
    EchoRecognizer recognizer;
    ScopedRecognizer scoped(&recognizer);
    std::vector<std::wstring> shown;
    auto runner = AnswerDialogs({IDOK, IDOK, RecognitionResultDialog::kCancelAllId}, shown);

    ASSERT_EQ(RecognizeAll(), S_OK);

    EXPECT_EQ(recognizer.read, (std::vector<std::wstring>{L"inkA", L"inkB", L"inkC"}));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"read inkA", L"read inkB", L"read inkC"}));
    const Shown signed_ = State(L"read inkA");
    EXPECT_EQ(signed_.name, L"read inkA");
    EXPECT_FALSE(signed_.handwritten);
    EXPECT_EQ(signed_.ink, L"");
    EXPECT_EQ(State(L"Noted").notes, L"read inkB");
    EXPECT_TRUE(State(L"Third").handwritten);
    EXPECT_EQ(State(L"Third").ink, L"inkC");
    EXPECT_TRUE(State(L"Fourth").handwritten);
    EXPECT_EQ(State(L"Fourth").notes, L"");
    EXPECT_TRUE(dialogs.messages.empty());

    ASSERT_EQ(UndoSteps(), 1);
    Chart()->Undo(1);
    EXPECT_TRUE(State(L"Signed").handwritten);
    EXPECT_EQ(State(L"Signed").ink, L"inkA");
    EXPECT_EQ(State(L"Noted").notes, L"");
}

// The answers meet the inks in the order name before note within a task: Cancel goes to inkA, the
// first OK to inkB and the second to inkC. First therefore keeps its ink name while its note gets
// the text.
TEST_F(RecognizeAllTest, CancelSkipsOneInkAndTheRunGoesOn)
{
    AddTask(L"First", L"inkA", L"inkB");
    AddTask(L"Second", L"inkC", L"");
    EchoRecognizer recognizer;
    ScopedRecognizer scoped(&recognizer);
    std::vector<std::wstring> shown;
    auto runner = AnswerDialogs({IDCANCEL, IDOK, IDOK}, shown);

    ASSERT_EQ(RecognizeAll(), S_OK);

    EXPECT_EQ(shown.size(), 3u);
    EXPECT_TRUE(State(L"First").handwritten);
    EXPECT_EQ(State(L"First").notes, L"read inkB");
    EXPECT_EQ(State(L"read inkC").ink, L"");
}

// Four inks wait on two tasks, yet a run gives one notice, not one per ink. The second run gives
// it again, so the notice is not held back after the first time.
TEST_F(RecognizeAllTest, WithoutARecognizerEachRunSaysSoOnceAndChangesNothing)
{
    AddTask(L"Signed", L"inkA", L"inkB");
    AddTask(L"Other", L"inkC", L"inkD");
    Chart()->ClearUndoRedo();
    std::vector<std::wstring> shown;
    // No answers are scripted: a dialog that did open would be cancelled and leave its text in
    // shown.
    auto runner = AnswerDialogs({}, shown);
    const std::wstring notice = common::Translator::Translate(L"sNoRecognizers");

    ASSERT_EQ(RecognizeAll(), S_OK);
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{notice});
    ASSERT_EQ(RecognizeAll(), S_OK);
    EXPECT_EQ(dialogs.messages, (std::vector<std::wstring>{notice, notice}));

    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(State(L"Signed").handwritten);
    EXPECT_EQ(State(L"Signed").ink, L"inkA");
    EXPECT_EQ(State(L"Other").notes, L"");
}

// The ink read is shown in the dialog's ink box, as a picture of its strokes.
TEST_F(RecognizeAllTest, TheDialogShowsTheInkItRead)
{
    // One level stroke from x 265 to 2650, so its middle falls at the picture's centre. 0x0000FF
    // has its low byte set, which is red in COLORREF order and becomes QColor(255, 0, 0) below.
    const std::wstring ink = ink::EncodeInkText({ink::InkStroke{{{265, 265}, {2650, 265}}, 0x0000FF, 106, {}}});
    AddTask(L"Signed", ink, L"");
    EchoRecognizer recognizer;
    ScopedRecognizer scoped(&recognizer);
    QImage shown;
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        auto* dialog = dynamic_cast<RecognitionResultDialog*>(dialogs::DialogOf(&window));
        ASSERT_NE(dialog, nullptr);
        QWidget* box = dialog->Item(RecognitionResultDialog::kInkBoxId);
        ASSERT_NE(box, nullptr);
        if (auto* picture = box->findChild<QLabel*>())
            shown = picture->pixmap().toImage();
        dialog->ClickItem(IDCANCEL);
    });

    ASSERT_EQ(RecognizeAll(), S_OK);

    // The image stays null when no dialog opened or the ink box had no label, so this must hold
    // before a pixel is read.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(255, 0, 0));
}

} // namespace
} // namespace rux::recognition
