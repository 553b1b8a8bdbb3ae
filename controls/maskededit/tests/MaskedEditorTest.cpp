// The masked edit's mask syntax, the value shown through it, and the
// characters and keys it accepts or refuses.

#include "controls/maskededit/MaskedEditor.h"
#include "controls/maskededit/CmEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace rux::maskededit {
namespace {

// Drives MaskedEditor directly and, where error messages, the clipboard or Qt key events matter,
// goes through the CmEdit box around it. The shared mask has five positions: input at 0, 1, 3 and
// 4 and the colon at 2, so the expected carets go 0, 1, 3, 4 and end at 5, one past the last input
// position. Steps within a test build on the state the earlier steps left, so an inserted key
// press shifts the later expectations. Expected texts show the default prompt '_' unless the test
// sets another.
const std::wstring HourMask = L"[012][0-9]:[0][0]";

// The mask is set before the text because SetText fits characters to the positions the mask made.
// The caret ends at position 0 even when the text fills the mask, so tests move it themselves.
MaskedEditor Hours(const std::wstring& text = L"")
{
    MaskedEditor editor;
    EXPECT_TRUE(editor.SetValidChars(HourMask));
    editor.SetText(text);
    editor.PlaceCaretAtStart();
    return editor;
}

// Outcomes are dropped, so a refused character shows up just as an unchanged text and caret.
void Type(MaskedEditor& editor, const std::wstring& characters)
{
    for (wchar_t c : characters)
        editor.Character(c);
}

TEST(MaskedEditorTest, MaskSetsAcceptWhatTheirSyntaxSays)
{
    struct Case {
        std::wstring mask;
        std::wstring accepted; // of the first input position
        std::wstring refused;
    };
    // Some refused characters are direct neighbours in code order: '/' and ':' surround '0' to
    // '9', and the backquote and 'd' surround 'a' to 'c', which catches a range that is off by
    // one. In the mask [\-a] the backslash makes '-' a plain member; without it the set would
    // start with '-' and be refused.
    const Case cases[] = {
        {L"[012]", L"012", L"3a"},       {L"[0-9]", L"0123456789", L"a/:"},
        {L"[a-c]", L"abc", L"d`"},       {L"[\\-a]", L"-a", L"b\\"},
        {L"[\\\\x]", L"\\x", L"y"},      {L"[\\ab]", L"ab", L"\\"}, // '\' before another character does nothing
        {L"[c-a]", L"", L"abc"},                                    // a range that runs backwards is empty
        {L"[a-cx-z]", L"abcxyz", L"dw"},
    };
    for (const Case& c : cases) {
        MaskedEditor editor;
        ASSERT_TRUE(editor.SetValidChars(c.mask)) << std::string(c.mask.begin(), c.mask.end());
        const std::wstring& set = editor.Positions().at(0).chars;
        for (wchar_t ok : c.accepted)
            EXPECT_NE(set.find(ok), std::wstring::npos) << char(ok);
        for (wchar_t no : c.refused)
            EXPECT_EQ(set.find(no), std::wstring::npos) << char(no);
    }
    MaskedEditor editor;
    ASSERT_TRUE(editor.SetValidChars(HourMask));
    ASSERT_EQ(editor.Positions().size(), 5u);
    EXPECT_TRUE(editor.Positions()[2].literal);
    EXPECT_EQ(editor.Positions()[2].chars, L":");
    // The same editor takes a second mask; a count of 3 rather than 8 shows that the old positions
    // are replaced, not added to.
    ASSERT_TRUE(editor.SetValidChars(L"a-\\"));
    EXPECT_EQ(editor.Positions().size(), 3u) << "outside sets '-' and '\\' are literals";
}

TEST(MaskedEditorTest, BadMasksAreRefusedWithTheirMessages)
{
    struct Case {
        std::wstring mask;
        const char* message;
    };
    // Two stages refuse a mask: unbalanced or nested brackets give the first message, a balanced
    // mask that does not parse gives the second. The last case is 371 characters long but counts
    // as 200 literals plus 57 sets, 257 positions, one more than the table holds.
    const Case cases[] = {
        {L"[012", "Init failed."},
        {L"0]", "Init failed."},
        {L"[[0]]", "Init failed."},
        {L"[-0]", "SetValidChars failed."},
        {std::wstring(257, L'x'), "SetValidChars failed."},
        {std::wstring(200, L'x') +
             [] {
                 std::wstring sets;
                 for (int i = 0; i < 57; ++i)
                     sets += L"[0]";
                 return sets;
             }(),
         "SetValidChars failed."},
    };
    for (const Case& c : cases) {
        CmEdit edit;
        EXPECT_FALSE(edit.Init(c.mask, L""));
        EXPECT_EQ(edit.text().toStdString(), c.message);
        EXPECT_FALSE(edit.isEnabled());
        EXPECT_FALSE(edit.Initialised());
    }
    CmEdit edit;
    EXPECT_TRUE(edit.Init(std::wstring(256, L'x'), L"")) << "the table's 256 positions fit";
    EXPECT_TRUE(edit.Init(L"", L""));
    EXPECT_TRUE(edit.isEnabled());
}

TEST(MaskedEditorTest, ValuesShownThroughTheMaskAndReadBack)
{
    struct Case {
        std::wstring text;
        std::wstring shown;
        std::wstring value;
    };
    // Input positions use up the value's characters one by one, whether they fit or not. For
    // "08:00" the 0 and 8 fit, the colon is spent on position 3 and leaves a prompt, the next 0
    // lands on 4 and the last 0 finds no position. So GetText's result can be fed back to SetText,
    // while a shown text with its literals cannot.
    const Case cases[] = {
        {L"", L"__:__", L""},         {L"1", L"1_:__", L"1"},
        {L"3", L"__:__", L""}, // not in the first set, and the character is used up
        {L"0800", L"08:00", L"0800"}, {L"2959", L"29:__", L"29"},
        {L"08:00", L"08:_0", L"080"},
    };
    for (const Case& c : cases) {
        MaskedEditor editor = Hours(c.text);
        EXPECT_EQ(editor.Shown(), c.shown);
        EXPECT_EQ(editor.GetText(), c.value);
    }
    // The final '#' signs show that the two refused prompts, one too long and one empty, left the
    // accepted one in place.
    MaskedEditor editor = Hours(L"12");
    ASSERT_TRUE(editor.SetPromptChar(L"#"));
    EXPECT_FALSE(editor.SetPromptChar(L"ab"));
    EXPECT_FALSE(editor.SetPromptChar(L""));
    editor.SetText(L"1");
    EXPECT_EQ(editor.Shown(), L"1#:##");
}

TEST(MaskedEditorTest, TypingFillsInputPositionsAndSkipsLiterals)
{
    MaskedEditor editor = Hours();
    EXPECT_EQ(editor.Caret(), 0);
    Type(editor, L"08");
    EXPECT_EQ(editor.Shown(), L"08:__");
    EXPECT_EQ(editor.Caret(), 3) << "the caret jumps over the colon";
    Type(editor, L"5");
    EXPECT_EQ(editor.Shown(), L"08:__") << "5 is refused by the minute position";
    EXPECT_EQ(editor.Caret(), 3);
    Type(editor, L"00");
    EXPECT_EQ(editor.Shown(), L"08:00");
    EXPECT_EQ(editor.Caret(), 5);
    EXPECT_EQ(editor.GetText(), L"0800");
    Type(editor, L"0");
    EXPECT_EQ(editor.Shown(), L"08:00") << "nothing is typed past the last position";
}

TEST(MaskedEditorTest, KeysMoveTheCaretOverInputPositionsOnly)
{
    struct Step {
        EditKey key;
        int caret;
    };
    MaskedEditor editor = Hours(L"0800");
    const Step steps[] = {
        {EditKey::Right, 1}, {EditKey::Right, 3}, {EditKey::Right, 4}, {EditKey::Right, 5},
        {EditKey::Right, 5}, {EditKey::Left, 4},  {EditKey::Left, 3},  {EditKey::Left, 1},
        {EditKey::Left, 0},  {EditKey::Left, 0},  {EditKey::End, 5},   {EditKey::Home, 0},
    };
    for (const Step& step : steps) {
        editor.KeyDown(step.key);
        EXPECT_EQ(editor.Caret(), step.caret);
        EXPECT_EQ(editor.SelectionStart(), editor.SelectionEnd());
    }
    // From 0, two Rights reach 3, which becomes the fixed end of the selection once Shift is down.
    // End selects 3 to 5, and Home then gives 0 to 3 rather than 0 to 5, because the fixed end
    // stays at 3. Shift counts as held until ShiftReleased, which is why Tab first goes backwards.
    editor.KeyDown(EditKey::Right);
    editor.KeyDown(EditKey::Right);
    editor.KeyDown(EditKey::Shift);
    editor.KeyDown(EditKey::End);
    EXPECT_EQ(editor.SelectionStart(), 3);
    EXPECT_EQ(editor.SelectionEnd(), 5);
    editor.KeyDown(EditKey::Home);
    EXPECT_EQ(editor.SelectionStart(), 0);
    EXPECT_EQ(editor.SelectionEnd(), 3);
    EXPECT_EQ(editor.KeyDown(EditKey::Tab), EditOutcome::FocusPrevious);
    editor.ShiftReleased();
    EXPECT_EQ(editor.KeyDown(EditKey::Tab), EditOutcome::FocusNext);

    struct Click {
        int at;
        int caret;
    };
    for (const Click& click : {Click{2, 3}, Click{0, 0}, Click{4, 4}, Click{5, 5}, Click{40, 5}}) {
        editor.ClickAt(click.at);
        EXPECT_EQ(editor.Caret(), click.caret) << "a click at " << click.at << " never leaves the caret on a literal";
    }

    MaskedEditor literals;
    ASSERT_TRUE(literals.SetValidChars(L"ab"));
    literals.PlaceCaretAtStart();
    EXPECT_EQ(literals.Caret(), -1);
    literals.KeyDown(EditKey::Right);
    EXPECT_EQ(literals.Caret(), 0) << "one past the last input position, of none";
}

TEST(MaskedEditorTest, DeletionPutsThePromptBack)
{
    // Neither deletion pulls later characters to the left. Backspace clears the input position
    // before the caret and moves there; Delete clears the one at the caret and moves on, even if
    // it already held the prompt.
    MaskedEditor editor = Hours(L"0800");
    editor.KeyDown(EditKey::Right);
    editor.KeyDown(EditKey::Right); // first minute digit
    editor.Character(MaskedEditor::Backspace);
    EXPECT_EQ(editor.Shown(), L"0_:00") << "Backspace skips the colon";
    EXPECT_EQ(editor.Caret(), 1);
    editor.KeyDown(EditKey::Delete);
    EXPECT_EQ(editor.Shown(), L"0_:00");
    EXPECT_EQ(editor.Caret(), 3);
    editor.KeyDown(EditKey::Delete);
    editor.KeyDown(EditKey::Delete);
    EXPECT_EQ(editor.Shown(), L"0_:__");
    EXPECT_EQ(editor.Caret(), 5);
    editor.KeyDown(EditKey::Delete);
    EXPECT_EQ(editor.Shown(), L"0_:__") << "past the last position Delete does nothing";
    editor.KeyDown(EditKey::Home);
    editor.Character(MaskedEditor::Backspace);
    EXPECT_EQ(editor.Shown(), L"0_:__") << "nothing left of the first position";

    // The selection's end is exclusive: 1 to 4 clears positions 1 and 3, keeps the colon at 2 and
    // leaves the digit at 4. The caret goes to the selection's start.
    MaskedEditor selected = Hours(L"0800");
    selected.Select(1, 4);
    selected.KeyDown(EditKey::Delete);
    EXPECT_EQ(selected.Shown(), L"0_:_0");
    EXPECT_EQ(selected.Caret(), 1);
}

TEST(MaskedEditorTest, TypingOverASelectionResetsItFirst)
{
    // The reset first gives "0_:_0" with the caret at 1; the '1' then fills position 1 and the
    // caret passes the colon to 3.
    MaskedEditor editor = Hours(L"0800");
    editor.Select(1, 4);
    editor.Character(L'1');
    EXPECT_EQ(editor.Shown(), L"01:_0");
    EXPECT_EQ(editor.Caret(), 3);

    MaskedEditor refused = Hours(L"0800");
    refused.Select(0, 5);
    refused.Character(L'x');
    EXPECT_EQ(refused.Shown(), L"__:__") << "the reset stands even when the character is refused";
}

TEST(MaskedEditorTest, ControlCharactersLeaveTheContentAndCtrlCCopies)
{
    // Everything is selected on purpose: a control character handled like a typed one would reset
    // the selection first and empty the text.
    MaskedEditor editor = Hours(L"0800");
    editor.Select(0, 5);
    EXPECT_EQ(editor.Character(MaskedEditor::CopyCharacter), EditOutcome::Copy);
    for (wchar_t control : {wchar_t(0x16), wchar_t(0x18), wchar_t(0x0D), wchar_t(0x1B), MaskedEditor::TabCharacter})
        EXPECT_EQ(editor.Character(control), EditOutcome::None);
    EXPECT_EQ(editor.Shown(), L"08:00");

    // The clipboard receives the shown text with its colon, while GetText leaves the literal out.
    // The test overwrites the application's clipboard.
    CmEdit edit;
    ASSERT_TRUE(edit.Init(HourMask, L"0800"));
    edit.selectAll();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QApplication::sendEvent(&edit, &copy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "08:00");
    EXPECT_EQ(edit.GetText(), L"0800");
}

TEST(MaskedEditorTest, TheBoxTakesKeysThroughItsEditor)
{
    CmEdit edit;
    ASSERT_TRUE(edit.Init(HourMask, L""));
    EXPECT_EQ(edit.text().toStdString(), "__:__");
    // The 7 arrives at position 3, whose set is [0], and is refused, so the two zeros still fill 3
    // and 4.
    for (const char* typed : {"0", "9", "7", "0", "0"}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (typed[0] - '0'), Qt::NoModifier, QString::fromLatin1(typed));
        QApplication::sendEvent(&edit, &key);
    }
    EXPECT_EQ(edit.text().toStdString(), "09:00");
    EXPECT_EQ(edit.cursorPosition(), 5);
    // This event carries no text, so the box has to recognise Backspace by its key code.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&edit, &backspace);
    EXPECT_EQ(edit.text().toStdString(), "09:0_");
    EXPECT_EQ(edit.GetText(), L"090");
    // An event left unaccepted is what lets Qt offer the key to the parent widget.
    for (Qt::Key passed : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_F1}) {
        QKeyEvent key(QEvent::KeyPress, passed, Qt::NoModifier);
        QApplication::sendEvent(&edit, &key);
        EXPECT_FALSE(key.isAccepted()) << "the dialog gets key " << passed;
    }
    EXPECT_EQ(edit.text().toStdString(), "09:0_");
}

} // namespace
} // namespace rux::maskededit
