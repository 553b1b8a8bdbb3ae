// The printed notes of a real document, read back as text and pictures.

#include "app/taskui/printnotes/tests/NotesFixture.h"

#include "app/taskui/printnotes/RuxPrintTaskNotesDlg.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/printdialogs/PrintDialogServices.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>

#include <filesystem>

namespace rux::printnotes {
namespace {

using testing::NotesTest;

// The pictures of the document, in order, by their size.
std::vector<QSize> PictureSizes(QTextDocument& document)
{
    // An inserted picture is one character whose format carries the width and height, so the sizes
    // read here are those the document lays out, not those of the image data.
    std::vector<QSize> sizes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                sizes.emplace_back(int(image.width()), int(image.height()));
            }
        }
    return sizes;
}

class PrintNotesDocumentTest : public NotesTest {
protected:
    QString Built(PrintNotesDocument& document)
    {
        // A failed Build is reported but does not stop the test; the text comparison in the caller
        // then runs on whatever the document holds.
        EXPECT_EQ(document.Build(Data()), S_OK);
        return document.Text().toPlainText();
    }
};

TEST_F(PrintNotesDocumentTest, TasksAreNumberedInTreeOrderAndShortNotesLeftOut)
{
    SetName(L"Move house");
    CComPtr<ITask> parent = Add(L"Pack", nullptr, L"Boxes from the shop");
    // This note has 11 characters and the next one 15, and both are left out, while the one with
    // 16 is printed. A task whose note is left out still gets an empty line after its name. The
    // child task Label takes the next number, 2, because the numbering runs through the whole tree
    // without levels.
    Add(L"Label", parent, L"{\\rtf\\ansi}");
    Add(L"Load", nullptr, L"fifteen letters");
    Add(L"Drive", nullptr, L"sixteen letters!");
    PrintNotesDocument document(Readers(), {});

    EXPECT_EQ(Built(document), QStringLiteral("Move house\n"
                                              "1. Pack\nnote:Boxes from the shop\n"
                                              "2. Label\n\n"
                                              "3. Load\n\n"
                                              "4. Drive\nnote:sixteen letters!\n"));
}

TEST_F(PrintNotesDocumentTest, InkPrintsAsPicturesAtHalfSizeAndUnreadableInkIsLeftOut)
{
    // A stroke 100 by 50 pixels on screen: with 4 pixels around, half of 108 by 58.
    inks[L"name"] = {ink::InkStroke{{{0, 0}, {2650, 1325}}, 0, ink::kDefaultStrokeWidth, {}}};
    // The plain name must not show up in the expected text: once the task is marked as bitmapped,
    // the picture of its ink takes the place of the name after "1. ".
    CComPtr<ITask> signed_ = Add(L"ignored");
    signed_->put_BitmappedTask(VARIANT_TRUE);
    signed_->put_TabletData(CComBSTR(L"name"));
    // The fixture decodes this ink to no strokes, which still prints as a picture: an empty box
    // grown by 4 pixels on each side is 8 by 8, and half of that is 4 by 4.
    Add(L"Blank ink")->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(L"AAUcA4CABA=="));
    // The fixture's ink table has no such text, so decoding fails and only the task's name is
    // printed, followed by an empty line.
    Add(L"Broken ink")->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(L"not ink"));
    PrintNotesDocument document(Readers(), {});

    // A picture appears in the plain text as the object replacement character, so the expected
    // string also fixes where each picture stands.
    const QString picture(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(Built(document), "1. " + picture + "\n\n2. Blank ink\n\n" + picture + "\n3. Broken ink\n\n");
    EXPECT_EQ(PictureSizes(document.Text()), (std::vector<QSize>{QSize(54, 29), QSize(4, 4)}));
}

TEST_F(PrintNotesDocumentTest, WithoutTasksOnlyTheTitleAndWithoutANameNothing)
{
    // An empty name must add no title line at all, not an empty one.
    const struct {
        const wchar_t* name;
        QString text;
    } cases[] = {{L"Plan", QStringLiteral("Plan\n")}, {L"", QString()}};
    for (const auto& test : cases) {
        SetName(test.name);
        PrintNotesDocument document(Readers(), {});
        EXPECT_EQ(Built(document), test.text);
    }
}

