// The note editor over a stand-in control: loading and reading notes (the
// empty note, the formatting-only note), inserting a link through the
// hyperlink dialog, and opening a note's links through the desktop.

#include "app/taskui/notes/HyperlinkDialog.h"
#include "app/taskui/notes/RichTextNoteEditor.h"
#include "app/taskui/notes/tests/FakeNoteControls.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/shell/ShellLauncher.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/services/DialogServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace rux::notes;
using rux::notes::testing::FakeRichText;

// Records what reaches the desktop. opens decides whether a target finds an opener, and the
// question whether to run a program is answered with no.
class RecordingLauncher : public rux::shell::IShellLauncher {
public:
    bool OpenWithDesktop(const QUrl& target) override
    {
        opened << target.toString();
        return opens;
    }
    void ReportNoOpener(QWidget*, const QString&) override {}
    bool ConfirmRun(QWidget*, const QString& program, const QStringList&) override
    {
        asked << program;
        return false;
    }
    bool StartProgram(const QString& program, const QStringList&, const QString&) override
    {
        started << program;
        return true;
    }
    bool opens = true;
    QStringList opened, asked, started;
};

class Messages : public rux::win::IDialogProvider {
public:
    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        shown.push_back(request.text);
        return IDOK;
    }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }
    std::vector<std::wstring> shown;
};

class NoteEditor : public ::testing::Test {
protected:
    void SetUp() override { editor.AttachControl(new QWidget, &control); }

    // Declared before the editor and so destroyed after it: the control outlives the editor it is
    // attached to.
    FakeRichText control;
    RichTextNoteEditor editor;
};

TEST_F(NoteEditor, LoadingPutsTheNoteOrTheEmptyRichTextAndRefreshes)
{
    editor.SetNoteText(L"");
    // An empty note is not passed on as an empty string; the control is given a valid rich text
    // without content.
    EXPECT_EQ(control.text, L"{\\rtf\\ansi}");
    editor.SetNoteText(L"{\\rtf1 x}");
    EXPECT_EQ(control.text, L"{\\rtf1 x}");
    // Two loads, two runs of code 710: the control is refreshed after the empty note as well.
    EXPECT_EQ(std::count(control.runs.begin(), control.runs.end(), 710), 2);
}

