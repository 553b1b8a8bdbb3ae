// The control through its dispatch members, as the note editor, the Notes
// page and the note printing call them, and its events and clipboard.

#include "platform/richedit/control/RichEditControl.h"
#include "platform/richedit/control/RichEditClipboard.h"
#include "platform/richedit/control/RichEditPages.h"
#include "platform/richedit/tests/RichEditCalls.h"

#include "platform/base/TypedHandles.h"
#include "platform/gdi/objects/GdiBitmap.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rux::richedit {
namespace {

using testing::Calls;
namespace M = RichEditMember;
namespace Cmd = RichEditCommand;

// Records the control's events by id, with their text arguments.
class EventLog : public ComObject<IRichEditEvents> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Keeps the id alone, in order of arrival, so that a test can compare the whole sequence and
    // notice an event raised twice.
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        events.push_back(id);
        return S_OK;
    }
    std::vector<DISPID> events;
};

// Each test gets a new control, made directly rather than by class id. Members are called through
// calls, as a late-bound caller would, while the document, the cursor and the pages are read from
// the object itself to check what a call really did.
class RichEditControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<RichEditControl>();
        ASSERT_TRUE(control);
        // The cast goes by way of IRichEdit to pick the IDispatch of that interface, the one the
        // members answer on.
        calls = std::make_unique<Calls>(static_cast<IDispatch*>(static_cast<IRichEdit*>(control.p)));
    }

    // Declared before calls, which holds an uncounted pointer to it: members are destroyed in
    // reverse order, so the control goes last.
    CComPtr<RichEditControl> control;
    std::unique_ptr<Calls> calls;
};

TEST_F(RichEditControlTest, AnUneditedNoteGoesBackUnchangedAndAnEditedOneIsWrittenAnew)
{
    // Spacing, order of words and a destination the control does not keep all survive while unedited.
    const std::wstring stored = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\*\\company Acme}\r\n\\pard  "
                                L"\\b Bold\\b0  words\\par\r\n}";
    // The format is set before the text, so the note is stored and read back as RTF.
    calls->Run(M::DataFormat, {CComVariant(int(RichEditFormat::Rich))});
    calls->PutText(stored);
    // Refresh must not count as an edit; if it did, the next read would give newly written RTF in
    // place of the stored text.
    calls->Run(M::RunCommand, {CComVariant(int(Cmd::Refresh))});
    EXPECT_EQ(calls->GetText(), stored);
    // A control word takes one space as its end; the next one is text.
    EXPECT_EQ(control->Document().toPlainText().toStdWString(), L" Bold words\n");

    // The edit goes straight into the document and not through a member, so the control has to
    // notice changes made behind its dispatch interface. The cursor starts at position 0, which
    // puts the new word first.
    QTextCursor cursor(&control->Document());
    cursor.insertText(QStringLiteral("New "));
    const std::wstring written = calls->GetText();
    EXPECT_NE(written, stored);
    // A search from the end that may only match at position 0 is a test for the beginning of the
    // text.
    EXPECT_EQ(written.rfind(L"{\\rtf1", 0), 0u);
    EXPECT_NE(written.find(L"New "), std::wstring::npos);
}

TEST_F(RichEditControlTest, HasTextTellsNotesWithTextFromFormattingOnlyNotes)
{
    // A font name, empty paragraphs and picture data are not text, so notes made of them give 0.
    // One letter gives 1, inside RTF or as a plain note.
    const struct {
        const wchar_t* note;
        LONG hasText;
    } cases[] = {
        {L"{\\rtf\\ansi}", 0},
        {L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\b\\fs40\\par\\par}", 0},
        {L"{\\rtf1{\\pict\\pngblip 89504e47}}", 0},
        {L"{\\rtf1 x}", 1},
        {L"", 0},
        {L"plain", 1},
    };
    // One control takes all the notes in turn, so each answer must come from the newest one. The
    // empty note follows a note with text and would give 1 if anything of that were left.
    for (const auto& c : cases) {
        calls->PutText(c.note);
        EXPECT_EQ(calls->Long(M::HasText, {CComVariant(0)}), c.hasText) << c.note;
    }
}

