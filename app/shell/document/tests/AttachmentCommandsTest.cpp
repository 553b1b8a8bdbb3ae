// The attachment commands of the program: the add-attachment command runs only
// the add step for the selected task, and a double click
// on a task's attachment mark opens the manager over that task's files.

#include "app/shell/tests/ShellFixture.h"

#include "app/taskui/attachments/RuxAddAttachmentDlg.h"
#include "app/taskui/attachments/RuxManageAttachmentsDlg.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/views/ListView.h"
#include "platform/oleaut/text/ComBstr.h"

#include <fstream>

namespace rux::shell::testing {

namespace {

using taskui::RuxAddAttachmentDlg;
using taskui::RuxManageAttachmentsDlg;

// The adapter registration is a member, so it is made before the test body runs and lasts until
// the body has ended.
class AttachmentCommandsTest : public ShellTest {
protected:
    // A failed ASSERT in here leaves this helper but not the calling test, so both tests check the
    // first task they look up before they work with it.
    void OpenPlan()
    {
        ASSERT_TRUE(xml_.Registered());
        ASSERT_TRUE(Start());
        const std::filesystem::path document = TempFile("plan.xml");
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before OpenFile reads it.
        std::ofstream(document) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><project name=\"Plan\"><tasks>"
                                   "<task id=\"1\" name=\"Move\"/><task id=\"2\" name=\"Pack\"/></tasks></project>";
        ASSERT_EQ(Central().OpenFile(document.wstring()), S_OK);
    }
    // Gives -1 when the task does not hand out its attachments, so a failed call cannot pass for
    // the 0 of a task without files.
    LONG AttachmentCount(ITask* task)
    {
        CComPtr<IAttachments> attachments;
        LONG count = -1;
        if (SUCCEEDED(task->get_Attachments(&attachments)))
            attachments->get_Count(&count);
        return count;
    }
    XmlAdapterRegistration xml_;
};

} // namespace

TEST_F(AttachmentCommandsTest, AddCommandAttachesAFileToTheSelectedTaskWithoutTheManager)
{
    OpenPlan();
    CComPtr<ITask> task = TaskNamed(L"Pack");
    ASSERT_TRUE(task);
    const std::filesystem::path file = TempFile("floor plan.pdf");
    std::ofstream(file) << "%PDF";
    std::vector<int> shown;
    // Plays the user in the modal windows: it notes the template id, types the path and presses
    // OK. A further dialog would add a second id to shown and fail the comparison below.
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        dialogs::Dialog* dialog = dialogs::DialogOf(&window);
        shown.push_back(dialog->Template().id);
        dialog->SetItemText(RuxAddAttachmentDlg::kPathId, file.wstring());
        dialog->ClickItem(IDOK);
    });

    // The command takes no task argument and works on the selection, so the click has to come
    // first.
    ClickTask(task);
    ASSERT_EQ(Central().OnAddAttachment(), S_OK);
    EXPECT_EQ(shown, std::vector<int>{RuxAddAttachmentDlg::kTemplateId}) << "the manager itself is not shown";
    ASSERT_EQ(AttachmentCount(task), 1);
    CComPtr<IAttachments> attachments;
    task->get_Attachments(&attachments);
    CComPtr<IAttachment> attachment;
    ASSERT_EQ(attachments->Item(0, &attachment), S_OK);
    CComBSTR name;
    attachment->get_FileName(&name);
    EXPECT_EQ(std::wstring(name.m_str), L"floor plan.pdf");
    // The other task keeps 0 files, which shows that the selection decided where the file went.
    EXPECT_EQ(AttachmentCount(TaskNamed(L"Move")), 0);
}

TEST_F(AttachmentCommandsTest, AttachmentMarkOpensTheManagerOverTheTasksFiles)
{
    OpenPlan();
    CComPtr<ITask> task = TaskNamed(L"Move");
    ASSERT_TRUE(task);
    const std::filesystem::path file = TempFile("boxes.txt");
    std::ofstream(file) << "12 boxes";
    CComPtr<IAttachments> attachments;
    ASSERT_EQ(task->get_Attachments(&attachments), S_OK);
    CComPtr<IAttachment> added;
    ASSERT_EQ(attachments->Add(CComBSTR(file.wstring().c_str()), CComBSTR(L"boxes.txt"), &added), S_OK);

    std::vector<std::wstring> rows;
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        auto* manager = dynamic_cast<RuxManageAttachmentsDlg*>(dialogs::DialogOf(&window));
        ASSERT_NE(manager, nullptr);
        // The rows are copied out before the removal below changes the list; the test compares
        // them after the dialog has closed.
        for (int row = 0; row < manager->List()->RowCount(); ++row)
            rows.push_back(manager->List()->Text(row, 0));
        manager->List()->SelectRow(0, true);
        manager->ClickItem(RuxManageAttachmentsDlg::kRemoveId);
        // The manager is closed with IDCANCEL on purpose: the removal must hold although no OK was
        // given.
        manager->EndDialog(IDCANCEL);
    });
    ASSERT_EQ(Central().TaskAttachmentsDblClick(task), S_OK);
    EXPECT_EQ(rows, std::vector<std::wstring>{L"boxes.txt"});
    EXPECT_EQ(AttachmentCount(task), 0) << "the manager's changes go straight to the task";
    EXPECT_TRUE(dialogs.messages.empty()) << "removing asks nothing";
}

} // namespace rux::shell::testing
