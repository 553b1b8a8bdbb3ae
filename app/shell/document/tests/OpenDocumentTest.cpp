// Opening a real document through the XML adapter: the load itself is no
// change, so closing afterwards asks nothing; a later edit is a change.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/opening/OpenFailureText.h"

#include <QApplication>

#include <cerrno>
#include <fstream>
#include <functional>

namespace rux::shell::testing {

namespace {

bool IsModified(RuxGanttDisplayApplication& central)
{
    VARIANT_BOOL modified = VARIANT_TRUE;
    central.get_IsModified(&modified);
    return modified != VARIANT_FALSE;
}

bool HasTask(IGanttChartControl* chart, const wchar_t* name)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    chart->get_TaskTree(&tree);
    tree->EnumTasks(&tasks);
    tasks->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        CComBSTR text;
        tasks->Item(index, &task);
        task->get_Name(&text);
        if (text && std::wstring(text) == name)
            return true;
    }
    return false;
}

std::wstring AdapterFileName(RuxGanttDisplayApplication& central)
{
    CComBSTR name;
    central.CurrentAdapter()->get_FileName(&name);
    return name ? std::wstring(name) : std::wstring();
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

TEST_F(ShellTest, AFailedOpenLeavesTheOpenDocumentAsItWas)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    const std::filesystem::path plan = TempFile("Office move.rux3");
    std::filesystem::copy_file(std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3", plan);
    std::ofstream(TempFile("damaged.rux3")) << "not a package";
    std::ofstream(TempFile("broken.xml")) << "<project><tasks><task id=\"1\">";

    const struct {
        const char* file;
        const wchar_t* cause; // what the message says after the file's path
    } files[] = {
        {"damaged.rux3", L"\": the document package is damaged (it is not a zip archive)."},
        {"broken.xml", L"\": the file is damaged or is not a document of this kind.\nFailed to load document."},
        {"missing.rux3", L"\": the file does not exist."},
    };
    const struct {
        const char* name;
        bool dialog;
    } ways[] = {{"file dialog", true}, {"path", false}};
    for (const auto& way : ways) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(way.name) + " " + file.file);
            ASSERT_EQ(Central().OpenFile(plan.wstring()), S_OK);
            CComPtr<ITaskTree> tree;
            CComPtr<ITask> task;
            Central().get_TaskTree(&tree);
            ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Unsaved edit"), &task), S_OK);
            const LONG tasks = TaskCount();
            const std::wstring title = Central().Files().DocumentName();

            // The user declines to save, then the open fails.
            dialogs.messages.clear();
            dialogs.answers = {IDNO};
            const std::wstring path = TempFile(file.file).wstring();
            if (way.dialog) {
                dialogs.files = {path};
                EXPECT_TRUE(FAILED(Central().Files().OnFileOpen()));
            } else {
                EXPECT_TRUE(FAILED(Central().OpenFile(path)));
            }
            ASSERT_EQ(dialogs.messages.size(), 2u);
            EXPECT_EQ(dialogs.messages[1].rfind(L"Could not open \"" + path + file.cause, 0), 0u)
                << QString::fromStdWString(dialogs.messages[1]).toStdString();

            EXPECT_EQ(TaskCount(), tasks);
            EXPECT_TRUE(HasTask(Chart(), L"Unsaved edit"));
            EXPECT_TRUE(IsModified(Central())) << "the unsaved edit is still unsaved";
            EXPECT_EQ(AdapterFileName(Central()), plan.wstring());
            EXPECT_EQ(Central().Files().DocumentName(), title);
            Central().put_IsModified(VARIANT_FALSE);
        }
    }
}

TEST_F(ShellTest, WhatAnOpenLeftOutIsToldOnce)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    const std::filesystem::path file = TempFile("cycle.xml");
    std::ofstream(file) << R"(<project><tasks><task id="1"><depend id="2"/></task><task id="2"><depend id="1"/>)"
                        << R"(</task></tasks></project>)";
    dialogs.messages.clear();
    ASSERT_EQ(Central().OpenFile(file.wstring()), S_OK);
    EXPECT_EQ(TaskCount(), 2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find(L"1 dependency link(s) left out"), std::wstring::npos);
    EXPECT_NE(dialogs.messages[0].find(L"2->1"), std::wstring::npos);
}

TEST_F(ShellTest, AnOpenFailureNamesTheFileAndTheCause)
{
    ASSERT_TRUE(Start());
    const std::wstring path = L"/plans/q3.rux3";
    const std::wstring damage =
        L"Could not open \"/plans/q3.rux3\": the document package is damaged (it is not a zip archive).";
    const struct {
        int error;
        const wchar_t* adapterText;
        std::wstring expected;
    } cases[] = {
        {ENOENT, L"", L"Could not open \"/plans/q3.rux3\": the file does not exist."},
        {EACCES, L"", L"Could not open \"/plans/q3.rux3\": you have no permission to read it."},
        {EISDIR, L"", L"Could not open \"/plans/q3.rux3\": it is a folder, not a document."},
        {EIO, L"", L"Could not open \"/plans/q3.rux3\": Input/output error."},
        // The file reads: its content is at fault, in the adapter's words when they name the file.
        {0, L"", L"Could not open \"/plans/q3.rux3\": the file is damaged or is not a document of this kind."},
        {0, damage.c_str(), damage},
        {0, L"Failed to load document.",
         L"Could not open \"/plans/q3.rux3\": the file is damaged or is not a document of this kind.\nFailed to load "
         L"document."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenFailureText(path, c.error, c.adapterText), c.expected) << c.error;
}

} // namespace rux::shell::testing
