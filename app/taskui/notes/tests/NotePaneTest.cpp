// The task note pane: the tab a loaded note opens on, the pane without ink,
// and, over a real document, recognised text written at once, several tasks
// giving the placeholder, and a note typed in the pane saved when the
// selection moves on.

#include "app/taskui/notes/RichTextNoteEditor.h"
#include "app/taskui/notes/TaskNotePaneWidget.h"
#include "app/taskui/notes/tests/FakeNoteControls.h"
#include "app/taskui/pane/TaskPanesController.h"
#include "app/taskui/pane/tests/PaneFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace rux::notes;
using rux::notes::testing::FakeInk;
using rux::notes::testing::FakeRichText;
using rux::pane::NoteInk;
using rux::pane::TaskPanesController;

struct PaneParts {
    explicit PaneParts(TaskPanesController& controller, bool withInk = true)
    {
        auto surface = std::make_unique<FakeInk>();
        ink = surface.get();
        pane = std::make_unique<TaskNotePaneWidget>(
            controller, [this] { return penMode; }, withInk ? std::move(surface) : nullptr);
        if (!withInk)
            ink = nullptr;
        pane->Editor().AttachControl(new QWidget, &control);
        pane->resize(400, 300);
        pane->show();
    }
    // Loads a note as the controller does: text, then ink.
    void Load(const std::wstring& text, const std::wstring& inkText)
    {
        control.holdsText = !text.empty();
        pane->ShowNote(text.empty() ? std::wstring() : L"{\\rtf1 " + text + L"}");
        NoteInk note;
        note.data = inkText;
        pane->ShowInk(note);
    }

    bool penMode = false;
    FakeRichText control;
    FakeInk* ink = nullptr;
    std::unique_ptr<TaskNotePaneWidget> pane;
};

TEST(NotePane, TheLoadedNoteOpensOnTheTabPenModeAndItsContentsChoose)
{
    struct Case {
        bool pen;
        const wchar_t* text;
        const wchar_t* ink;
        NoteTab tab;
    };
    const Case cases[] = {
        {true, L"", L"", NoteTab::Ink},
        {true, L"words", L"", NoteTab::Text},
        {true, L"words", L"strokes", NoteTab::Ink},
        {true, L"", L"strokes", NoteTab::Ink},
        {false, L"words", L"strokes", NoteTab::Text},
        {false, L"", L"", NoteTab::Text},
        {false, L"", L"strokes", NoteTab::Ink},
        {false, L"words", L"", NoteTab::Text},
        // The empty ink's text is no ink.
        {false, L"", kEmptyInk, NoteTab::Text},
        {true, L"words", kEmptyInk, NoteTab::Text},
    };
    TaskPanesController controller;
    PaneParts parts(controller);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "pen " << c.pen << " text '" << ::testing::PrintToString(std::wstring(c.text)) << "' ink "
                     << ::testing::PrintToString(std::wstring(c.ink)));
        parts.penMode = c.pen;
        parts.Load(c.text, c.ink);
        EXPECT_EQ(parts.pane->ActiveTab(), c.tab);
        // The window of the active tab is the one shown.
        EXPECT_EQ(parts.ink->Widget()->isVisibleTo(parts.pane.get()), c.tab == NoteTab::Ink);
        EXPECT_EQ(parts.pane->Editor().isVisibleTo(parts.pane.get()), c.tab == NoteTab::Text);
    }
}

TEST(NotePane, WithoutInkThePaneIsTheEditorAlone)
{
    TaskPanesController controller;
    PaneParts parts(controller, false);
    parts.penMode = true;
    parts.Load(L"", L"strokes");
    EXPECT_EQ(parts.pane->TabStrip(), nullptr);
    EXPECT_EQ(parts.pane->ActiveTab(), NoteTab::Text);
    EXPECT_FALSE(parts.pane->InkChanged());
    EXPECT_EQ(parts.pane->Editor().geometry(), parts.pane->rect());
}

TEST(NotePane, UnreadableInkIsTriedTwiceThenLeft)
{
    TaskPanesController controller;
    PaneParts parts(controller);
    parts.ink->failLoads = 2;
    parts.Load(L"words", L"bad ink");
    EXPECT_EQ(parts.ink->loads, 2);
    EXPECT_TRUE(parts.ink->IsInkEmpty());
}

