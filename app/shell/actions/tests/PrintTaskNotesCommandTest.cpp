// File > Print Task Notes over a real document: the preview reads rich notes
// and stored ink with the program's own readers.

#include "app/shell/tests/ShellFixture.h"

#include "app/taskui/printnotes/RuxPrintTaskNotesDlg.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::shell::testing {

namespace {

using printnotes::RuxPrintTaskNotesDlg;

// Builds a one-task document with a formatted note and stored ink, runs the print command on it
// and checks what the preview holds. The dialog is modal, so a callback set up before the command
// copies out its text and picture count, which are compared afterwards.
class PrintTaskNotesCommandTest : public ShellTest {};

TEST_F(PrintTaskNotesCommandTest, PreviewShowsRichNotesAsTextAndInkAsPictures)
{
    ASSERT_TRUE(Start());
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    // Leaves the added task as the only one, so it is numbered 1 in the expected text.
    tree->DeleteAllTasks();
    CComPtr<IDocumentProperties> properties;
    Central().get_Properties(&properties);
    properties->put_Name(CComBSTR(L"Move"));
    CComPtr<ITask> task;
    ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Pack"), &task), S_OK);
    task->put_Notes(CComBSTR(L"{\\rtf1\\ansi Boxes {\\b from} the shop\\par}"));
    task->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(L"AAUcA4CABA=="));

    QString text;
    // Stays -1 if the callback never gets the dialog, so the count check fails then too.
    int pictures = -1;
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        auto* dialog = dynamic_cast<RuxPrintTaskNotesDlg*>(dialogs::DialogOf(&window));
        ASSERT_NE(dialog, nullptr);
        text = dialog->Document()->Text().toPlainText();
        pictures = dialog->Document()->PictureCount();
        dialog->RunCommand(IDOK);
    });
    EXPECT_EQ(static_cast<IActionHandler&>(Central()).OnFilePrintTaskNotes(), S_OK);

    // The bold group in the note must come out as plain words, without its RTF codes.
    EXPECT_TRUE(text.startsWith("Move\n1. Pack\nBoxes from the shop")) << text.toStdString();
    EXPECT_EQ(pictures, 1);
    Central().put_IsModified(VARIANT_FALSE);
}

} // namespace

} // namespace rux::shell::testing
