// The header and footer, document properties and file name dialogs: what OK
// and Cancel give back, and File > Properties writing only what changed.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/dialogs/DocTypeChooser.h"
#include "app/shell/dialogs/DocumentPropertiesDialog.h"
#include "app/shell/dialogs/FooterHeaderDialog.h"
#include "app/shell/dialogs/RuxFileNameDialog.h"
#include "app/shell/dialogs/SplashWindow.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/ListControls.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include <functional>

namespace rux::shell::testing {

namespace {

using dialogs::Dialog;
using dialogs::DialogOf;
using dialogs::ScopedModalRunner;

// Every key shows as "<key>", so a test sees that a text was translated.
dialogs::TextTranslator MarkingTranslator()
{
    return [](std::wstring_view key) { return L"<" + std::wstring(key) + L">"; };
}

// Only the press is sent, without a release and without text, and sendEvent delivers it before
// returning. It does not take ownership either, so the event can live on the stack.
void SendKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Each character goes out as its own key press with key code 0; the text carried by the event is
// what an edit inserts.
void TypeText(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

std::vector<std::wstring> Texts(const Dialog& dialog, std::initializer_list<int> ids)
{
    std::vector<std::wstring> texts;
    for (int id : ids)
        texts.push_back(dialog.ItemText(id));
    return texts;
}

// 40,001 characters, more than the 32,767 a QLineEdit takes by default. The closing z differs from
// the rest, so a text cut at its end cannot be mistaken for the whole one.
const std::wstring kLongText = std::wstring(40000, L'a') + L"z";

} // namespace

// The caller's list is Zeta (0), Alpha (1), but the dialog shows Alpha in row 0 and Zeta in row 1.
// Choosing row 0 must therefore answer 1, and choosing row 1 must answer 0; an answer that gave
// the row itself would fail in every case.
TEST(DocTypeChooserTest, NamesAreSortedWithTheCallersFirstChosenAndTheAnswerIsThePositionInTheCallersList)
{
    dialogs::ScopedTranslator translator(MarkingTranslator());
    struct Case {
        const char* name;
        std::wstring_view captionKey;
        int row;          // the row chosen, -1 to leave the selection as opened
        bool doubleClick; // else OK
        int chosen;
    };
    const Case cases[] = {
        {"the caller's first as opened", L"diCreateNewDocument", -1, false, 0},
        {"Zeta by OK", L"diCreateNewDocument", 1, false, 0},
        {"Alpha by double click", L"diExportDocument", 0, true, 1},
        {"Zeta by double click", L"diExportDocument", 1, true, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> rows;
        std::wstring caption;
        // Neither a row nor the -1 of an empty selection, so the check below also fails if the
        // runner's function was never called.
        int selected = -2;
        // The runner has to be in place before Choose, which does not return until the dialog has
        // ended. The lambda fills the locals by reference, and they are declared first so that
        // they outlive it.
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog& dialog = *DialogOf(&window);
            caption = window.windowTitle().toStdWString();
            QWidget* list = dialog.Item(DocTypeChooser::kListId);
            for (int row = 0; row < dialogs::ItemCount(list); ++row)
                rows.push_back(dialogs::ItemText(list, row));
            // Read before the case chooses its own row, so this is the selection the dialog opened
            // with.
            selected = dialogs::CurrentIndex(list);
            if (c.row >= 0)
                dialogs::SetCurrentIndex(list, c.row);
            // The double click is sent as the list's notification, not as mouse events, so it acts
            // on the row selected just before.
            if (c.doubleClick)
                dialog.SendCommand(DocTypeChooser::kListId, LBN_DBLCLK);
            else
                dialog.ClickItem(IDOK);
        });
        EXPECT_EQ(DocTypeChooser::Choose(nullptr, c.captionKey, {L"Zeta", L"Alpha"}), c.chosen) << c.name;
        EXPECT_EQ(caption, L"<" + std::wstring(c.captionKey) + L">") << c.name;
        EXPECT_EQ(rows, (std::vector<std::wstring>{L"Alpha", L"Zeta"})) << c.name;
        EXPECT_EQ(selected, 1) << "Zeta, first in the caller's list, sorted below Alpha: " << c.name;
    }
    // Escape must give -1, which cannot be confused with a position in the caller's list.
    ScopedModalRunner cancel([](QWidget& window) { DialogOf(&window)->PressEscape(); });
    EXPECT_EQ(DocTypeChooser::Choose(nullptr, L"diCreateNewDocument", {L"Zeta", L"Alpha"}), -1);
}

// No event loop is run between Show and the checks: the window has to be visible as soon as Show
// returns.
TEST(SplashWindowTest, ShowsItsPictureAtOnceWithoutAFrameUntilDestroyed)
{
    SplashWindow splash;
    ASSERT_TRUE(splash.Show());
    QDialog* window = splash.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    auto* picture = splash.ItemAs<QLabel>(SplashWindow::kPictureId);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    // Equal sizes mean that the picture fills its control exactly, with no border left and nothing
    // cut off.
    EXPECT_EQ(picture->pixmap().size(), splash.ItemRect(SplashWindow::kPictureId).size());
    splash.DestroyWindow();
    EXPECT_FALSE(splash.HasWindow());
}

// The same two texts are typed in every case and only the way of ending differs, so a difference
// in the results can come only from that ending. The header typed contains an ampersand, which has
// to come back as an ordinary character.
TEST(FooterHeaderDialogTest, OkTakesBothEditsAndCancelOrEscapeGiveBackWhatTheCallerGave)
{
    dialogs::ScopedTranslator translator(MarkingTranslator());
    struct Case {
        const char* name;
        std::function<void(Dialog&)> finish;
        int result;
        std::wstring header, footer;
    };
    const Case cases[] = {
        {"OK", [](Dialog& d) { d.ClickItem(IDOK); }, IDOK, L"Office move &D", L"Page /p of /pc"},
        {"Enter", [](Dialog& d) { SendKey(d.Item(FooterHeaderDialog::kFooterId), Qt::Key_Return); }, IDOK,
         L"Office move &D", L"Page /p of /pc"},
        {"Cancel", [](Dialog& d) { d.ClickItem(IDCANCEL); }, IDCANCEL, L"Plan", L"/p///pc"},
        {"Escape", [](Dialog& d) { d.PressEscape(); }, IDCANCEL, L"Plan", L"/p///pc"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, because OK overwrites header and footer and the next case
        // must start from the caller's texts again.
        FooterHeaderDialog dialog;
        dialog.header = L"Plan";
        dialog.footer = L"/p///pc";
        std::vector<std::wstring> shown;
        std::wstring caption;
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog& running = *DialogOf(&window);
            caption = window.windowTitle().toStdWString();
            // Taken before the edits are changed. The buttons come back in angle brackets and the
            // edits do not: captions go through the translator, the caller's texts must not.
            shown = Texts(running, {FooterHeaderDialog::kHeaderId, FooterHeaderDialog::kFooterId, IDOK, IDCANCEL});
            running.SetItemText(FooterHeaderDialog::kHeaderId, L"Office move &D");
            running.SetItemText(FooterHeaderDialog::kFooterId, L"Page /p of /pc");
            c.finish(running);
        });
        // DoModal runs the function above while the dialog is up, so caption and shown are filled
        // only once it has returned.
        EXPECT_EQ(dialog.DoModal(), c.result) << c.name;
        EXPECT_EQ(caption, L"<diFooterHeaderDialog>") << c.name;
        EXPECT_EQ(shown, (std::vector<std::wstring>{L"Plan", L"/p///pc", L"<diOK>", L"<diCancel>"})) << c.name;
        EXPECT_EQ(dialog.header, c.header) << c.name;
        EXPECT_EQ(dialog.footer, c.footer) << c.name;
    }
}