// A plain note keeps its accented letters, whether it comes as text or as the bytes of a file.
TEST_F(RichEditControlTest, APlainNoteKeepsItsAccentedLetters)
{
    // The first note fits in Latin-1, one byte a letter; the euro sign in the second (U+20AC) does
    // not, so a conversion that stops at Latin-1 would lose it.
    for (const std::wstring note : {L"caf\u00e9 \u00fcber", L"caf\u00e9 \u20ac"}) {
        calls->PutText(note);
        EXPECT_EQ(control->Document().toPlainText().toStdWString(), note);
        EXPECT_EQ(calls->GetText(), note);
        // RichText gives bytes, which QString::fromStdString reads as UTF-8, so this holds only if
        // the letters are encoded that way.
        EXPECT_EQ(QString::fromStdString(control->RichText()).toStdWString(), note);
        // Feeds the control its own bytes, as if they came from a file. The text and the stored
        // note must be the same as after PutText.
        control->SetRichText(control->RichText());
        EXPECT_EQ(control->Document().toPlainText().toStdWString(), note);
        EXPECT_EQ(calls->GetText(), note);
    }
}

TEST_F(RichEditControlTest, PlainFormatReadsAndWritesTheText)
{
    calls->PutText(L"{\\rtf1 {\\b one}\\par two}");
    // The format is changed after the note is loaded, so reading must follow the format in force
    // now: the bold is dropped and \par becomes a line break, although the note came in as RTF.
    calls->Run(M::DataFormat, {CComVariant(int(RichEditFormat::Plain))});
    EXPECT_EQ(calls->GetText(), L"one\ntwo");
}

TEST_F(RichEditControlTest, CaretFontAndColoursAtPositions)
{
    // Positions count characters and paragraph ends: a is 0, b is 1, the end of the first
    // paragraph is 2 and c is 3. Offset 3 is therefore the start of the second line.
    calls->PutText(
        L"{\\rtf1{\\fonttbl{\\f0 Serif;}{\\f1 Monospace;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        L"\\f0\\fs20 ab\\par {\\f1\\fs32\\b\\i\\cf1\\cb2 cd}}");
    // The caret at the start of the second line: column 0 counts as 1, so the first character there shows.
    calls->Run(M::SetCaretOffset, {CComVariant(3)});
    CComVariant line, column;
    ASSERT_TRUE(calls->Long(M::CaretPosition, {Calls::Out(line), Calls::Out(column)}));
    // Lines and columns are reported from 0, so the second line is 1 and its start is column 0.
    EXPECT_EQ(Calls::Number(line), 1);
    EXPECT_EQ(Calls::Number(column), 0);
    EXPECT_EQ(calls->Long(M::CaretOffset), 3);
    const LONG position = calls->Long(M::LinePosition, {CComVariant(1), CComVariant(0)});
    EXPECT_EQ(position, 3);

    CComVariant name, size, style, text, back;
    ASSERT_TRUE(
        calls->Long(M::FontAt, {CComVariant(int(position)), Calls::Out(name), Calls::Out(size), Calls::Out(style)}));
    EXPECT_EQ(Calls::Text(name), L"Monospace");
    // \fs counts half points, so \fs32 is 16 points and the \fs20 of the first line is 10.
    EXPECT_EQ(Calls::Number(size), 16);
    // Bits 2 and 4 are both set for a run that has \b and \i.
    EXPECT_EQ(Calls::Number(style), 2 | 4);
    ASSERT_TRUE(calls->Long(M::ColorsAt, {CComVariant(int(position)), Calls::Out(text), Calls::Out(back)}));
    // A COLORREF keeps red in its low byte, so \red255 reads as 0x0000FF and \blue255 as 0xFF0000.
    // Entry 0 of the colour table is the empty one before the first semicolon, which makes \cf1
    // red and \cb2 blue.
    EXPECT_EQ(Calls::Number(text), 0x0000FF);
    EXPECT_EQ(Calls::Number(back), 0xFF0000);
    // Position 0 lies in the first line, so the answer must change with the position and not stay
    // with the caret, which is still at 3.
    ASSERT_TRUE(calls->Long(M::FontAt, {CComVariant(0), Calls::Out(name), Calls::Out(size), Calls::Out(style)}));
    EXPECT_EQ(Calls::Text(name), L"Serif");
    EXPECT_EQ(Calls::Number(size), 10);
}

