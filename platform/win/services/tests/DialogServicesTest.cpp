// Message boxes and file dialogs: the calls over a provider a test puts in
// place, and the Qt dialogs answered by a simulated user.

#include "platform/win/services/DialogServices.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace rux::win;

namespace {

// Plays the user: each request is recorded for the test to inspect, and the preset button or
// answer is returned at once, without opening a window.
class ScriptedDialogs : public IDialogProvider {
public:
    int ShowMessageBox(const MessageBoxRequest& request) override
    {
        boxes.push_back(request);
        return button;
    }
    FileDialogAnswer ShowFileDialog(const FileDialogRequest& request) override
    {
        files.push_back(request);
        return answer;
    }

    int button = IDOK;
    FileDialogAnswer answer;
    std::vector<MessageBoxRequest> boxes;
    std::vector<FileDialogRequest> files;
};

// Descriptions and patterns alternate, each ended by a null character, and an empty string ends
// the list. It must stay an array with its embedded nulls; a conversion to a string would stop at
// the first one.
constexpr wchar_t kFilter[] = L"Gantt documents (*.rux3)\0*.rux3\0Older documents\0*.rux2;*.ruxg\0\0";

// The request only points to the caller's buffers, so these must outlive it. Capacities count
// characters, the terminator included.
OPENFILENAMEW SaveRequest(wchar_t* file, DWORD capacity, wchar_t* title = nullptr, DWORD titleCapacity = 0)
{
    OPENFILENAMEW request;
    request.lpstrFilter = kFilter;
    // Filters count from 1, so this is "Older documents".
    request.nFilterIndex = 2;
    request.lpstrFile = file;
    request.nMaxFile = capacity;
    request.lpstrFileTitle = title;
    request.nMaxFileTitle = titleCapacity;
    request.lpstrInitialDir = L"/tmp/projects";
    request.lpstrDefExt = L"rux3";
    // OFN_NOCHANGEDIR keeps an accepted dialog from moving the current folder of the whole test
    // process.
    request.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    return request;
}

TEST(DialogServicesTest, FileDialogsTakeTheFilterListAndGiveBackThePathItsNameAndExtension)
{
    ScriptedDialogs dialogs;
    ScopedDialogProvider scope(dialogs);
    // The answer differs from the request in name and filter (1 against 2), so the checks below
    // can only pass when the results come from the answer.
    dialogs.answer = FileDialogAnswer{true, L"/home/ann/plans/house", 1};
    wchar_t file[64] = L"draft.rux3";
    wchar_t title[16] = {};
    OPENFILENAMEW request = SaveRequest(file, 64, title, 16);
    ASSERT_TRUE(GetSaveFileNameW(&request));

    ASSERT_EQ(dialogs.files.size(), 1u);
    const FileDialogRequest& asked = dialogs.files.front();
    EXPECT_TRUE(asked.save);
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].description, L"Gantt documents (*.rux3)");
    EXPECT_EQ(asked.filters[1].patterns, L"*.rux2;*.ruxg");
    EXPECT_EQ(asked.filterIndex, 2);
    EXPECT_EQ(asked.fileName, L"draft.rux3");
    EXPECT_EQ(asked.initialFolder, L"/tmp/projects");

    EXPECT_EQ(std::wstring(file), L"/home/ann/plans/house.rux3") << "the default extension is added";
    EXPECT_EQ(std::wstring(title), L"house.rux3");
    // Both offsets count from the start of the buffer: 16 skips "/home/ann/plans/", and 22 skips
    // "house." as well.
    EXPECT_EQ(std::wstring(file + request.nFileOffset), L"house.rux3");
    EXPECT_EQ(std::wstring(file + request.nFileExtension), L"rux3");
    EXPECT_EQ(request.nFilterIndex, 1u);

    dialogs.answer.path = L"/home/ann/plans/house.v2.xml";
    ASSERT_TRUE(GetOpenFileNameW(&request));
    EXPECT_EQ(std::wstring(file), L"/home/ann/plans/house.v2.xml") << "a name with an extension keeps it";
    EXPECT_FALSE(dialogs.files.back().save);
}

TEST(DialogServicesTest, CancelledOrTooLongAnswersFailWithoutTouchingTheBuffer)
{
    ScriptedDialogs dialogs;
    ScopedDialogProvider scope(dialogs);
    wchar_t file[12] = L"draft";
    OPENFILENAMEW request = SaveRequest(file, 12);
    // No answer was set: the default one is not accepted, which stands for a cancelled dialog.
    EXPECT_FALSE(GetSaveFileNameW(&request));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "the user cancelled: no error";
    // The path has 19 characters even before an extension is added, while the buffer holds 12 with
    // the terminator.
    dialogs.answer = FileDialogAnswer{true, L"/a/much/longer/path", 1};
    EXPECT_FALSE(GetSaveFileNameW(&request));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(std::wstring(file), L"draft");
    EXPECT_FALSE(GetSaveFileNameW(nullptr));
}