// Nothing is typed here. The long header only travels into the edit and back on OK, so a limit
// applied on either way would show as a shorter text. The footer covers the empty text in the same
// run.
TEST(FooterHeaderDialogTest, TextsLongerThanAnEditsTypingLimitComeBackWhole)
{
    FooterHeaderDialog dialog;
    dialog.header = kLongText;
    dialog.footer = L"";
    ScopedModalRunner runner([](QWidget& window) { DialogOf(&window)->ClickItem(IDOK); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.header, kLongText);
    EXPECT_EQ(dialog.footer, L"");
}

// Enter means two things in this dialog: in the description it starts a new line, in the name it
// presses OK. The test sends it to both edits in that order, and the second press is what ends the
// dialog.
TEST(DocumentPropertiesDialogTest, EnterBreaksTheDescriptionsLineAndOkStoresBothTexts)
{
    dialogs::ScopedTranslator translator(MarkingTranslator());
    DocumentPropertiesDialog dialog;
    dialog.name = L"Office move";
    dialog.description = L"First line";
    std::vector<std::wstring> labels;
    ScopedModalRunner runner([&](QWidget& window) {
        Dialog& running = *DialogOf(&window);
        for (QLabel* label : window.findChildren<QLabel*>())
            labels.push_back(label->text().toStdWString());
        auto* description = running.ItemAs<QPlainTextEdit>(DocumentPropertiesDialog::kDescriptionId);
        ASSERT_NE(description, nullptr);
        // The text must be added after "First line"; with the cursor at the start, Enter would put
        // the break in front of it.
        description->moveCursor(QTextCursor::End);
        SendKey(description, Qt::Key_Return);
        TypeText(description, QStringLiteral("Second line"));
        EXPECT_TRUE(running.HasWindow()); // Enter stayed in the description
        running.SetItemText(DocumentPropertiesDialog::kNameId, L"Office move 2027");
        SendKey(running.Item(DocumentPropertiesDialog::kNameId), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, L"Office move 2027");
    // The editor holds the typed break as a single character, while the stored description has CR
    // LF.
    EXPECT_EQ(dialog.description, L"First line\r\nSecond line");
    // Sorted so that the comparison does not depend on the order in which the dialog creates its
    // labels.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"<didpDescription>", L"<didpName>"}));
}

// Reading a text back from an edit can change its line breaks, so OK may store an edit's text only
// if the user changed it. The third case shows that this is judged for each edit on its own: a new
// name must not cause the description's bare line feed to be rewritten.
TEST(DocumentPropertiesDialogTest, UntouchedEditsGiveBackTheTextsExactlyAndCancelStoresNothing)
{
    struct Case {
        const char* name;
        std::wstring documentName, description;
        bool cancel;
        std::wstring typedName; // empty: the name is left alone
        std::wstring expectedName, expectedDescription;
    };
    const Case cases[] = {
        // The edit shows bare line feeds as line breaks; OK alone must not turn them into CR LF.
        {"bare line feeds", L"Plan", L"one\ntwo\rthree", false, L"", L"Plan", L"one\ntwo\rthree"},
        {"long name", kLongText, L"", false, L"", kLongText, L""},
        {"edited name, untouched description", L"Plan", L"one\ntwo", false, L"Renamed", L"Renamed", L"one\ntwo"},
        {"cancel after typing", L"Plan", L"one\ntwo", true, L"Renamed", L"Plan", L"one\ntwo"},
    };
    for (const Case& c : cases) {
        DocumentPropertiesDialog dialog;
        dialog.name = c.documentName;
        dialog.description = c.description;
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog& running = *DialogOf(&window);
            // An empty typedName stands for no typing, so this table cannot express a name that
            // was cleared.
            if (!c.typedName.empty())
                running.SetItemText(DocumentPropertiesDialog::kNameId, c.typedName);
            running.ClickItem(c.cancel ? IDCANCEL : IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), c.cancel ? IDCANCEL : IDOK) << c.name;
        EXPECT_EQ(dialog.name, c.expectedName) << c.name;
        EXPECT_EQ(dialog.description, c.expectedDescription) << c.name;
    }
}

// A refused name must have three effects together: one message, a dialog still open and the
// caller's fileName unchanged. The blanks case includes a tab, so testing for spaces alone would
// not be enough.
TEST(FileNameDialogTest, AnEmptyNameIsRefusedAndTheDialogStaysOpen)
{
    ScriptedDialogs boxes;
    win::ScopedDialogProvider provider(boxes);
    dialogs::ScopedTranslator translator(MarkingTranslator());
    struct Case {
        const char* name;
        std::wstring typed;
        bool accepted;
    };
    const Case cases[] = {
        {"a name", L"plan.rux3", true},
        {"empty", L"", false},
        {"blanks only", L"  \t", false},
    };
    for (const Case& c : cases) {
        // The message list is shared by all cases; without clearing it, a refusal would also be
        // counted in the case after it.
        boxes.messages.clear();
        RuxFileNameDialog dialog;
        dialog.fileName = L"old.rux3";
        bool stayedOpen = false;
        bool focused = false;
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog& running = *DialogOf(&window);
            window.show();
            focused = window.focusWidget() == running.Item(RuxFileNameDialog::kFileNameId);
            running.SetItemText(RuxFileNameDialog::kFileNameId, c.typed);
            running.PressEnter();
            // Looked at right after Enter, while the function still runs. Both conditions are
            // needed, since a dialog that accepted the name may still have its window at this
            // moment.
            stayedOpen = running.HasWindow() && running.Result() != IDOK;
        });
        // The function never cancels a refused dialog itself; once it returns with the dialog
        // still open, DoModal is expected to give IDCANCEL.
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.name;
        EXPECT_TRUE(focused) << c.name;
        EXPECT_EQ(dialog.fileName, c.accepted ? c.typed : L"old.rux3") << c.name;
        EXPECT_EQ(stayedOpen, !c.accepted) << c.name;
        EXPECT_EQ(boxes.messages,
                  c.accepted ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"<sFileNameEmpty>"})
            << c.name;
    }
}