TEST_F(PrintNotesDocumentTest, PreviewPagesThroughTheNotesAndPreviousStaysOnTheFirstPage)
{
    SetName(L"Long");
    for (int index = 0; index < 150; ++index)
        Add(L"Task " + std::to_wstring(index), nullptr, L"A note long enough to print");
    RuxPrintTaskNotesDlg dialog(Readers());
    dialog.SetApplication(&Central());
    std::vector<int> shown;
    // The callback runs while the dialog is open, the only time its pages exist. A failed
    // assertion leaves just the callback, so the size check after DoModal is what stops the test
    // from reading missing values.
    dialogs::ScopedModalRunner runner([&](QWidget&) {
        NotesPages* pages = dialog.Pages();
        ASSERT_NE(pages, nullptr);
        ASSERT_GE(pages->Count(), 3);
        const auto step = [&](int command) {
            dialog.RunCommand(command);
            shown.push_back(pages->Current());
        };
        step(RuxPrintTaskNotesDlg::kPrevPage);
        step(RuxPrintTaskNotesDlg::kNextPage);
        step(RuxPrintTaskNotesDlg::kLastPage);
        step(RuxPrintTaskNotesDlg::kNextPage);
        step(RuxPrintTaskNotesDlg::kFirstPage);
        // The page count is recorded as the sixth value because the pages cannot be asked for it
        // once the dialog has closed.
        shown.push_back(pages->Count());
        dialog.RunCommand(IDOK);
    });
    dialog.DoModal();
    ASSERT_EQ(shown.size(), 6u);
    const int last = shown[5] - 1;
    // Previous on the first page stays at 0, Next goes to 1, Last goes to the last page, Next
    // stays there, and First returns to 0; the final value is the page count.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, last, last, 0, last + 1}));
}

// The print dialog's answer, as the user gives it.
class AnsweringPrintDialog : public printing::IPrintDialogProvider {
public:
    // Keeps the request so that the test can check what was offered after the dialog has closed.
    printing::PrintDialogRequest asked;
    printing::PrintDialogAnswer answer;
    printing::PrintDialogAnswer ShowPrintDialog(const printing::PrintDialogRequest& request) override
    {
        asked = request;
        return answer;
    }
};

// Print offers a PDF file as the chart's print does, and the PDF holds the
// pages chosen; a file that cannot be made is told to the user with its name.
TEST_F(PrintNotesDocumentTest, PrintWritesThePdfOrSaysWhyItCannot)
{
    SetName(L"Plan");
    for (int index = 0; index < 150; ++index)
        Add(L"Task " + std::to_wstring(index), nullptr, L"A note long enough to print");
    const std::filesystem::path pdf = TempFile("notes.pdf");
    // The folder is never created, so the file cannot be made and the print has to fail.
    const std::filesystem::path nowhere = TempFile("no such folder") / "notes.pdf";
    const struct {
        std::filesystem::path file;
        printing::PageRange range;
        bool written;
    } cases[] = {
        {pdf, printing::PageRange::Pages, true},
        {nowhere, printing::PageRange::All, false},
    };
    for (const auto& test : cases) {
        AnsweringPrintDialog printDialog;
        printDialog.answer.accepted = true;
        printDialog.answer.settings.printToFile = true;
        printDialog.answer.settings.fileName = test.file.wstring();
        printDialog.answer.settings.range = test.range;
        // Together with the range Pages this chooses pages 2 and 3, the two pages that pdfinfo
        // must count below.
        printDialog.answer.settings.fromPage = 2;
        printDialog.answer.settings.toPage = 3;
        // Declared after the provider it is given, so it is destroyed first and the provider
        // outlives its installation.
        printing::ScopedPrintDialogProvider scope(printDialog);
        // The message list belongs to the fixture and outlasts one case; without clearing it, the
        // count of one message below could include an earlier case's.
        dialogs.messages.clear();
        RuxPrintTaskNotesDlg dialog(Readers());
        dialog.SetApplication(&Central());
        // No other command is sent, so the print command alone has to end the dialog, and DoModal
        // returns 0 whether or not the file could be written.
        dialogs::ScopedModalRunner runner([&](QWidget&) { dialog.RunCommand(RuxPrintTaskNotesDlg::kPrint); });
        EXPECT_EQ(dialog.DoModal(), 0);
        EXPECT_TRUE(printDialog.asked.allowPrintToFile);
        EXPECT_TRUE(printDialog.asked.allowSelection);
        EXPECT_GE(printDialog.asked.maxPage, 3);
        EXPECT_EQ(std::filesystem::exists(test.file), test.written);
        if (test.written) {
            EXPECT_TRUE(dialogs.messages.empty());
            QProcess info;
            info.start("pdfinfo", {QString::fromStdWString(test.file.wstring())});
            ASSERT_TRUE(info.waitForFinished());
            // The line break in the pattern keeps a count such as 20 from matching.
            EXPECT_NE(QString::fromUtf8(info.readAllStandardOutput()).indexOf(QRegularExpression("Pages:\\s+2\\n")),
                      -1);
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_NE(dialogs.messages[0].find(test.file.wstring()), std::wstring::npos)
                << std::string(dialogs.messages[0].begin(), dialogs.messages[0].end());
        }
    }
}

} // namespace
} // namespace rux::printnotes
