// A note written in the program's own note pane, over the real rich-text
// control: committed when the selection moves on, saved as a package and
// opened again, it still holds its bold word, its numbered list, its 2 × 2
// table, its picture and its link.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/notes/RichTextNoteEditor.h"
#include "app/taskui/notes/TaskNotePaneWidget.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/richedit/rtf/RtfReader.h"
#include "platform/richedit/rtf/RtfWriter.h"

#include <QApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <array>

namespace rux::shell::testing {

namespace {

constexpr DISPID kInsertRichText = 36;
constexpr int kPackageRow = 1;

// The note as a user builds it: a bold word, a numbered list, a 2 × 2 table, a picture and a link.
std::string NoteWithEverything()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Call "));
    cursor.insertText(QStringLiteral("today"), bold);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    cursor.insertList(numbered);
    cursor.insertText(QStringLiteral("first"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second"));
    cursor.insertBlock(QTextBlockFormat()); // a plain block after the list
    if (QTextList* list = cursor.currentList())
        list->remove(cursor.block());
    QTextTable* table = cursor.insertTable(2, 2);
    for (int cell = 0; cell < 4; ++cell)
        table->cellAt(cell / 2, cell % 2).firstCursorPosition().insertText(QString("c%1").arg(cell));
    cursor.movePosition(QTextCursor::End);
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    document.addResource(QTextDocument::ImageResource, QUrl("picture"), picture);
    QTextImageFormat image;
    image.setName("picture");
    image.setWidth(6);
    image.setHeight(4);
    cursor.insertImage(image);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref("https://example.org/plan");
    cursor.insertText(QStringLiteral(" plan"), link);
    return rux::richedit::WriteRtf(document);
}

struct Found {
    bool bold = false;
    bool numbered = false;
    int tableCells = 0;
    bool picture = false;
    QString link;
};

Found Inspect(const std::wstring& note)
{
    QTextDocument document;
    std::string bytes(note.begin(), note.end());
    EXPECT_TRUE(rux::richedit::ReadRtf(bytes, document).ok);
    Found found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList() && block.textList()->format().style() == QTextListFormat::ListDecimal)
            found.numbered = true;
        if (QTextTable* table = QTextCursor(block).currentTable())
            found.tableCells = table->rows() * table->columns();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            found.bold |= it.fragment().text() == "today" && format.fontWeight() > QFont::Medium;
            found.picture |= format.isImageFormat();
            if (format.isAnchor())
                found.link = format.anchorHref();
        }
    }
    return found;
}

} // namespace

class NoteRoundTrip : public ShellTest {
protected:
    XmlAdapterRegistration xml;
};

TEST_F(NoteRoundTrip, ANoteWrittenInThePaneSurvivesSaveAndReopen)
{
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    tree->DeleteAllTasks();
    CComPtr<ITask> first, second;
    tree->AddTask(0, -1, CComBSTR(L"First"), &first);
    tree->AddTask(0, -1, CComBSTR(L"Second"), &second);
    QApplication::processEvents();

    notes::TaskNotePaneWidget* pane = Frame().NotePane();
    ASSERT_NE(pane, nullptr);
    IDispatch* control = pane->Editor().Calls().Control();
    ASSERT_NE(control, nullptr) << "the rich-text control is not registered";
    ClickTask(first);
    QApplication::processEvents();
    ASSERT_TRUE(pane->isEnabled());

    // Typed, as far as the control is concerned: the rich text goes in at the caret.
    const std::string rtf = NoteWithEverything();
    std::array<VARIANT, 5> arguments;
    for (VARIANT& argument : arguments)
        VariantInit(&argument);
    CComVariant text(std::wstring(rtf.begin(), rtf.end()).c_str());
    arguments[4] = text;
    arguments[3].vt = VT_I4;
    arguments[3].lVal = LONG(rtf.size());
    arguments[2].vt = arguments[1].vt = arguments[0].vt = VT_I4;
    arguments[2].lVal = arguments[1].lVal = -1;
    arguments[0].lVal = 1;
    ASSERT_EQ(DispatchCall(control, kInsertRichText, DISPATCH_METHOD, arguments.data(), 5, nullptr), S_OK);
    pane->Editor().OnTextChanged();

    ClickTask(second); // the note goes to the first task now
    QApplication::processEvents();
    CComBSTR written;
    first->get_Notes(&written);
    ASSERT_TRUE(written.m_str);
    const Found before = Inspect(std::wstring(written.m_str));
    EXPECT_TRUE(before.bold);
    EXPECT_TRUE(before.numbered);
    EXPECT_EQ(before.tableCells, 4);
    EXPECT_TRUE(before.picture);
    EXPECT_EQ(before.link, "https://example.org/plan");

    const std::filesystem::path saved = TempFile("noted.rux3");
    dialogs.files = {saved.wstring()};
    dialogs.fileTypes = {kPackageRow};
    ASSERT_EQ(Central().OnFileSaveAs(), S_OK);
    ASSERT_EQ(Central().OpenFile(saved.wstring()), S_OK);
    QApplication::processEvents();
    CComPtr<ITask> reopened = TaskNamed(L"First");
    ASSERT_TRUE(reopened);
    CComBSTR note;
    reopened->get_Notes(&note);
    ASSERT_TRUE(note.m_str);
    // The document reader gives notes CR LF line ends, which RTF ignores; otherwise the note is as written.
    std::wstring reread(note.m_str);
    std::erase(reread, L'\r');
    EXPECT_EQ(reread, std::wstring(written.m_str));
    const Found after = Inspect(std::wstring(note.m_str));
    EXPECT_TRUE(after.bold && after.numbered && after.picture);
    EXPECT_EQ(after.tableCells, 4);
    EXPECT_EQ(after.link, "https://example.org/plan");

    // Shown again in the pane, the note reads back unchanged.
    ClickTask(reopened);
    QApplication::processEvents();
    std::wstring shown;
    ASSERT_TRUE(pane->ReadNote(shown));
    EXPECT_EQ(shown, std::wstring(note.m_str));
}

} // namespace rux::shell::testing
