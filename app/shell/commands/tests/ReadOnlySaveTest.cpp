// Saving a document whose file is read-only: the file is never replaced; the
// user is asked whether to save under another name, and automation is refused.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/actions/FileActions.h"
#include "platform/oleaut/text/ComBstr.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace rux::shell::testing {

namespace {

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ShellTest, AReadOnlyDocumentIsNotReplacedButMaySaveUnderAnotherName)
{
    ASSERT_TRUE(Start());
    const std::filesystem::path plan = TempFile("plan.ruxt");
    std::ofstream(plan) << "Survey\n";
    ASSERT_EQ(Central().Files().OpenFile(plan.wstring(), true, false), S_OK);
    ::chmod(plan.c_str(), 0444);
    CComPtr<ITaskTree> tree;
    Central().get_TaskTree(&tree);
    CComPtr<ITask> task;
    tree->AddTask(0, -1, CComBSTR(L"Move"), &task);
    Central().put_IsModified(VARIANT_TRUE);

    // The user declines: nothing is written.
    dialogs.messages.clear();
    dialogs.answers = {IDNO};
    EXPECT_EQ(Central().OnFileSave(), kCancelled);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages.front().find(plan.wstring() + L"\" is read-only"), std::wstring::npos);
    EXPECT_EQ(ReadText(plan), "Survey\n");
    EXPECT_EQ(AdapterCalls().find(L"FileSave"), std::wstring::npos);

    // Choosing another name saves there; the read-only file stays as it was.
    const std::filesystem::path copy = TempFile("copy.ruxt");
    dialogs.answers = {IDYES};
    dialogs.files = {copy.wstring()};
    EXPECT_EQ(Central().OnFileSave(), S_OK);
    EXPECT_EQ(ReadText(copy), "Survey\nMove\n");
    EXPECT_EQ(ReadText(plan), "Survey\n");

    // Save As onto a read-only file asks too; automation is refused without a question.
    dialogs.messages.clear();
    dialogs.answers = {IDNO};
    EXPECT_EQ(Central().Files().SaveDocumentAs(plan.wstring(), false), kCancelled);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    dialogs.messages.clear();
    ::chmod(copy.c_str(), 0444);
    EXPECT_EQ(Central().Files().SaveDocument(true), E_ACCESSDENIED);
    EXPECT_EQ(Central().Files().SaveDocumentAs(plan.wstring(), true), E_ACCESSDENIED);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(ReadText(plan), "Survey\n");
}

} // namespace

} // namespace rux::shell::testing