class NotePaneDocument : public rux::pane::testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        for (const wchar_t* name : {L"A", L"B"})
            Add(name)->put_Notes(CComBSTR((std::wstring(L"{\\rtf1 note of ") + name + L"}").c_str()));
        TaskNamed(L"A")->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(L"strokes of A"));
        Chart()->ClearUndoRedo();
        controller.Bind(Document(), Chart());
        parts = std::make_unique<PaneParts>(controller);
    }
    void TearDown() override
    {
        parts.reset();
        controller.Unbind();
        PaneTest::TearDown();
    }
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
    std::wstring Ink(const wchar_t* name) { return Attribute(name, L"TabletNoteData"); }
    int UndoCount()
    {
        LONG count = 0;
        Chart()->get_CountUndoActions(&count);
        return static_cast<int>(count);
    }

    TaskPanesController controller;
    std::unique_ptr<PaneParts> parts;
};

TEST_F(NotePaneDocument, RecognisedTextReplacesTheNoteAndIsWrittenAtOnce)
{
    parts->penMode = true;
    Show({L"A"});
    EXPECT_EQ(parts->pane->ActiveTab(), NoteTab::Ink);
    parts->ink->onRecognized(L"buy milk");
    EXPECT_EQ(parts->pane->ActiveTab(), NoteTab::Text);
    EXPECT_EQ(parts->control.text, L"buy milk");
    // Written without a selection change, as one undo step; the ink note stays.
    EXPECT_EQ(Note(L"A"), L"buy milk");
    EXPECT_EQ(Ink(L"A"), L"strokes of A");
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_FALSE(controller.NoteModified());
}

TEST_F(NotePaneDocument, TwoSelectedTasksGiveThePlaceholderAndOneShowsItsNoteAgain)
{
    Show({L"A"});
    EXPECT_TRUE(parts->pane->isEnabled());
    EXPECT_FALSE(parts->pane->Editor().ShowsPlaceholder());
    Show({L"A", L"B"});
    EXPECT_FALSE(parts->pane->isEnabled());
    EXPECT_TRUE(parts->pane->Editor().ShowsPlaceholder());
    Show({L"B"});
    EXPECT_TRUE(parts->pane->isEnabled());
    EXPECT_FALSE(parts->pane->Editor().ShowsPlaceholder());
    EXPECT_EQ(parts->control.text, L"{\\rtf1 note of B}");
}

TEST_F(NotePaneDocument, ANoteTypedInThePaneIsWrittenWhenTheSelectionMovesOn)
{
    Show({L"A"});
    parts->control.text = L"{\\rtf1 {\\b typed} for A}";
    parts->pane->Editor().OnTextChanged(); // the control reports the typing
    EXPECT_TRUE(controller.NoteModified());
    Show({L"B"});
    EXPECT_EQ(Note(L"A"), L"{\\rtf1 {\\b typed} for A}");
    EXPECT_EQ(Note(L"B"), L"{\\rtf1 note of B}");
    // Only the text was edited: the ink attribute is left as it was.
    EXPECT_EQ(Ink(L"A"), L"strokes of A");
}

} // namespace

namespace {

TEST_F(NotePaneDocument, InkWrittenInThePaneIsSavedOnceEvenWhenNothingReportedTheStrokes)
{
    Show({L"A"});
    const int before = UndoCount();
    // Strokes on the surface that no event reported.
    parts->ink->ink = L"new strokes";
    parts->ink->changed = true;
    parts->ink->width = 3;
    EXPECT_EQ(controller.CommitTaskNote(), S_OK); // as a save does
    EXPECT_EQ(Ink(L"A"), L"new strokes");
    EXPECT_EQ(UndoCount(), before + 1);
    // Written already: a second save writes nothing.
    EXPECT_EQ(controller.CommitTaskNote(), S_FALSE);
    EXPECT_EQ(UndoCount(), before + 1);
}

// The page colour, the ink colour or the pen width changed without a new
// stroke is written when the selection moves on, with the strokes as they were.
TEST_F(NotePaneDocument, InkColoursAndPenWidthChangedWithoutAStrokeAreWritten)
{
    struct Case {
        const wchar_t* attribute;
        std::function<void(FakeInk&)> change;
        const wchar_t* written;
    };
    const Case cases[] = {
        {L"TabletNoteFillColor", [](FakeInk& ink) { ink.fill = 0x00FFFF; }, L"65535"},
        {L"TabletNoteTextColor", [](FakeInk& ink) { ink.color = 0x0000FF; }, L"255"},
        {L"TabletNotePenWidth", [](FakeInk& ink) { ink.width = 4; }, L"4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.attribute)));
        Show({L"A"});
        c.change(*parts->ink);
        parts->ink->changed = true; // the control reports the choice as an edit
        parts->ink->onModified();
        Show({L"B"});
        EXPECT_EQ(Attribute(L"A", c.attribute), c.written);
        EXPECT_EQ(Ink(L"A"), L"strokes of A");
    }
}

} // namespace