TEST_F(RichEditControlTest, FormattingMembersAndCommandsActOnTheSelection)
{
    calls->PutText(L"{\\rtf1 word}");
    QTextCursor all(&control->Document());
    // The members below act on the control's selection, so the whole word is selected and handed
    // over first. SetCursor is needed for that, as a QTextCursor made here is not the control's
    // own.
    all.select(QTextCursor::Document);
    control->SetCursor(all);
    calls->Run(M::SetFontName, {CComVariant(L"Serif"), CComVariant(0)});
    calls->Run(M::SetFontSize, {CComVariant(18), CComVariant(1)});
    calls->Run(M::SetTextColor, {CComVariant(0x0000FF), CComVariant(1)});
    calls->Run(M::SetBackColor, {CComVariant(0x00FF00), CComVariant(1)});
    const struct {
        LONG code;
    } switches[] = {{Cmd::Bold}, {Cmd::Italic}, {Cmd::Underline}, {Cmd::Center}, {Cmd::Bullets}};
    // Every switch must be off before it is run and on after it. As the earlier ones stay on, this
    // also shows that none of them turns a later one on.
    for (const auto& s : switches) {
        EXPECT_FALSE(calls->Command(M::CommandChecked, s.code)) << s.code;
        EXPECT_TRUE(calls->Command(M::RunCommand, s.code)) << s.code;
        EXPECT_TRUE(calls->Command(M::CommandChecked, s.code)) << s.code;
    }
    QTextCursor at(&control->Document());
    at.setPosition(2);
    // charFormat describes the character before the cursor, so position 2 gives the format of the
    // o in "word".
    const QTextCharFormat format = at.charFormat();
    EXPECT_EQ(format.fontFamilies().toStringList().value(0), "Serif");
    EXPECT_EQ(format.fontPointSize(), 18);
    // The colour passed in was 0x0000FF, a COLORREF with red in the low byte, which is QColor(255,
    // 0, 0).
    EXPECT_EQ(format.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(format.background().color(), QColor(0, 255, 0));
    // Numbering replaces the bullets; running it again takes the paragraph out of the list.
    EXPECT_TRUE(calls->Command(M::RunCommand, Cmd::Bullets));
    EXPECT_TRUE(calls->Command(M::ModuleRun, Cmd::Numbering));
    EXPECT_TRUE(calls->Command(M::ModuleChecked, Cmd::Numbering));
    EXPECT_TRUE(calls->Command(M::ModuleRun, Cmd::Numbering));
    // A null list means that the paragraph belongs to no list at all, neither numbered nor
    // bulleted.
    EXPECT_EQ(control->Document().firstBlock().textList(), nullptr);
    // Undo takes back the last step.
    EXPECT_TRUE(calls->Command(M::CommandEnabled, Cmd::Undo));
    EXPECT_TRUE(calls->Command(M::RunCommand, Cmd::Undo));
    // One Undo brings the list back, so taking the paragraph out of it has to be a single undo
    // step.
    EXPECT_NE(control->Document().firstBlock().textList(), nullptr);
}

TEST_F(RichEditControlTest, TableCommandsWorkInsideTablesOnly)
{
    calls->PutText(L"");
    // With an empty note the caret is in no table, so there is no row to insert beside.
    EXPECT_FALSE(calls->Command(M::CommandEnabled, Cmd::InsertRow));
    EXPECT_TRUE(calls->Command(M::RunCommand, Cmd::InsertTable));
    // The control's own cursor is asked, so InsertTable must leave the caret inside the new table;
    // the row and column commands below depend on that.
    QTextTable* table = control->Cursor().currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(calls->Command(M::RunCommand, Cmd::InsertRow));
    EXPECT_TRUE(calls->Command(M::RunCommand, Cmd::InsertColumn));
    // One row and one column were added, so three of each means that InsertTable starts with a
    // table of 2 by 2.
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_TRUE(calls->Command(M::RunCommand, Cmd::DeleteCells));
    // DeleteCells takes a whole row out, from 3 to 2. The table pointer stays usable because rows
    // remain; Qt deletes the table object with its last cells.
    EXPECT_EQ(table->rows(), 2);
}

TEST_F(RichEditControlTest, LinksAreMadeReadAndReplacedAtTheCaret)
{
    calls->PutText(L"{\\rtf1 see }");
    QTextCursor end(&control->Document());
    // The text is "see " with its trailing space, so the end is position 4 and the link starts
    // there.
    end.movePosition(QTextCursor::End);
    control->SetCursor(end);
    calls->Run(M::BeginLink, {CComVariant(0)});
    calls->Run(M::InsertLink,
               {CComVariant(L"the site"), CComVariant(L"https://example.org"), CComVariant(0), CComVariant(1)});
    // The link text has 8 characters and covers positions 4 to 12, so a caret at 6 is inside it.
    calls->Run(M::SetCaretOffset, {CComVariant(6)});
    CComVariant text, target;
    EXPECT_TRUE(calls->Long(M::LinkAtCaret, {Calls::Out(text), Calls::Out(target), CComVariant(1)}));
    EXPECT_EQ(Calls::Text(text), L"the site");
    EXPECT_EQ(Calls::Text(target), L"https://example.org");
    // A new target for the link at the caret replaces it, not nests in it.
    calls->Run(M::InsertLink,
               {CComVariant(L"other"), CComVariant(L"https://example.net"), CComVariant(0), CComVariant(1)});
    // The old text must go together with the old target; nesting or appending would leave parts of
    // "the site" behind.
    EXPECT_EQ(control->Document().toPlainText().toStdWString(), L"see other");
    // The link is now "other", from 4 to 9, and 5 is inside it again.
    calls->Run(M::SetCaretOffset, {CComVariant(5)});
    EXPECT_TRUE(calls->Long(M::LinkAtCaret, {Calls::Out(text), Calls::Out(target), CComVariant(0)}));
    EXPECT_EQ(Calls::Text(target), L"https://example.net");
    // The target must also reach the RTF, as the instruction of a hyperlink field, or the link
    // would be lost when the note is stored.
    EXPECT_NE(calls->GetText().find(L"HYPERLINK \"https://example.net\""), std::wstring::npos);

    // The selected text for the link dialog.
    QTextCursor selection(&control->Document());
    selection.setPosition(0);
    selection.setPosition(3, QTextCursor::KeepAnchor);
    control->SetCursor(selection);
    CComVariant length, buffer;
    // Two calls make up one request: this one gives the length in its out argument and returns a
    // handle, and SelectionText then takes both back to fetch the text.
    const LONG handle = calls->Long(M::SelectionLength, {Calls::Out(length)});
    EXPECT_EQ(Calls::Number(length), 3);
    EXPECT_NE(handle, 0);
    calls->Run(M::SelectionText, {Calls::Out(buffer), CComVariant(3), CComVariant(int(handle))});
    EXPECT_EQ(Calls::Text(buffer), L"see");
}

TEST_F(RichEditControlTest, PrintDocumentIsBuiltFromFontsTextRichTextAndPictures)
{
    calls->PutText(L"");
    // Returns the number by which InsertText below refers to this font, so the font has to be
    // added first.
    const LONG title = calls->Long(M::AddFont, {CComVariant(-1), CComVariant(1), CComVariant(L"Serif"), CComVariant(16),
                                                CComVariant(2 | 4), CComVariant(0x0000FF), CComVariant(0xFFFFFF),
                                                CComVariant(0), CComVariant(0)});
    EXPECT_GE(title, 1);
    EXPECT_TRUE(calls->Long(M::InsertText,
                            {CComVariant(L"Project\n"), CComVariant(int(title)), CComVariant(0), CComVariant(0)}));
    const std::wstring note = L"{\\rtf1 {\\b bold} note}";
    // The length is passed beside the text, in characters and without a terminating null.
    EXPECT_TRUE(calls->Long(M::InsertRtf, {CComVariant(note.c_str()), CComVariant(int(note.size())), CComVariant(-1),
                                           CComVariant(-1), CComVariant(1)}));
    QImage pixels(4, 4, QImage::Format_RGB32);
    pixels.fill(Qt::white);
    // Pictures arrive as a bitmap handle passed as a plain number, so the pixels are registered
    // under a handle for the length of the call.
    const HBITMAP bitmap =
        win::AddHandle<HBITMAP>(std::make_shared<gdi::GdiBitmap>(pixels, gdi::GdiBitmap::Use::Plain));
    EXPECT_TRUE(calls->Long(M::InsertPicture, {CComVariant(2), CComVariant(int(HandleNumber(bitmap))), CComVariant(0),
                                               CComVariant(2), CComVariant(1)}));
    // The handle is given up right after the call, so the document checked below cannot depend on
    // it.
    win::RemoveHandle(bitmap);
    calls->Run(M::RunCommand, {CComVariant(int(Cmd::AfterPicture))});
    const QString text = control->Document().toPlainText();
    EXPECT_TRUE(text.startsWith("Project\nbold note")) << text.toStdString();
    // Qt shows an embedded picture in plain text as the object replacement character, which is how
    // its presence can be seen here.
    EXPECT_TRUE(text.contains(QChar::ObjectReplacementCharacter));
    QTextCursor first(&control->Document());
    // Position 1 gives the format of the P of "Project", which must carry the italic and the red
    // of the added font.
    first.setPosition(1);
    EXPECT_TRUE(first.charFormat().fontItalic());
    EXPECT_EQ(first.charFormat().foreground().color(), QColor(255, 0, 0));
}

TEST_F(RichEditControlTest, PagesAreKeptInRangeAndPrintToPdf)
{
    std::wstring many = L"{\\rtf1 ";
    // Enough lines for more than two pages, which both the page turns and the printed range below
    // need.
    for (int i = 0; i < 400; ++i)
        many += L"line\\par ";
    calls->PutText(many + L"}");
    CComVariant count, current;
    ASSERT_TRUE(calls->Long(M::PageInfo, {Calls::Out(count), Calls::Out(current)}));
    const LONG pages = Calls::Number(count);
    EXPECT_GT(pages, 2);
    // Going back from the first page or past the last keeps the page in range.
    const struct {
        // Pages are counted from 0. With 8 pages, asking for 13 shows 7, the last one, and asking
        // for -1 shows 0.
        int asked;
        LONG shown;
    } turns[] = {{-1, 0}, {1, 1}, {int(pages) + 5, pages - 1}, {0, 0}};
    for (const auto& turn : turns) {
        calls->Run(M::ShowPage, {CComVariant(turn.asked), CComVariant(turn.asked)});
        calls->Long(M::PageInfo, {Calls::Out(count), Calls::Out(current)});
        EXPECT_EQ(Calls::Number(current), turn.shown) << turn.asked;
    }
    calls->Run(M::Zoom, {CComVariant(1), CComVariant(75), CComVariant(0)});
    EXPECT_EQ(control->Pages().Zoom(), 75);

    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const auto folder = std::filesystem::temp_directory_path() / ("rux-richedit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto pdf = folder / "notes.pdf";
    // The target file has to be named before Print is called.
    calls->Run(M::PrintToFile, {CComVariant(pdf.wstring().c_str())});
    EXPECT_TRUE(calls->Long(M::SetPrinter, {CComVariant(L"any"), CComVariant(L""), CComVariant(L""), CComVariant(0)}));
    EXPECT_TRUE(
        calls->Long(M::SetPaper, {CComVariant(9), CComVariant(0), CComVariant(0), CComVariant(1), CComVariant(1)}));
    // Asks for two pages of a note that has more, so the count of pages in the file shows whether
    // the range was kept.
    EXPECT_TRUE(
        calls->Long(M::Print, {CComVariant(0), CComVariant(1), CComVariant(2), CComVariant(1), CComVariant(0)}));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::ifstream file(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    // Pages 1 and 2 only: two page objects.
    std::size_t found = 0, at = 0;
    // The line break in the pattern leaves out the "/Type /Pages" node, which is the page tree and
    // not a page. Moving on by one character after a hit keeps the search from finding the same
    // place again.
    while ((at = bytes.find("/Type /Page\n", at)) != std::string::npos)
        ++found, ++at;
    if (found == 0)
        while ((at = bytes.find("/Type /Page", at)) != std::string::npos)
            found += bytes.compare(at, 12, "/Type /Pages") != 0, ++at;
    EXPECT_EQ(found, 2u);
    std::filesystem::remove_all(folder);
}

TEST_F(RichEditControlTest, EditsRaiseTheChangeEventsAndNewTextDoesNot)
{
    auto log = MakeComObject<EventLog>();
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(control->FindConnectionPoint(IRichEditEvents::iid, &point), S_OK);
    DWORD cookie = 0;
    // The cookie stands for this connection and is what Unadvise needs to end it.
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(log.p), &cookie), S_OK);
    calls->PutText(L"{\\rtf1 a}");
    // Loading a note is no edit. Were an event raised here, a caller would take a note it had just
    // opened for a changed one.
    EXPECT_TRUE(log->events.empty());
    calls->Run(M::InsertText, {CComVariant(L"b"), CComVariant(0), CComVariant(0), CComVariant(0)});
    // The whole list is compared: each event comes exactly once, Changed before Modified.
    EXPECT_EQ(log->events, (std::vector<DISPID>{RichEditEvent::Changed, RichEditEvent::Modified}));
    point->Unadvise(cookie);
}

TEST_F(RichEditControlTest, ClipboardOffersRtfHtmlAndTextAndTakesRtfFirst)
{
    calls->PutText(L"{\\rtf1 plain {\\b strong} end}");
    QTextCursor cursor(&control->Document());
    // "plain " takes positions 0 to 5, so 6 to 12 selects "strong" exactly.
    cursor.setPosition(6);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    // The caller owns the returned data, which the unique_ptr frees.
    std::unique_ptr<QMimeData> data(MimeOfSelection(cursor));
    EXPECT_TRUE(data->hasFormat("text/rtf"));
    EXPECT_TRUE(data->hasHtml());
    EXPECT_EQ(data->text(), "strong");
    EXPECT_NE(data->data("text/rtf").indexOf("\\b"), -1);

    // Into another document: the RTF wins over HTML and text.
    QTextDocument other;
    QTextCursor into(&other);
    QMimeData offered;
    offered.setData("text/rtf", "{\\rtf1 {\\i from rtf}}");
    offered.setHtml("<b>from html</b>");
    offered.setText("from text");
    // The three formats carry different words, so the text that arrives tells which one was taken.
    ASSERT_TRUE(InsertMime(into, &offered));
    EXPECT_EQ(other.toPlainText(), "from rtf");
    QTextCursor check(&other);
    check.setPosition(2);
    EXPECT_TRUE(check.charFormat().fontItalic());
    // HTML from another editor when no RTF is offered, plain text last.
    QMimeData html;
    html.setHtml("<b>bold html</b>");
    QTextDocument fromHtml;
    QTextCursor htmlCursor(&fromHtml);
    ASSERT_TRUE(InsertMime(htmlCursor, &html));
    EXPECT_EQ(fromHtml.toPlainText(), "bold html");

    // Through the copy and paste commands of two controls.
    control->SetCursor(cursor);
    ASSERT_TRUE(calls->Command(M::RunCommand, Cmd::Copy));
    // The copy must land on the application's clipboard, because the second control shares nothing
    // else with the first.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("text/rtf"));
    auto second = MakeComObject<RichEditControl>();
    Calls secondCalls(static_cast<IDispatch*>(static_cast<IRichEdit*>(second.p)));
    ASSERT_TRUE(secondCalls.Command(M::CommandEnabled, Cmd::Paste));
    ASSERT_TRUE(secondCalls.Command(M::RunCommand, Cmd::Paste));
    EXPECT_EQ(second->Document().toPlainText(), "strong");
    QTextCursor pasted(&second->Document());
    pasted.setPosition(1);
    // The weight shows that the formatting came along and not just the word.
    EXPECT_GT(pasted.charFormat().fontWeight(), QFont::Medium);
}

TEST_F(RichEditControlTest, EveryCallerMemberAnswersByIdAndName)
{
    const DISPID ids[] = {M::Created,       M::Text,          M::PageInfo,        M::FontAt,         M::InsertText,
                          M::InsertRtf,     M::SetFontName,   M::SetFontSize,     M::SetTextColor,   M::SetBackColor,
                          M::InsertPicture, M::CaretPosition, M::AddFont,         M::Repaginate,     M::DataFormat,
                          M::MultipleTasks, M::SetPrinter,    M::LinePosition,    M::Initialize,     M::SetPaper,
                          M::BeginLink,     M::RunCommand,    M::ShowPage,        M::LinkAtCaret,    M::CaretOffset,
                          M::Print,         M::HasText,       M::SetCaretOffset,  M::CommandEnabled, M::CommandChecked,
                          M::InsertLink,    M::Zoom,          M::SelectionLength, M::SelectionText};
    for (DISPID id : ids) {
        // No arguments are passed and both flags are set, so methods and properties can be tried
        // alike. A member may well refuse such a call; the only result that fails here is that the
        // id is unknown.
        calls->Run(id, {}, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
        EXPECT_NE(calls->last, DISP_E_MEMBERNOTFOUND) << id;
    }
    calls->Run(9999);
    // An id outside the list must give this error, otherwise the loop above would prove nothing.
    EXPECT_EQ(calls->last, DISP_E_MEMBERNOTFOUND);
    // Property 4 after creation, and method 135.
    calls->Run(M::Created, {CComVariant(true)}, DISPATCH_PROPERTYPUT);
    EXPECT_TRUE(calls->Long(M::Created));
    EXPECT_EQ(calls->Long(M::Initialize, {CComVariant(0), CComVariant(0)}), 1);
    // Several tasks selected: the control takes no edits.
    EXPECT_TRUE(calls->Long(M::MultipleTasks, {CComVariant(1)}));
    // Bold stands in for the editing commands here: with several tasks set, it is reported as not
    // available.
    EXPECT_FALSE(calls->Command(M::CommandEnabled, Cmd::Bold));
}

} // namespace
} // namespace rux::richedit