// Pins the limit at which a note without characters still counts. The control's answer decides
// first: with text the note is returned at any length tried here. Without text it reads as empty
// at 1999 characters and is kept at 2000, so that a picture with no words is not lost.
TEST_F(NoteEditor, ANoteWithoutCharactersReadsEmptyUnlessItsRichTextIsLarge)
{
    struct Case {
        const char* what;
        bool holdsText;
        std::size_t length;
        bool empty;
    };
    const Case cases[] = {
        {"text", true, 40, false},
        {"formatting only", false, 40, true},
        {"formatting only, just under the limit", false, 1999, true},
        {"a picture alone", false, 2000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control.holdsText = c.holdsText;
        // The opening takes 6 characters and the closing brace 1, so length 40 needs 33 spaces. A
        // length under 7 would wrap round, as the type is unsigned.
        control.text = L"{\\rtf1" + std::wstring(c.length - 7, L' ') + L"}";
        const std::wstring note = editor.GetNoteText();
        // The format must be set on each read; the notes are read as rich text, which is what the
        // comparison below expects.
        EXPECT_EQ(control.format, 3);
        EXPECT_EQ(note.empty(), c.empty);
        EXPECT_EQ(note, c.empty ? std::wstring() : control.text);
    }
}

TEST_F(NoteEditor, TheHyperlinkCommandEditsTheLinkAtTheCaretAndInsertsIt)
{
    // The selected words become the name offered in the dialog and linkTarget the link offered.
    // linkText stays empty, so the name can come from the selection alone.
    control.selected = L"our site";
    control.linkTarget = L"ftp://old";
    std::wstring shownName, shownLink;
    rux::dialogs::ScopedModalRunner runner([&](QWidget& window) {
        auto* dialog = dynamic_cast<HyperlinkDialog*>(rux::dialogs::DialogOf(&window));
        ASSERT_NE(dialog, nullptr);
        // Both boxes are read before the scheme command changes the link.
        shownName = dialog->ItemText(HyperlinkDialog::kNameId);
        shownLink = dialog->ItemText(HyperlinkDialog::kLinkId);
        dialog->SendCommand(int(HyperlinkDialog::kFirstSchemeCommand), 0); // http://
        dialog->ClickItem(IDOK);
    });
    editor.RunCommand(401);
    EXPECT_EQ(shownName, L"our site");
    EXPECT_EQ(shownLink, L"ftp://old");
    ASSERT_EQ(control.insertedLinks.size(), 1u);
    EXPECT_EQ(control.insertedLinks[0], std::make_pair(std::wstring(L"our site"), std::wstring(L"http://old")));
}

TEST_F(NoteEditor, LinksOpenThroughTheDesktopAndAProgramOnlyWithConsent)
{
    QTemporaryDir folder;
    const QString script = folder.filePath("run.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho hi\n");
    file.close();
    // Added after writing: the execute permission makes the file a program that the editor has to
    // ask about.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);

    RecordingLauncher launcher;
    rux::shell::ScopedShellLauncher scopedLauncher(launcher);
    Messages messages;
    rux::win::ScopedDialogProvider scopedMessages(messages);

    // A double click on a link: the caret is put inside it first.
    control.linkTarget = L"https://example.org/plan";
    editor.OnTextDblClick();
    // The control reports the caret at 5 and the editor moves it one back, to 4. This is checked
    // after the first double click because later ones may add moves.
    EXPECT_EQ(control.caretMoves, std::vector<long>{4});
    EXPECT_EQ(launcher.opened, QStringList{"https://example.org/plan"});
    EXPECT_TRUE(messages.shown.empty());

    // A program is asked about and, declined, neither runs nor gets a failure message.
    control.linkTarget = script.toStdWString();
    editor.OnTextDblClick();
    // The link went to the question and not to the desktop, so opened still holds one target here.
    EXPECT_EQ(launcher.asked.size(), 1);
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_TRUE(messages.shown.empty());

    // Nothing on the desktop opens it: the double click says so, the link event says nothing.
    launcher.opens = false;
    control.linkTarget = L"https://example.org/none";
    editor.OnTextDblClick();
    EXPECT_EQ(messages.shown.size(), 1u);
    // Same failure through the control's link event: the target is tried, but the message count
    // stays at one.
    editor.OnHyperlinkClick(L"https://example.org/other", L"");
    // The three are plan, none and other; the program is not among them.
    EXPECT_EQ(launcher.opened.size(), 3);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(launcher.started.size(), 0);
}

TEST_F(NoteEditor, EditsMarkTheNoteModifiedAndClicksAndKeysAlone)
{
    int marked = 0;
    editor.SetModifiedCallback([&] { ++marked; });
    // A click or a key that only moves the caret changes nothing: the control's change event tells of edits.
    editor.OnTextClick();
    editor.OnTextKeyUp(VK_END, 2);
    EXPECT_EQ(marked, 0);
    // Counts one mark for the change event; the picture command below adds the second by itself.
    editor.OnTextChanged();
    editor.RunCommand(400); // insert picture
    EXPECT_EQ(marked, 2);
    // The fake control sends no change event, so the count stays at 2. If the command marked the
    // note too, a real edit would be reported twice.
    editor.RunCommand(406); // bold: marked by the change event the control sends
    EXPECT_EQ(marked, 2);
    // Shows that the bold command did reach the control, so the unchanged count is not due to a
    // command that was ignored.
    EXPECT_EQ(control.runs.back(), 648);
}

} // namespace
