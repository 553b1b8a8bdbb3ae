// The hyperlink dialog: the scheme rule over the target's text, the scheme
// menu's commands, browsing, and the three texts in and out.

#include "app/taskui/notes/HyperlinkDialog.h"
#include "app/taskui/notes/LinkSchemes.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/menus/PopupMenu.h"
#include "platform/win/services/DialogServices.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>

namespace {

using rux::dialogs::DialogOf;
using rux::dialogs::ScopedModalRunner;
using rux::notes::ApplyScheme;
using rux::notes::HyperlinkDialog;

TEST(LinkScheme, ChosenSchemeReplacesKnownOnesAtTheStart)
{
    struct Case {
        const wchar_t* link;
        const wchar_t* scheme;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"ftp://host/file", L"http://", L"http://host/file"},
        {L"example.org", L"https://", L"https://example.org"},
        {L"", L"mailto://", L"mailto://"},
        // "file://" is offered but is not a known scheme: it stays.
        {L"file:///tmp/a", L"http://", L"http://file:///tmp/a"},
        // Case-sensitive.
        {L"HTTP://example.org", L"ftp://", L"ftp://HTTP://example.org"},
        // A run in list order goes entirely; against it, one is left.
        {L"http://https://example.org", L"ftp://", L"ftp://example.org"},
        {L"https://http://example.org", L"ftp://", L"ftp://http://example.org"},
        // The same scheme chosen again does not double.
        {L"http://example.org", L"http://", L"http://example.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyScheme(c.link, c.scheme), c.expected) << "link " << testing::PrintToString(std::wstring(c.link));
}

// Answers file dialogs with a path and records message boxes.
class BrowseAnswer : public rux::win::IDialogProvider {
public:
    int ShowMessageBox(const rux::win::MessageBoxRequest&) override { return IDOK; }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest& request) override
    {
        // Kept so that a test can check afterwards what kind of dialog was requested.
        asked = request;
        // An empty path plays the user cancelling the file dialog; any other path is returned as
        // the chosen file.
        return {!path.empty(), path, 1};
    }
    std::wstring path;
    rux::win::FileDialogRequest asked;
};

// Chooses the menu item with the given text.
class ChoosingMenu : public rux::menus::IPopupMenuDriver {
public:
    explicit ChoosingMenu(QString text) : text_(std::move(text)) {}
    QAction* Run(QMenu& menu, const QPoint&) override
    {
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            // Separators are left out of the record, so a test compares it with the plain list of
            // captions.
            if (!action->isSeparator())
                shown << action->text();
            if (action->text() == text_)
                chosen = action;
        }
        // Null when no caption matches, which stands for a menu closed without a choice.
        return chosen;
    }
    QStringList shown;

private:
    QString text_;
};

// Runs the dialog without a user. The modal runner is called with the window that DoModal opens,
// lets body act on the live dialog and then ends it, so DoModal returns with the end code. Checks
// on the controls belong in body; checks on the dialog's public texts come after this function
// returns.
int RunDialog(HyperlinkDialog& dialog, const std::function<void(HyperlinkDialog&)>& body, int end = IDOK)
{
    ScopedModalRunner runner([&](QWidget& window) {
        // The runner sees whatever window goes modal while it is installed; body must act on the
        // dialog under test alone.
        if (DialogOf(&window) != &dialog)
            return;
        body(dialog);
        // OK goes through its button, so the dialog's own OK handling copies the boxes into the
        // public texts. Another code ends the dialog directly.
        if (end == IDOK)
            dialog.ClickItem(IDOK);
        else
            dialog.EndDialog(end);
    });
    return dialog.DoModal();
}

