// The attachment manager driven as a user would: rows shown, the buttons
// following the selection, removing several rows without a question, renaming
// with the extension kept and a path refused, opening by double click, saving a
// copy, and the add step run with and without the manager.

#include "app/taskui/attachments/RuxAddAttachmentDlg.h"
#include "app/taskui/attachments/RuxManageAttachmentsDlg.h"
#include "app/taskui/attachments/RuxRenameAttachmentDlg.h"
#include "app/taskui/attachments/tests/FakeAttachments.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/views/ListView.h"
#include "platform/win/services/DialogServices.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using rux::dialogs::DialogOf;
using rux::dialogs::ListView;
using rux::dialogs::ScopedModalRunner;
using namespace rux::taskui;
using namespace rux::taskui::testing;

// Message boxes and file dialogs answered without a screen, recorded.
class RecordingDialogs : public rux::win::IDialogProvider {
public:
    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        messages.push_back(request.text);
        return IDOK;
    }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        // An empty path, the state each test starts with, answers as a cancelled dialog does.
        return {!chosenPath.empty(), chosenPath, 1};
    }
    std::vector<std::wstring> messages;
    std::vector<rux::win::FileDialogRequest> fileRequests;
    std::wstring chosenPath;
};

// Gives each test a fresh list of three attachments, a log and recorded dialogs. A test passes its
// steps to RunManager, which plays them inside the manager's modal run; what reached the model is
// then read from the log.
class AttachmentsDialog : public ::testing::Test {
protected:
    // Runs the manager over the list; each modal dialog is handled by the step for its template.
    void RunManager(const std::function<void(RuxManageAttachmentsDlg&)>& body,
                    std::map<int, std::function<void(rux::dialogs::Dialog&)>> nested = {})
    {
        // Built from list_ at the time of the call, so a test may put another list there first.
        RuxManageAttachmentsDlg manager(list_, 7);
        // Called for the manager and again for a prompt that one of its buttons opens, while the
        // body is still running. The manager is known by its address, a prompt by its template ID.
        ScopedModalRunner runner([&](QWidget& window) {
            rux::dialogs::Dialog* dialog = DialogOf(&window);
            if (dialog == &manager) {
                body(manager);
                manager.EndDialog(IDCANCEL);
            } else if (auto step = nested.find(dialog->Template().id); step != nested.end()) {
                // The step has to end its dialog itself; nothing is closed after it here.
                step->second(*dialog);
            } else {
                dialog->EndDialog(IDCANCEL);
            }
        });
        manager.DoModal();
    }
    bool Enabled(RuxManageAttachmentsDlg& manager, int id) { return manager.Item(id)->isEnabled(); }
    void DoubleClick(ListView* list, int row)
    {
        // A negative row aims at the lower right corner, which is empty as long as the rows do not
        // fill the list.
        QPoint point(list->viewport()->width() - 5, list->viewport()->height() - 5);
        if (row >= 0)
            point = list->visualItemRect(list->topLevelItem(row)).center();
        const QPointF at(point);
        // Sent without the press that comes first with a real mouse, so a test selects the row
        // beforehand.
        QMouseEvent event(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }

    // The order of these members matters: list_ is built with log_, and provider_ refers to
    // dialogs_, so each must come after the one it uses.
    std::shared_ptr<FakeLog> log_ = std::make_shared<FakeLog>();
    CComPtr<FakeAttachments> list_ = MakeAttachments(log_, {L"report.final.pdf", L"notes.txt", L"photo.png"});
    RecordingDialogs dialogs_;
    rux::win::ScopedDialogProvider provider_{dialogs_};
};

TEST_F(AttachmentsDialog, RowsAndButtonsFollowTheListAndTheSelection)
{
    RunManager([&](RuxManageAttachmentsDlg& manager) {
        ListView* list = manager.List();
        // A failed ASSERT leaves just this lambda; RunManager still closes the manager.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ColumnCount(), 3);
        ASSERT_EQ(list->RowCount(), 3);
        EXPECT_EQ(list->Text(0, 0), L"report.final.pdf");
        EXPECT_EQ(list->Text(1, 1), L"1024 bytes");
        EXPECT_TRUE(list->FullRowSelect());
        struct Case {
            std::vector<int> rows;
            bool open, remove;
        };
        // The open flag is also the expected state of Save As and Rename, since all three need
        // exactly one row.
        for (const Case& c : {Case{{}, false, false}, Case{{1}, true, true}, Case{{0, 2}, false, true}}) {
            // SelectRow adds to the selection, as the case with rows 0 and 2 needs, so the rows of
            // the previous case must be cleared first.
            list->ClearRowSelection();
            for (int row : c.rows)
                list->SelectRow(row, true);
            EXPECT_EQ(Enabled(manager, RuxManageAttachmentsDlg::kOpenId), c.open) << c.rows.size();
            EXPECT_EQ(Enabled(manager, RuxManageAttachmentsDlg::kSaveAsId), c.open) << c.rows.size();
            EXPECT_EQ(Enabled(manager, RuxManageAttachmentsDlg::kRenameId), c.open) << c.rows.size();
            EXPECT_EQ(Enabled(manager, RuxManageAttachmentsDlg::kRemoveId), c.remove) << c.rows.size();
        }
    });
}

TEST_F(AttachmentsDialog, RemovingRowsZeroAndTwoAsksNothingAndLeavesRowOne)
{
    RunManager([&](RuxManageAttachmentsDlg& manager) {
        manager.List()->SelectRow(0, true);
        manager.List()->SelectRow(2, true);
        manager.ClickItem(RuxManageAttachmentsDlg::kRemoveId);
        EXPECT_EQ(manager.List()->RowCount(), 1);
        EXPECT_EQ(manager.List()->Text(0, 0), L"notes.txt");
        // The removed rows took the selection with them, so the button has to go off again.
        EXPECT_FALSE(Enabled(manager, RuxManageAttachmentsDlg::kRemoveId));
    });
    // Read from the model after the manager has closed, which shows that the rows and the task's
    // list agree.
    EXPECT_EQ(list_->Names(), std::vector<std::wstring>{L"notes.txt"});
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(AttachmentsDialog, RenameKeepsTheExtensionAndRefusesAPath)
{
    std::vector<std::wstring> offered;
    RunManager(
        [&](RuxManageAttachmentsDlg& manager) {
            manager.List()->SelectRow(0, true);
            // The prompt runs to its end within this click, so the next line already sees the
            // result.
            manager.ClickItem(RuxManageAttachmentsDlg::kRenameId);
            EXPECT_EQ(manager.List()->Text(0, 0), L"summary.pdf") << "the list is filled anew";
        },
        {{RuxRenameAttachmentDlg::kTemplateId, [&](rux::dialogs::Dialog& rename) {
              // Collected instead of compared on the spot: the check after the run then also
              // proves that the prompt opened exactly once.
              offered.push_back(rename.ItemText(RuxRenameAttachmentDlg::kNameId));
              rename.SetItemText(RuxRenameAttachmentDlg::kNameId, L"x/y");
              rename.ClickItem(IDOK); // refused: the dialog stays for the next name
              rename.SetItemText(RuxRenameAttachmentDlg::kNameId, L"summary");
              rename.ClickItem(IDOK);
          }}});
    EXPECT_EQ(offered, std::vector<std::wstring>{L"report.final"});
    // The text is the translation key itself, as no translation is loaded here. One entry means
    // that the second name passed without a message.
    EXPECT_EQ(dialogs_.messages, std::vector<std::wstring>{L"sInvalidFileName"});
    // The refused "x/y" did not reach the model. The accepted "summary" did, with the ".pdf" that
    // the prompt had not shown.
    EXPECT_EQ(log_->calls, std::vector<std::wstring>{L"Rename report.final.pdf summary.pdf"});
}

TEST_F(AttachmentsDialog, FailedRenameLeavesTheListAndANameWithoutDotGetsNoExtension)
{
    CComPtr<FakeAttachments> plain = MakeAttachments(log_, {L"README"});
    list_ = plain;
    // Matches the start of the call text, so it fails a rename to whatever name, and the call is
    // still recorded.
    log_->failing = L"Rename";
    RunManager(
        [&](RuxManageAttachmentsDlg& manager) {
            manager.List()->SelectRow(0, true);
            manager.ClickItem(RuxManageAttachmentsDlg::kRenameId);
            EXPECT_EQ(manager.List()->Text(0, 0), L"README");
            // A list filled anew would have lost its selection, so the selected row proves that no
            // refill took place.
            EXPECT_EQ(manager.List()->SelectedCount(), 1) << "the list stays as it was";
        },
        {{RuxRenameAttachmentDlg::kTemplateId, [&](rux::dialogs::Dialog& rename) {
              rename.SetItemText(RuxRenameAttachmentDlg::kNameId, L"LICENSE");
              rename.ClickItem(IDOK);
          }}});
    // The extension of "README" is empty, so nothing is appended, not even a dot.
    EXPECT_EQ(log_->calls, std::vector<std::wstring>{L"Rename README LICENSE"});
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(AttachmentsDialog, DoubleClickOpensTheSelectedRowAndEmptySpaceOpensNothing)
{
    RunManager([&](RuxManageAttachmentsDlg& manager) {
        // Nothing is selected yet, so there is no attachment to open.
        DoubleClick(manager.List(), -1);
        EXPECT_TRUE(log_->calls.empty());
        manager.List()->SelectRow(1, true);
        DoubleClick(manager.List(), 1);
        EXPECT_EQ(log_->calls, std::vector<std::wstring>{L"Open notes.txt"});
    });
}

TEST_F(AttachmentsDialog, SaveAsProposesTheNameAndHandsThePathToTheModel)
{
    // Makes the file dialog answer with OK. Nothing is written there, as the fake attachment just
    // records the path.
    dialogs_.chosenPath = L"/home/ann/copy.pdf";
    RunManager([&](RuxManageAttachmentsDlg& manager) {
        manager.List()->SelectRow(0, true);
        manager.ClickItem(RuxManageAttachmentsDlg::kSaveAsId);
    });
    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    const rux::win::FileDialogRequest& request = dialogs_.fileRequests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.fileName, L"report.final.pdf");
    EXPECT_EQ(request.title, L"sSelectFile");
    // The question about overwriting is left to the file dialog; the path it returns goes on to
    // the model as it is.
    EXPECT_TRUE(request.flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(log_->calls, std::vector<std::wstring>{L"SaveAs report.final.pdf /home/ann/copy.pdf"});
}

TEST_F(AttachmentsDialog, AddStepTakesAnExistingFileWithOrWithoutTheManager)
{
    // Needs a writable string: mkdtemp replaces the six X in place, and from then on pattern holds
    // the name of the new directory.
    std::string pattern = (fs::temp_directory_path() / "rux-attach-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "plan v2.pdf";
    std::ofstream(file) << "pdf";
    // Shared by both runs below: a missing file first, then the real one, whose name holds a
    // blank.
    const auto answer = [&](rux::dialogs::Dialog& add) {
        add.SetItemText(RuxAddAttachmentDlg::kPathId, (fs::path(pattern) / "missing.pdf").wstring());
        add.ClickItem(IDOK); // refused: the dialog stays for the next path
        add.SetItemText(RuxAddAttachmentDlg::kPathId, file.wstring());
        add.ClickItem(IDOK);
    };
    {
        // The add-attachment command: no manager window, only the model changes.
        RuxManageAttachmentsDlg manager(list_, 7);
        // RunManager would show the manager, so the runner is set up directly. The one modal
        // window expected is the add prompt.
        ScopedModalRunner runner([&](QWidget& window) { answer(*DialogOf(&window)); });
        manager.OnAdd();
        EXPECT_EQ(manager.List(), nullptr);
    }
    EXPECT_EQ(dialogs_.messages, std::vector<std::wstring>{L"sFileNotExists"});
    EXPECT_EQ(log_->calls, std::vector<std::wstring>{L"Add " + file.wstring() + L" plan v2.pdf"});

    log_->calls.clear();
    RunManager(
        [&](RuxManageAttachmentsDlg& manager) {
            manager.ClickItem(RuxManageAttachmentsDlg::kAddId);
            // Three attachments from the start, one from the run without a window and one from
            // this click. The same file may be attached twice.
            ASSERT_EQ(manager.List()->RowCount(), 5);
            EXPECT_EQ(manager.List()->Text(4, 0), L"plan v2.pdf");
            // The size comes from the fake list, which gives an added attachment 2048 bytes; the
            // file on disk holds three.
            EXPECT_EQ(manager.List()->Text(4, 1), L"2 KB");
        },
        {{RuxAddAttachmentDlg::kTemplateId, answer}});
    // Reached even when the row count is wrong, because that ASSERT leaves just the lambda.
    fs::remove_all(pattern);
}

} // namespace
