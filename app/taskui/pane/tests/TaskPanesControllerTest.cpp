// The controller of the task panes: the note written for one task never
// lands in another, a text note leaves the task's ink alone, several tasks
// disable the note pane, saving writes a pending note, and the changes of
// one model operation refresh the panes once.

#include "app/taskui/pane/tests/PaneFixture.h"

#include "app/taskui/pane/TaskEdits.h"
#include "app/taskui/pane/TaskInfoView.h"
#include "app/taskui/pane/TaskNotePane.h"
#include "app/taskui/pane/TaskPanesController.h"
#include "app/taskui/pane/tests/FakeNotePane.h"

namespace rux::pane::testing {
namespace {

class CountingView : public ITaskInfoView {
public:
    HRESULT ShowSelection(LONG mask) override
    {
        ++shown;
        masks |= mask;
        return S_OK;
    }
    void ShowNoTask() override {}
    void ApplyTypedText() override {}
    void DropTypedText() override {}

    int shown = 0;
    LONG masks = 0;
};

class ControllerTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        for (const wchar_t* name : {L"A", L"B", L"C"})
            Add(name)->put_Notes(CComBSTR((std::wstring(L"note of ") + name).c_str()));
        Chart()->ClearUndoRedo();
        controller.Bind(Document(), Chart());
        controller.SetNotePane(&notes);
    }
    void TearDown() override
    {
        controller.Unbind();
        PaneTest::TearDown();
    }
    // Selects the tasks and reloads the panes as the selection event does.
    void Show(const std::vector<std::wstring>& names)
    {
        Select(names);
        controller.UpdateTaskPanes(TaskNamed(names.front()), tpAll, true);
    }
    std::wstring Note(const wchar_t* name)
    {
        CComBSTR note;
        TaskNamed(name)->get_Notes(&note);
        return note ? std::wstring(note) : std::wstring();
    }
    std::wstring Attribute(const wchar_t* task, const wchar_t* name)
    {
        CComPtr<IAttributes> attributes;
        CComBSTR value;
        TaskNamed(task)->get_Attributes(&attributes);
        attributes->GetAttribute(CComBSTR(name), &value);
        return value ? std::wstring(value) : std::wstring();
    }

    TaskPanesController controller;
    FakeNotePane notes;
};

TEST_F(ControllerTest, APendingNoteGoesToTheTaskItWasWrittenFor)
{
    Show({L"A"});
    EXPECT_EQ(notes.text, L"note of A");
    notes.text = L"written for A";
    controller.MarkTaskNoteModified();
    // The selection moves on to B: the note still belongs to A.
    Show({L"B"});
    EXPECT_EQ(Note(L"A"), L"written for A");
    EXPECT_EQ(Note(L"B"), L"note of B");
    EXPECT_EQ(notes.text, L"note of B");
    EXPECT_FALSE(controller.NoteModified());
}

TEST_F(ControllerTest, AFailedCommitNeverWritesTheOldNoteIntoTheNewTask)
{
    Show({L"A"});
    notes.text = L"written for A";
    controller.MarkTaskNoteModified();
    notes.failReads = 1; // the pane's text cannot be read once
    Show({L"B"});
    EXPECT_EQ(Note(L"B"), L"note of B");
    EXPECT_EQ(Note(L"A"), L"note of A");
}

