// The start dialog: which link the cursor is on, what each link opens and
// keeps, Escape, its drawing, and when start-up shows it.

#include "app/shell/dialogs/tests/RecordingLauncher.h"
#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/dialogs/StartDialog.h"

#include "common/settings/SettingsStore.h"
#include "platform/dialogs/DialogEnvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <fstream>
#include <functional>

namespace SettingsStore = rux::common::SettingsStore;

namespace rux::shell::testing {

namespace {

// The event is delivered synchronously, so the window's handler has finished by the time this
// returns and a test can check the dialog on its next line. The point is in the window's own
// coordinates; the global position is worked out from it.
void SendMouse(QWidget& window, QEvent::Type type, QPoint point)
{
    // Qt's move events name no button. The same value also serves as the set of held buttons, so a
    // move here is a plain hover and not a drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), window.mapToGlobal(QPointF(point)), button, button, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

// A click is a move followed by a press, with no release, so the tests that use it require the
// dialog to act on the press alone. The move comes first, as with a real mouse, so that the
// hovered link is up to date when the press arrives.
void ClickAt(QWidget& window, QPoint point)
{
    SendMouse(window, QEvent::MouseMove, point);
    SendMouse(window, QEvent::MouseButtonPress, point);
}

// A program folder with a URL file: outside addresses and a page beside the program.
class StartFolder {
public:
    StartFolder()
    {
        // Both streams are temporaries that close at the end of their statement, so the contents
        // are on disk before a dialog reads them.
        std::ofstream(Path() / "urls_English.xml")
            << "<urls><HelpURL u='https://guide.example/'/><VideoURL u='Help/tour.html'/>"
               "<WhatsNew u='https://news.example/'/></urls>";
        // The folder has to exist before the page is written, because an output stream does not
        // create missing directories.
        std::filesystem::create_directory(Path() / "Help");
        std::ofstream(Path() / "Help" / "tour.html") << "<html><body>Tour</body></html>";
    }
    std::filesystem::path Path() const { return dir_.path().toStdString(); }

private:
    // Removes the folder and its files when destroyed, so a StartFolder must outlive the dialogs
    // run on its path.
    QTemporaryDir dir_;
};

struct Outcome {
    int result = 0;
    int suppress = -1;
};

// Runs the dialog modally; the user's part acts on it from inside the modal loop.
Outcome RunStartDialog(const std::filesystem::path& folder, const std::function<void(StartDialog&)>& user)
{
    StartDialog dialog(folder, L"English", nullptr);
    // The runner has to be in place before DoModal. The callback must end the dialog, by a link or
    // by Escape.
    dialogs::ScopedModalRunner runner([&](QWidget&) { user(dialog); });
    Outcome outcome;
    outcome.result = dialog.DoModal();
    outcome.suppress = dialog.Suppress();
    return outcome;
}

// Gives the centre of the link's rectangle, well away from the edge rules tested below. A link
// from 130 to 440 across and 100 to 135 down gives (285, 117).
QPoint Inside(const StartDialog& dialog, int link)
{
    const RECT& r = dialog.Links()[size_t(link)].rect;
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

} // namespace

// The edge rule is the reverse of the usual Win32 rectangle test, which counts left and top as
// inside. Neighbouring links therefore share no row: y = 135 still belongs to link 0 and y = 136
// already to link 1.
TEST(StartDialog, LinkEdgesAreOutsideAtLeftAndTopInsideAtRightAndBottom)
{
    StartFolder folder;
    RunStartDialog(folder.Path(), [](StartDialog& dialog) {
        ASSERT_EQ(dialog.Links().size(), 4u);
        EXPECT_EQ(dialog.Links()[0].text, L"sStartRux"); // no translator in this test: the keys
        struct Case {
            POINT point;
            int link;
        };
        // The points come in pairs on either side of an edge, such as x = 130 and 131 on the left
        // or x = 440 and 441 on the right. -1 means no link.
        const Case cases[] = {
            {{130, 110}, -1}, {{131, 110}, 0}, {{440, 110}, 0}, {{441, 110}, -1}, {{200, 100}, -1}, {{200, 101}, 0},
            {{200, 135}, 0},  {{200, 136}, 1}, {{200, 205}, 2}, {{200, 240}, 3},  {{200, 241}, -1}, {{20, 20}, -1},
        };
        for (const Case& c : cases)
            EXPECT_EQ(dialog.LinkAt(c.point), c.link) << c.point.x << "," << c.point.y;
        dialog.PressEscape();
    });
}

// Link 0 opens nothing and just closes the dialog. The tour's address is relative in the URL file,
// so it is expected as a local file below the program folder, while the web addresses are passed
// on unchanged.
TEST(StartDialog, EachLinkOpensItsAddressKeepsTheCheckBoxAndEndsWithOk)
{
    StartFolder folder;
    struct Case {
        int link;
        bool ticked;
        std::vector<QUrl> opened;
    };
    const Case cases[] = {
        {0, true, {}},
        {1, false, {QUrl("https://guide.example/")}},
        {2, true, {QUrl::fromLocalFile(QString::fromStdString((folder.Path() / "Help" / "tour.html").string()))}},
        {3, true, {QUrl("https://news.example/")}},
    };
    for (const Case& c : cases) {
        // A fresh launcher for each case keeps the addresses of earlier links out of the
        // comparison.
        RecordingLauncher launcher;
        const Outcome outcome = RunStartDialog(folder.Path(), [&](StartDialog& dialog) {
            if (c.ticked)
                dialog.ClickItem(StartDialog::kDontShowId);
            ClickAt(*dialog.Window(), Inside(dialog, c.link));
        });
        EXPECT_EQ(outcome.result, IDOK) << c.link;
        // Link 1 is followed with the box left clear, which shows that the value comes from the
        // box and not from the link's closing the dialog.
        EXPECT_EQ(outcome.suppress, c.ticked ? 1 : 0) << c.link;
        EXPECT_EQ(launcher.opened, c.opened) << c.link;
    }
}

// The box is ticked before Escape, yet Suppress stays 0: cancelling discards the tick.
TEST(StartDialog, EscapeAndClicksBesideTheLinksKeepNothing)
{
    StartFolder folder;
    RecordingLauncher launcher;
    const Outcome outcome = RunStartDialog(folder.Path(), [](StartDialog& dialog) {
        dialog.ClickItem(StartDialog::kDontShowId);
        ClickAt(*dialog.Window(), QPoint(20, 20));
        // Reached with the dialog still running, after a click that hit no link.
        EXPECT_EQ(dialog.HoveredLink(), -1);
        dialog.PressEscape();
    });
    EXPECT_EQ(outcome.result, IDCANCEL);
    EXPECT_EQ(outcome.suppress, 0);
    EXPECT_TRUE(launcher.opened.empty());
}

// The link ends the dialog with IDOK in both situations. The empty folder has no address, so the
// launcher is not asked at all; the full folder leads to one attempt, which is recorded although
// it fails.
TEST(StartDialog, WithoutUrlFileOrWhenTheBrowserFailsTheLinkStillCloses)
{
    QTemporaryDir empty;
    StartFolder folder;
    for (const std::filesystem::path& place : {std::filesystem::path(empty.path().toStdString()), folder.Path()}) {
        RecordingLauncher launcher;
        launcher.opens = false;
        const Outcome outcome =
            RunStartDialog(place, [](StartDialog& dialog) { ClickAt(*dialog.Window(), Inside(dialog, 1)); });
        EXPECT_EQ(outcome.result, IDOK);
        EXPECT_EQ(launcher.opened.size(), place == folder.Path() ? 1u : 0u);
    }
}

TEST(StartDialog, DrawsThePictureAndTheHoveredLinkInRed)
{
    StartFolder folder;
    RunStartDialog(folder.Path(), [](StartDialog& dialog) {
        QWidget& window = *dialog.Window();
        // The hover must be set before the grab, since the link's colour is read from the grabbed
        // picture.
        SendMouse(window, QEvent::MouseMove, Inside(dialog, 2));
        EXPECT_EQ(dialog.HoveredLink(), 2);
        const QImage hovered = window.grab().toImage();
        // Looks for a single pixel of exactly (255, 0, 0). Blended pixels at the edges of letters
        // do not count, and the loops stop at the picture's border if the rectangle reaches past
        // it.
        auto redIn = [&](const QImage& image, int link) {
            const RECT& r = dialog.Links()[size_t(link)].rect;
            for (int y = r.top; y < r.bottom && y < image.height(); ++y)
                for (int x = r.left; x < r.right && x < image.width(); ++x)
                    if (QColor(image.pixel(x, y)) == QColor(255, 0, 0))
                        return true;
            return false;
        };
        EXPECT_TRUE(redIn(hovered, 2));
        EXPECT_FALSE(redIn(hovered, 1));
        // The picture's band across the top, not the window's own background.
        EXPECT_NE(QColor(hovered.pixel(5, 5)), window.palette().color(QPalette::Window));
        // The check box sits on white.
        const QRect box = dialog.ItemRect(StartDialog::kDontShowId);
        EXPECT_EQ(QColor(hovered.pixel(box.right() - 2, box.center().y())), QColor(Qt::white));
        // Leaving the links has to repaint link 2 without red, not merely reset the hovered index.
        SendMouse(window, QEvent::MouseMove, QPoint(20, 20));
        EXPECT_EQ(dialog.HoveredLink(), -1);
        EXPECT_FALSE(redIn(window.grab().toImage(), 2));
        dialog.PressEscape();
    });
}

// Start-up: the dialog follows "DontShowStartScreen" and a document named on the command line.
TEST_F(ShellTest, StartDialogShownAfterAnInteractiveStartUnlessSwitchedOff)
{
    const std::filesystem::path plan = TempFile("start.ruxt");
    std::ofstream(plan) << "Design\n";
    struct Case {
        DWORD dontShow;
        bool document;
        bool shown;
    };
    // The value 7 shows that any non-zero number switches the dialog off, not just 1. The last
    // case has the setting at 0, so only the document keeps the dialog away.
    const Case cases[] = {{0, false, true}, {1, false, false}, {7, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        SettingsStore::WriteSetting(L"DontShowStartScreen", c.dontShow);
        int shown = 0;
        dialogs::ScopedModalRunner runner([&](QWidget& window) {
            // The cast gives null for a dialog of another kind, so such a dialog is dismissed by
            // the next line but not counted.
            shown += dynamic_cast<StartDialog*>(dialogs::DialogOf(&window)) != nullptr;
            dialogs::DialogOf(&window)->PressEscape();
        });
        CommandLine line;
        if (c.document)
            line.fileName = plan.wstring();
        ASSERT_TRUE(Start(line));
        EXPECT_EQ(shown, c.shown ? 1 : 0) << c.dontShow << " " << c.document;
        // Each pass needs a complete start, so the application is shut down and replaced. The last
        // pass leaves a fresh one for the fixture.
        application->OnAppExit();
        application->ExitInstance();
        application = std::make_unique<GanttApplication>();
    }
}

TEST_F(ShellTest, StartDialogKeepsItsCheckBoxOnlyWhenALinkClosedIt)
{
    struct Case {
        bool throughLink;
        DWORD stored;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        // Reset in each pass, so that a stored 1 can only come from the dialog run in that pass.
        SettingsStore::WriteSetting(L"DontShowStartScreen", 0);
        dialogs::ScopedModalRunner runner([&](QWidget& window) {
            auto* dialog = dynamic_cast<StartDialog*>(dialogs::DialogOf(&window));
            ASSERT_NE(dialog, nullptr);
            dialog->ClickItem(StartDialog::kDontShowId);
            if (c.throughLink)
                ClickAt(window, Inside(*dialog, 0));
            else
                dialog->PressEscape();
        });
        ASSERT_TRUE(Start());
        // 99 is neither expected value, so a read that leaves the variable alone fails the
        // comparison.
        DWORD stored = 99;
        SettingsStore::ReadSetting(L"DontShowStartScreen", stored);
        EXPECT_EQ(stored, c.stored) << c.throughLink;
        application->OnAppExit();
        application->ExitInstance();
        application = std::make_unique<GanttApplication>();
    }
}

} // namespace rux::shell::testing