TEST(DialogServicesTest, ChosenFileBecomesTheCurrentFolderUnlessAskedNotTo)
{
    ScriptedDialogs dialogs;
    ScopedDialogProvider scope(dialogs);
    // The current folder belongs to the whole process. It is put back at the end, before the
    // temporary folder is deleted, so that later tests do not run in a folder that is gone.
    const std::filesystem::path before = std::filesystem::current_path();
    QTemporaryDir folder;
    dialogs.answer = FileDialogAnswer{true, (QDir(folder.path()).filePath("plan.rux3")).toStdWString(), 1};
    wchar_t file[512] = L"";
    OPENFILENAMEW request = SaveRequest(file, 512);
    // Clears the OFN_NOCHANGEDIR that SaveRequest sets.
    request.Flags = 0;
    ASSERT_TRUE(GetSaveFileNameW(&request));
    // The system reports the current folder with links resolved, so the expected path is resolved
    // too; otherwise a temporary folder behind a link would not compare equal.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder.path().toStdString()));
    std::filesystem::current_path(before);
}

TEST(DialogServicesTest, MessageBoxPassesItsArgumentsAndReturnsTheChoice)
{
    ScriptedDialogs dialogs;
    ScopedDialogProvider scope(dialogs);
    dialogs.button = IDNO;
    // The type reaches the provider undivided; splitting it into buttons, icon and default is left
    // to the provider.
    EXPECT_EQ(MessageBoxW(nullptr, L"Save changes?", nullptr, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, L"Save changes?");
    EXPECT_EQ(dialogs.boxes[0].caption, L"Error") << "the caption of a box without one";
    EXPECT_EQ(dialogs.boxes[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

// Runs action on the dialog that opens next, once it is shown.
void WhenDialogOpens(std::function<void(QWidget*)> action)
{
    // Must be called before the dialog is opened, since opening it blocks. The zero timer fires in
    // the dialog's own event loop. The action is moved into the timer and outlives this call, but
    // what it captures by reference must live until the dialog closes.
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failed ASSERT leaves only this lambda, not the test that armed it.
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

void PressKey(QWidget* widget, int key)
{
    // sendEvent delivers the key straight to the widget before it returns, so neither keyboard
    // focus nor a window system takes part.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// No ScopedDialogProvider is in place here, so the calls reach the Qt dialogs.
TEST(QtDialogsTest, MessageBoxButtonsReportTheirIdsAndReturnTakesTheDefault)
{
    struct Case {
        UINT type;
        int key;
        int expected;
    };
    // Return presses the default button: MB_DEFBUTTON2 on a Yes/No box is index 1, thus No, and
    // without a flag it is the first button. Escape takes Cancel where there is one; on a box with
    // a single button Qt lets Escape press that button, hence IDOK.
    const Case cases[] = {
        {MB_YESNO | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
        {MB_YESNOCANCEL, Qt::Key_Return, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, Qt::Key_Return, IDCANCEL},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, Qt::Key_Escape, IDCANCEL},
        {MB_OK, Qt::Key_Escape, IDOK},
        {MB_RETRYCANCEL, Qt::Key_Return, IDRETRY},
    };
    for (const Case& c : cases) {
        // Armed anew for each case, as one timer answers one box.
        WhenDialogOpens([key = c.key](QWidget* box) { PressKey(box, key); });
        EXPECT_EQ(MessageBoxW(nullptr, L"text", L"caption", c.type), c.expected) << "type " << c.type;
    }
}

TEST(QtDialogsTest, SaveDialogShowsTheChosenFilterAndGivesBackTheUsersFile)
{
    QTemporaryDir folder;
    const QString chosen = QDir(folder.path()).filePath("house");
    QString shownFilter;
    QStringList filters;
    // Capturing by reference is fine here: GetSaveFileNameW returns only after the dialog has
    // closed, while these locals still exist.
    WhenDialogOpens([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        shownFilter = dialog->selectedNameFilter();
        filters = dialog->nameFilters();
        dialog->selectFile(chosen);
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    wchar_t file[512] = L"";
    OPENFILENAMEW request = SaveRequest(file, 512);
    // Needs a variable of its own, because the request keeps only the pointer to its characters.
    const std::wstring initial = folder.path().toStdWString();
    request.lpstrInitialDir = initial.c_str();
    ASSERT_TRUE(GetSaveFileNameW(&request));
    EXPECT_EQ(shownFilter, "Older documents (*.rux2 *.ruxg)");
    // A description that names its patterns shows them once.
    EXPECT_EQ(filters.join(" | ").toStdString(), "Gantt documents (*.rux3) | Older documents (*.rux2 *.ruxg)");
    // The ending comes from lpstrDefExt and not from the selected filter: "Older documents" is
    // selected, yet "house" becomes "house.rux3".
    EXPECT_EQ(std::wstring(file), (chosen + ".rux3").toStdWString());
}

} // namespace