// A note no document could hold is refused where it was written, with the
// limit named; the task keeps its note, and one at the limit is kept.
TEST_F(ControllerTest, ANoteLongerThanADocumentHoldsIsRefusedWithTheLimitNamed)
{
    Show({L"A"});
    const std::wstring atLimit =
        std::wstring(std::size_t(1) << 19, L'a') + L"\r\n" + std::wstring((std::size_t(1) << 19) - 1, L'b');
    const struct {
        std::wstring note;
        HRESULT result;
        const wchar_t* kept;
    } rows[] = {
        {std::wstring((std::size_t(1) << 20) + 1, L'x'), E_INVALIDARG, L"note of A"},
        {atLimit, S_OK, atLimit.c_str()},
    };
    for (const auto& row : rows) {
        dialogs.messages.clear();
        notes.text = row.note;
        controller.MarkTaskNoteModified();
        EXPECT_EQ(controller.CommitTaskNote(), row.result) << row.note.size();
        EXPECT_TRUE(Note(L"A") == row.kept) << row.note.size();
        if (FAILED(row.result)) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_NE(dialogs.messages[0].find(L"longer than 1048576 characters"), std::wstring::npos);
        } else {
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

TEST_F(ControllerTest, ATextNoteLeavesTheTasksInkAlone)
{
    struct Case {
        bool inkChanged;
        const wchar_t* inkAfter;
    };
    for (const Case& c : {Case{false, L"strokes"}, Case{true, L"new strokes"}}) {
        SCOPED_TRACE(c.inkChanged);
        TaskNamed(L"A")->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(L"strokes"));
        TaskNamed(L"A")->SetAttribute(CComBSTR(L"TabletNotePenWidth"), CComBSTR(L"5"));
        Show({L"A"});
        EXPECT_EQ(notes.ink.data, L"strokes");
        EXPECT_EQ(notes.ink.penWidth, 5);
        notes.text = L"typed";
        notes.inkControl = notes.inkChanged = c.inkChanged;
        if (c.inkChanged)
            notes.ink.data = L"new strokes";
        controller.MarkTaskNoteModified();
        ASSERT_EQ(controller.CommitTaskNote(), S_OK);
        EXPECT_EQ(Note(L"A"), L"typed");
        EXPECT_EQ(Attribute(L"A", L"TabletNoteData"), c.inkAfter);
        EXPECT_EQ(Attribute(L"A", L"TabletNotePenWidth"), L"5");
        Show({L"B"});
    }
}

TEST_F(ControllerTest, SeveralTasksDisableTheNotePaneAndNoTaskEmptiesIt)
{
    Show({L"A", L"B"});
    EXPECT_EQ(controller.Selection().size(), 2u);
    EXPECT_FALSE(notes.enabled);
    Show({L"C"});
    EXPECT_TRUE(notes.enabled);
    notes.ink.data = L"left over";
    controller.UpdateTaskPanes(nullptr, tpAll, true);
    EXPECT_FALSE(notes.enabled);
    EXPECT_EQ(notes.ink.data, L"");
    EXPECT_EQ(notes.ink.penWidth, 2);
}

TEST_F(ControllerTest, SavingWritesThePendingNote)
{
    TaskPanesController& program = TaskPanesController::Instance();
    program.SetNotePane(&notes);
    Select({L"A"}); // the program's own controller follows the selection
    notes.text = L"before saving";
    program.MarkTaskNoteModified();
    dialogs.files.push_back(TempFile("noted.ruxt").wstring());
    Central().OnFileSaveAs();
    program.SetNotePane(nullptr);
    EXPECT_EQ(Note(L"A"), L"before saving");
}

TEST_F(ControllerTest, TheChangesOfOneOperationRefreshThePanesOnce)
{
    TaskPanesController& program = TaskPanesController::Instance();
    CComPtr<ITask> other = Add(L"D");
    Select({L"A", L"B", L"C"});
    CountingView view;
    program.SetInfoView(&view);
    TaskEdits(Chart(), Tasks({L"A", L"B", L"C"})).SetPriority(pr2);
    TaskEdits(Chart(), Tasks({L"A", L"B", L"C"})).SetPercentComplete(50);
    EXPECT_EQ(view.shown, 0);
    EXPECT_TRUE(program.RefreshPending());
    QApplication::processEvents();
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(view.masks & (tpPriority | tpPercentComplete), tpPriority | tpPercentComplete);
    // A change of a task that is not selected refreshes nothing.
    other->put_Priority(pr9);
    QApplication::processEvents();
    EXPECT_EQ(view.shown, 1);
    program.SetInfoView(nullptr);
}

// A document being read changes its tasks many times between two paints; the
// panes are refreshed when its tree is drawn again, not at each pause.
TEST_F(ControllerTest, TheChangesOfADocumentBeingReadRefreshNothing)
{
    TaskPanesController& program = TaskPanesController::Instance();
    Select({L"A"});
    QApplication::processEvents();
    CountingView view;
    program.SetInfoView(&view);
    Central().BeginDocumentRead();
    Tasks({L"A"}).front()->put_Priority(pr2);
    Central().EndDocumentRead();
    EXPECT_FALSE(program.RefreshPending());
    Tasks({L"A"}).front()->put_Priority(pr3);
    EXPECT_TRUE(program.RefreshPending());
    QApplication::processEvents();
    program.SetInfoView(nullptr);
}

// A document being read selects as it goes; each selection used to queue a
// refresh that laid out every task read so far at the read's next pause. The
// panes show the selection once, when the read is over.
TEST_F(ControllerTest, TheSelectionsOfADocumentBeingReadRefreshThePanesOnceAfterIt)
{
    TaskPanesController& program = TaskPanesController::Instance();
    QApplication::processEvents();
    CountingView view;
    program.SetInfoView(&view);
    Central().BeginDocumentRead();
    Select({L"A"});
    QApplication::processEvents();
    Select({L"B"});
    EXPECT_FALSE(program.RefreshPending());
    QApplication::processEvents();
    EXPECT_EQ(view.shown, 0);
    Central().EndDocumentRead();
    QApplication::processEvents();
    EXPECT_EQ(view.shown, 1);
    ASSERT_EQ(program.Selection().size(), 1u);
    EXPECT_EQ(program.Selection().front(), TaskNamed(L"B"));
    program.SetInfoView(nullptr);
}

} // namespace
} // namespace rux::pane::testing
