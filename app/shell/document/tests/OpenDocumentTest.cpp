// Opening a real document through the XML adapter: the load itself is no
// change, so closing afterwards asks nothing; a later edit is a change.

#include "app/shell/tests/ShellFixture.h"

#include <QApplication>

#include <functional>

namespace rux::shell::testing {

namespace {

bool IsModified(RuxGanttDisplayApplication& central)
{
    VARIANT_BOOL modified = VARIANT_TRUE;
    central.get_IsModified(&modified);
    return modified != VARIANT_FALSE;
}

} // namespace

TEST_F(ShellTest, AnOpenedDocumentIsUnchangedUntilTheUserEditsIt)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    const std::filesystem::path sample = std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3";
    const std::filesystem::path copy = TempFile("Office move.rux3");
    std::filesystem::copy_file(sample, copy);

    // Every way the program opens a document: the file dialog, a path, the recent-file list.
    struct Case {
        const char* name;
        std::function<bool()> open;
    };
    const Case cases[] = {
        {"file dialog",
         [&] {
             dialogs.files = {copy.wstring()};
             return Central().OnFileOpen() == S_OK;
         }},
        {"path", [&] { return Central().OpenFile(copy.wstring()) == S_OK; }},
        {"recent file", [&] { return application->OpenRecentFile(0) && !application->RecentFiles().empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        ASSERT_TRUE(c.open());
        QApplication::processEvents();
        CComBSTR adapter;
        Central().CurrentAdapter()->GetName(&adapter);
        ASSERT_EQ(std::wstring(adapter), L"RuxXmlAdapter");
        ASSERT_GT(TaskCount(), 0);
        EXPECT_FALSE(IsModified(Central()));
        // Closing asks nothing of a user who changed nothing.
        dialogs.messages.clear();
        EXPECT_TRUE(application->SaveAllModified());
        EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{});

        CComPtr<ITaskTree> tree;
        Central().get_TaskTree(&tree);
        CComPtr<ITask> task;
        ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Return the keys"), &task), S_OK);
        EXPECT_TRUE(IsModified(Central()));
        dialogs.answers = {IDCANCEL};
        EXPECT_FALSE(application->SaveAllModified());
        EXPECT_EQ(dialogs.messages.size(), 1u);
        // The next open discards the edit without asking again.
        Central().put_IsModified(VARIANT_FALSE);
    }
}

TEST_F(ShellTest, ALargeDocumentOpensUnderTheProgressWindow)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    constexpr long kTasks = 2500;
    for (long index = 0; index < kTasks; ++index) {
        CComPtr<ITask> task;
        ASSERT_EQ(tree->AddTask(0, -1, CComBSTR((L"Task " + std::to_wstring(index)).c_str()), &task), S_OK);
    }
    // A package and plain XML, each opened by path as the command line does.
    for (const char* name : {"large.rux3", "large.xml"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = TempFile(name);
        ASSERT_EQ(Central().SaveAs(CComBSTR(file.wstring().c_str())), S_OK);
        ASSERT_EQ(Central().OpenFile(file.wstring()), S_OK);
        ASSERT_EQ(TaskCount(), kTasks);
        ProgressWindow* progress = Central().Progress();
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->Total(), kTasks);
        EXPECT_EQ(progress->Done(), kTasks);
        EXPECT_FALSE(progress->Window()->isVisible());
    }
}

} // namespace rux::shell::testing