// The adapter may be told only when a stored text really changed, so the table has both ways of
// changing nothing, Cancel after typing and OK without typing, and then one case for each field.
// In those last two the other field must keep its value.
TEST_F(ShellTest, FilePropertiesWritesBackOnlyWhatChangedAndTellsTheAdapter)
{
    ASSERT_TRUE(Start());
    CComPtr<IDocumentProperties> properties;
    ASSERT_EQ(Central().get_Properties(&properties), S_OK);
    struct Case {
        const char* name;
        std::wstring typedName, typedDescription; // empty: left alone
        bool cancel;
        HRESULT result;
        std::wstring expectedName, expectedDescription;
        bool adapterTold;
    };
    const Case cases[] = {
        {"cancel", L"Other", L"Other text", true, kCancelled, L"Office move", L"Floor 3\r\nRoom 12", false},
        {"OK unchanged", L"", L"", false, S_OK, L"Office move", L"Floor 3\r\nRoom 12", false},
        {"name", L"Office move 2027", L"", false, S_OK, L"Office move 2027", L"Floor 3\r\nRoom 12", true},
        {"description", L"", L"Floor 4", false, S_OK, L"Office move", L"Floor 4", true},
    };
    for (const Case& c : cases) {
        // Every case starts from the same two texts, because the properties object outlives the
        // loop and keeps what the case before it stored.
        properties->put_Name(CComBSTR(L"Office move"));
        properties->put_Description(CComBSTR(L"Floor 3\r\nRoom 12"));
        // Noted after the texts are reset, so calls caused by the reset itself are not counted as
        // the dialog's.
        const std::wstring callsBefore = AdapterCalls();
        std::vector<std::wstring> shown;
        ScopedModalRunner runner([&](QWidget& window) {
            Dialog& running = *DialogOf(&window);
            shown = Texts(running, {DocumentPropertiesDialog::kNameId, DocumentPropertiesDialog::kDescriptionId});
            if (!c.typedName.empty())
                running.SetItemText(DocumentPropertiesDialog::kNameId, c.typedName);
            if (!c.typedDescription.empty())
                running.SetItemText(DocumentPropertiesDialog::kDescriptionId, c.typedDescription);
            running.ClickItem(c.cancel ? IDCANCEL : IDOK);
        });
        // Called directly because its HRESULT tells Cancel from OK; the menu command at the end of
        // the test only gives a bool.
        EXPECT_EQ(Central().OnFileProperties(), c.result) << c.name;
        EXPECT_EQ(shown, (std::vector<std::wstring>{L"Office move", L"Floor 3\r\nRoom 12"})) << c.name;
        CComBSTR name, description;
        properties->get_Name(&name);
        properties->get_Description(&description);
        EXPECT_EQ(std::wstring(name), c.expectedName) << c.name;
        EXPECT_EQ(std::wstring(description), c.expectedDescription) << c.name;
        // The log is one growing text with a line for each call, so cutting off its earlier length
        // leaves just the calls made during this case.
        const std::wstring newCalls = AdapterCalls().substr(callsBefore.size());
        EXPECT_EQ(newCalls, c.adapterTold ? L"FilePropertiesUpdate\n" : L"") << c.name;
    }
    // The menu command reaches the same dialog.
    bool opened = false;
    ScopedModalRunner runner([&](QWidget& window) {
        opened = true;
        DialogOf(&window)->ClickItem(IDCANCEL);
    });
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kFileProperties));
    EXPECT_TRUE(opened);
}

TEST_F(ShellTest, FilePropertiesWithoutADocumentFailsWithoutADialog)
{
    ASSERT_TRUE(Start());
    Central().SetCurrentAdapter(nullptr);
    bool opened = false;
    // No dialog is expected, but the runner is installed all the same: one that did open would be
    // recorded and closed instead of waiting for a user.
    ScopedModalRunner runner([&](QWidget& window) {
        opened = true;
        DialogOf(&window)->ClickItem(IDOK);
    });
    // E_FAIL, not kCancelled, so a caller can tell a missing document from a user who backed out.
    EXPECT_EQ(Central().OnFileProperties(), E_FAIL);
    EXPECT_FALSE(opened);
}

} // namespace rux::shell::testing