TEST(HyperlinkDialog, TextsGoInAndComeBackOnOk)
{
    HyperlinkDialog dialog;
    dialog.hyperlink = L"ftp://host/x";
    dialog.linkName = L"Plan";
    dialog.arguments = L"-v";
    const int result = RunDialog(dialog, [](HyperlinkDialog& shown) {
        EXPECT_EQ(shown.ItemText(HyperlinkDialog::kLinkId), L"ftp://host/x");
        EXPECT_EQ(shown.ItemText(HyperlinkDialog::kNameId), L"Plan");
        EXPECT_EQ(shown.ItemText(HyperlinkDialog::kArgumentsId), L"-v");
        shown.SetItemText(HyperlinkDialog::kNameId, L"Site");
        // Emptying a box counts as an edit: the former -v must not survive in arguments.
        shown.SetItemText(HyperlinkDialog::kArgumentsId, L"");
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.hyperlink, L"ftp://host/x");
    EXPECT_EQ(dialog.linkName, L"Site");
    EXPECT_EQ(dialog.arguments, L"");
}

TEST(HyperlinkDialog, CancelKeepsTheCallersTexts)
{
    HyperlinkDialog dialog;
    dialog.hyperlink = L"http://a";
    const int result = RunDialog(
        dialog, [](HyperlinkDialog& shown) { shown.SetItemText(HyperlinkDialog::kLinkId, L"http://b"); }, IDCANCEL);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.hyperlink, L"http://a");
}

TEST(HyperlinkDialog, SchemeMenuActsOnTheBoxText)
{
    HyperlinkDialog dialog;
    dialog.hyperlink = L"example.org";
    ChoosingMenu menu(QStringLiteral("news://"));
    rux::menus::ScopedPopupMenuDriver driver(menu);
    RunDialog(dialog, [](HyperlinkDialog& shown) {
        // Typed, not yet exchanged: the box's text is what the scheme goes before.
        shown.SetItemText(HyperlinkDialog::kLinkId, L"gopher://typed.org");
        shown.ClickItem(HyperlinkDialog::kSchemeId);
        EXPECT_EQ(shown.ItemText(HyperlinkDialog::kLinkId), L"news://typed.org");
    });
    // The order counts as well as the captions.
    EXPECT_EQ(menu.shown, QStringList({"http://", "ftp://", "mailto://", "https://", "news://", "gopher://", "snews://",
                                       "telnet://", "file://"}));
    EXPECT_EQ(dialog.hyperlink, L"news://typed.org");
}

TEST(HyperlinkDialog, EachSchemeCommandPutsItsScheme)
{
    const std::pair<UINT, const wchar_t*> commands[] = {
        {32922, L"http://"},   {32923, L"ftp://"},   {32924, L"mailto://"}, {32925, L"https://"}, {32926, L"news://"},
        {32927, L"gopher://"}, {32928, L"snews://"}, {32929, L"telnet://"}, {32930, L"file://"}};
    HyperlinkDialog dialog;
    RunDialog(dialog, [&](HyperlinkDialog& shown) {
        for (const auto& [command, scheme] : commands) {
            // Each command starts from a bare host. Without the reset the scheme put by the
            // previous command would still be in the box and be part of what the next one works
            // on.
            shown.SetItemText(HyperlinkDialog::kLinkId, L"host");
            // The command is sent straight to the dialog, so this covers the link between number
            // and scheme without opening the menu.
            shown.SendCommand(int(command), 0);
            EXPECT_EQ(shown.ItemText(HyperlinkDialog::kLinkId), std::wstring(scheme) + L"host") << command;
        }
    });
}

TEST(HyperlinkDialog, BrowseReplacesTheTargetWithThePathAsChosen)
{
    BrowseAnswer answer;
    rux::win::ScopedDialogProvider provider(answer);
    HyperlinkDialog dialog;
    dialog.hyperlink = L"http://old";
    RunDialog(dialog, [&](HyperlinkDialog& shown) {
        // The provider reads path at each click, so one dialog can be cancelled first and answered
        // with a file afterwards.
        answer.path.clear();
        shown.ClickItem(HyperlinkDialog::kBrowseId);
        EXPECT_EQ(shown.ItemText(HyperlinkDialog::kLinkId), L"http://old"); // cancelled: unchanged
        answer.path = L"/home/me/plan 1.txt";
        shown.ClickItem(HyperlinkDialog::kBrowseId);
    });
    // Browsing asks for a file to open, not for a name to save under.
    EXPECT_FALSE(answer.asked.save);
    EXPECT_EQ(dialog.hyperlink, L"/home/me/plan 1.txt");
}

} // namespace
