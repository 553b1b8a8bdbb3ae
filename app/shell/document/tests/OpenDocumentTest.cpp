// Opening a real document through the XML adapter: the load itself is no
// change, so closing afterwards asks nothing; a later edit is a change.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/opening/OpenFailureText.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/dispatch/ErrorInfo.h"

#include <QApplication>

#include <cerrno>
#include <fstream>
#include <functional>

namespace rux::shell::testing {

namespace {

// Starts from VARIANT_TRUE, so a call that fails without writing a value reads as modified and
// cannot satisfy a check for an unchanged document. The comparison is with VARIANT_FALSE because a
// true VARIANT_BOOL is -1, not 1.
bool IsModified(RuxGanttDisplayApplication& central)
{
    VARIANT_BOOL modified = VARIANT_TRUE;
    central.get_IsModified(&modified);
    return modified != VARIANT_FALSE;
}

// A null BSTR becomes the empty text, since a std::wstring must not be built from a null pointer.
std::wstring AdapterFileName(RuxGanttDisplayApplication& central)
{
    CComBSTR name;
    central.CurrentAdapter()->get_FileName(&name);
    return name ? std::wstring(name) : std::wstring();
}

// The task's row top below the tree's header; 10 when the tree shows its top.
LONG RowTop(IGanttChartControl* chart, ITask* task)
{
    LONG top = -1, bottom = -1;
    chart->GetTaskTreeItemBounds(task, &top, &bottom);
    return top;
}

} // namespace

// All three ways run in one program instance, so a pass starts from what the pass before left
// behind. That is why the loop ends by clearing the modified flag: the edit made in it would
// otherwise bring up the save question in the next open.
TEST_F(ShellTest, AnOpenedDocumentIsUnchangedUntilTheUserEditsIt)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    const std::filesystem::path sample = std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3";
    const std::filesystem::path copy = TempFile("Office move.rux3");
    // The test opens a copy, so nothing it does to the document can reach the sample that other
    // tests share.
    std::filesystem::copy_file(sample, copy);

    // Every way the program opens a document: the file dialog, a path, the recent-file list.
    struct Case {
        const char* name;
        std::function<bool()> open;
    };
    // The recent file comes last because it needs an entry 0 in the list, and by then the copy has
    // been opened twice.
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
        // Runs the events the open may have left in the queue, so that a late change to the
        // document would show in the checks below.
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
        // An edit through the model is enough to mark the document as modified; no window is
        // involved.
        ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Return the keys"), &task), S_OK);
        EXPECT_TRUE(IsModified(Central()));
        dialogs.answers = {IDCANCEL};
        // Cancelling the save question makes SaveAllModified return false, which tells the caller
        // not to go on. The document stays modified, and exactly one question may have been asked.
        EXPECT_FALSE(application->SaveAllModified());
        EXPECT_EQ(dialogs.messages.size(), 1u);
        // The next open discards the edit without asking again.
        Central().put_IsModified(VARIANT_FALSE);
    }
}

// Runs two ways of opening against three bad files, six passes in all. A pass opens the good plan,
// adds an unsaved task, lets the open of the bad file fail, and then compares task count, title,
// adapter file and modified flag with what they were.
TEST_F(ShellTest, AFailedOpenLeavesTheOpenDocumentAsItWas)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    const std::filesystem::path plan = TempFile("Office move.rux3");
    std::filesystem::copy_file(std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3", plan);
    std::ofstream(TempFile("damaged.rux3")) << "not a package";
    // The text stops inside open elements, so the XML reader must fail partway through. The third
    // file of the table, missing.rux3, is not made at all.
    std::ofstream(TempFile("broken.xml")) << "<project><tasks><task id=\"1\">";

    const struct {
        const char* file;
        // The text begins with the quote that closes the path. For missing.rux3 the expected
        // message is therefore: Could not open "<path>": the file does not exist.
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
            // Opening the plan again drops the task added in the pass before, so the edits do not
            // pile up. It asks nothing because the modified flag was cleared at the end of that
            // pass.
            ASSERT_EQ(Central().OpenFile(plan.wstring()), S_OK);
            CComPtr<ITaskTree> tree;
            CComPtr<ITask> task;
            Central().get_TaskTree(&tree);
            ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Unsaved edit"), &task), S_OK);
            // Taken after the edit, so the count to be kept includes the unsaved task.
            const LONG tasks = TaskCount();
            const std::wstring title = Central().Files().DocumentName();

            // The user declines to save, then the open fails.
            dialogs.messages.clear();
            // One answer serves two messages: message 0 is the question whether to save, answered
            // with No, and message 1 reports the failure and needs no choice.
            dialogs.answers = {IDNO};
            const std::wstring path = TempFile(file.file).wstring();
            if (way.dialog) {
                dialogs.files = {path};
                // This goes through the file commands directly, not through the central object's
                // own OnFileOpen as the first test does.
                EXPECT_TRUE(FAILED(Central().Files().OnFileOpen()));
            } else {
                EXPECT_TRUE(FAILED(Central().OpenFile(path)));
            }
            ASSERT_EQ(dialogs.messages.size(), 2u);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the message may go on after the expected text.
            EXPECT_EQ(dialogs.messages[1].rfind(L"Could not open \"" + path + file.cause, 0), 0u)
                << QString::fromStdWString(dialogs.messages[1]).toStdString();

            EXPECT_EQ(TaskCount(), tasks);
            // An equal count could also come from a reloaded plan with another task in it; finding
            // the edit by name shows that the edit itself survived.
            EXPECT_TRUE(TaskNamed(L"Unsaved edit"));
            EXPECT_TRUE(IsModified(Central())) << "the unsaved edit is still unsaved";
            // The adapter and the title must both still belong to the plan, not to the file that
            // failed.
            EXPECT_EQ(AdapterFileName(Central()), plan.wstring());
            EXPECT_EQ(Central().Files().DocumentName(), title);
            Central().put_IsModified(VARIANT_FALSE);
        }
    }
}

// A document whose copy cannot be set aside (here a name longer than a
// document holds, which only automation can give) is not put at risk: the
// open is refused with the reason, and the document stays as it was.
TEST_F(ShellTest, ADocumentThatCannotBeSetAsideStaysOpen)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    const std::filesystem::path plan = TempFile("Office move.rux3");
    std::filesystem::copy_file(std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3", plan);
    std::ofstream(TempFile("broken.xml")) << "<project><tasks><task id=\"1\">";
    ASSERT_EQ(Central().OpenFile(plan.wstring()), S_OK);
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    Central().get_TaskTree(&tree);
    // 2^20 + 1 is 1048577 characters, one more than the limit of 1048576 that the message checked
    // below names.
    const std::wstring longName((std::size_t(1) << 20) + 1, L'n');
    ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(longName.c_str()), &task), S_OK);
    const LONG tasks = TaskCount();

    // The document is not opened again between the two passes, so the second pass also shows that
    // the first refusal left it fit for another try.
    for (const bool dialog : {true, false}) {
        dialogs.messages.clear();
        dialogs.answers = {IDNO};
        // This file could not be loaded either, yet the expected message speaks of the open
        // document: failing to set it aside has to be what the user is told.
        const std::wstring path = TempFile("broken.xml").wstring();
        if (dialog) {
            dialogs.files = {path};
            EXPECT_TRUE(FAILED(Central().Files().OnFileOpen()));
        } else {
            EXPECT_TRUE(FAILED(Central().OpenFile(path)));
        }
        ASSERT_EQ(dialogs.messages.size(), 2u) << dialog;
        EXPECT_EQ(dialogs.messages[1].rfind(L"The open document could not be set aside", 0), 0u) << dialog;
        // The message has to give the reason as well as the refusal, so the limit is looked for
        // anywhere in the text.
        EXPECT_NE(dialogs.messages[1].find(L"longer than 1048576 characters"), std::wstring::npos) << dialog;
        EXPECT_EQ(TaskCount(), tasks) << dialog;
        EXPECT_TRUE(TaskNamed(longName.c_str())) << dialog;
        EXPECT_EQ(AdapterFileName(Central()), plan.wstring());
        EXPECT_TRUE(IsModified(Central()));
    }
    Central().put_IsModified(VARIANT_FALSE);
}

// A document with a fault that can be left out still opens: the call succeeds, both tasks are
// there, and one message tells what is missing.
TEST_F(ShellTest, WhatAnOpenLeftOutIsToldOnce)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    const std::filesystem::path file = TempFile("cycle.xml");
    // Task 1 depends on task 2 and task 2 on task 1, a circle of two links. Leaving out one link
    // breaks it, hence the count of 1 in the message, which also names the link as 2->1.
    std::ofstream(file) << R"(<project><tasks><task id="1"><depend id="2"/></task><task id="2"><depend id="1"/>)"
                        << R"(</task></tasks></project>)";
    dialogs.messages.clear();
    ASSERT_EQ(Central().OpenFile(file.wstring()), S_OK);
    EXPECT_EQ(TaskCount(), 2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find(L"1 dependency link(s) left out"), std::wstring::npos);
    EXPECT_NE(dialogs.messages[0].find(L"2->1"), std::wstring::npos);
}

// An add-in that handles the document's events and leaves an error text behind while succeeding.
class UntidyAddinEvents : public _IDocumentEventsHandler {
public:
    HRESULT TaskNew(LONG) override { return LeaveText(); }
    HRESULT TaskUpdate(LONG, RuxTaskProperty) override { return LeaveText(); }
    HRESULT TaskSelected(LONG) override { return LeaveText(); }
    HRESULT BeginningTransaction(BSTR) override { return LeaveText(); }
    HRESULT EndingTransaction() override { return LeaveText(); }

private:
    // The reported text outlives the call, because returning S_OK does not take it back. Code that
    // looks for an error text after a successful call could therefore find this one.
    static HRESULT LeaveText()
    {
        ReportError(E_FAIL, L"Add-in", L"stray add-in text");
        return S_OK;
    }
};

TEST_F(ShellTest, TextAnAddinLeavesDuringAnOpenIsNotTakenForTheReadersWarning)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    UntidyAddinEvents handler;
    // Declared after the handler, so it is destroyed first and the connection ends while the
    // handler still exists.
    const AdvisedDocumentEvents advised(Central(), handler);
    ASSERT_TRUE(advised.Advised());

    const std::filesystem::path copy = TempFile("Office move.rux3");
    std::filesystem::copy_file(std::filesystem::path(RUX_SAMPLES_DIR) / "Office move.rux3", copy);
    dialogs.messages.clear();
    EXPECT_EQ(Central().OpenFile(copy.wstring()), S_OK);
    EXPECT_GT(TaskCount(), 0);
    // The sample gives no warning of its own, as the first test shows, so a message here could
    // come only from the text the handler left behind.
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{});
}

// What the model tells while a document is read goes to the adapter reading
// it: an attachment its reader adds reaches that adapter, not the one of the
// document it replaces, which has no file to copy and would fail.
TEST_F(ShellTest, AnAttachmentAddedWhileADocumentIsReadGoesToItsReader)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    CComBSTR before;
    // Makes sure that the document to be replaced belongs to a different adapter from the one that
    // will read the file; otherwise the test could not tell the two apart.
    Central().CurrentAdapter()->GetName(&before);
    ASSERT_EQ(std::wstring(before), L"RuxXmlAdapter");
    const std::filesystem::path file = TempFile("with attachment.ruxt");
    // The first line gives the task Survey an attachment named same.txt; the second line is a task
    // without one.
    std::ofstream(file) << "Survey|same.txt\nBuild\n";
    dialogs.messages.clear();

    ASSERT_EQ(Central().OpenFile(file.wstring()), S_OK);
    // The streamed operand is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(dialogs.messages.empty())
        << std::string(dialogs.messages.front().begin(), dialogs.messages.front().end());
    // The reading adapter's record of calls must show the attachment, which proves that the notice
    // went to it and not to the adapter of the old document.
    EXPECT_NE(AdapterCalls().find(L"AddAttachment same.txt"), std::wstring::npos)
        << std::string(AdapterCalls().begin(), AdapterCalls().end());
    CComPtr<IAttachments> attachments;
    LONG count = 0;
    ASSERT_TRUE(TaskNamed(L"Survey"));
    // The model must hold the attachment as well, not merely have passed it on.
    TaskNamed(L"Survey")->get_Attachments(&attachments);
    attachments->get_Count(&count);
    EXPECT_EQ(count, 1);
}

// Calls the text function directly with made-up results, so no file at this path is needed. The
// rows fix the order of precedence: a read error decides first, then an unknown file type, and
// after these the adapter's own text.
TEST_F(ShellTest, AnOpenFailureNamesTheFileAndTheCause)
{
    ASSERT_TRUE(Start());
    const std::wstring path = L"/plans/q3.rux3";
    // This text already names the file, so it is expected back word for word. A text without the
    // path, such as "Failed to load document.", goes on a second line below the general cause.
    const std::wstring damage =
        L"Could not open \"/plans/q3.rux3\": the document package is damaged (it is not a zip archive).";
    const struct {
        int error;
        // The ENODEV row has this false and still expects the text for a folder or device: the
        // read error outranks the unknown type.
        bool typeKnown; // an adapter offers the file's extension
        const wchar_t* adapterText;
        std::wstring expected;
    } cases[] = {
        {ENOENT, true, L"", L"Could not open \"/plans/q3.rux3\": the file does not exist."},
        {EACCES, true, L"", L"Could not open \"/plans/q3.rux3\": you have no permission to read it."},
        {EISDIR, true, L"", L"Could not open \"/plans/q3.rux3\": it is a folder or a device, not a document."},
        {ENODEV, false, L"", L"Could not open \"/plans/q3.rux3\": it is a folder or a device, not a document."},
        {EIO, true, L"", L"Could not open \"/plans/q3.rux3\": Input/output error."},
        // The file reads, but no adapter offers its type.
        {0, false, L"", L"Could not open \"/plans/q3.rux3\": this kind of file cannot be opened."},
        // The file reads: its content is at fault, in the adapter's words when they name the file.
        {0, true, L"", L"Could not open \"/plans/q3.rux3\": the file is damaged or is not a document of this kind."},
        {0, true, damage.c_str(), damage},
        {0, true, L"Failed to load document.",
         L"Could not open \"/plans/q3.rux3\": the file is damaged or is not a document of this kind.\nFailed to load "
         L"document."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenFailureText(path, c.error, c.typeKnown, c.adapterText), c.expected) << c.error;
}

// Saves the same 2500 tasks as a package and as plain XML and reads them back. The second file is
// written from what the first open read, so a task lost there would show in both passes.
TEST_F(ShellTest, ALargeDocumentOpensUnderTheProgressWindow)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    constexpr long kTasks = 2500;
    // Made without drawing each new row, which would take most of the test's time.
    Chart()->SetRedrawTree(VARIANT_FALSE);
    for (long index = 0; index < kTasks; ++index) {
        CComPtr<ITask> task;
        ASSERT_EQ(tree->AddTask(0, -1, CComBSTR((L"Task " + std::to_wstring(index)).c_str()), &task), S_OK);
    }
    Chart()->SetRedrawTree(VARIANT_TRUE);
    // A package and plain XML, each opened by path as the command line does.
    for (const char* name : {"large.rux3", "large.xml"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = TempFile(name);
        ASSERT_EQ(Central().SaveAs(CComBSTR(file.wstring().c_str())), S_OK);
        ASSERT_EQ(Central().OpenFile(file.wstring()), S_OK);
        ASSERT_EQ(TaskCount(), kTasks);
        ProgressWindow* progress = Central().Progress();
        ASSERT_NE(progress, nullptr);
        // The total and the steps done both equal the number of tasks, so a task counts as one
        // step. The progress object is still there after the open, but its window must be hidden
        // again.
        EXPECT_EQ(progress->Total(), kTasks);
        EXPECT_EQ(progress->Done(), kTasks);
        EXPECT_FALSE(progress->Window()->isVisible());
    }
}

TEST_F(ShellTest, ADocumentOpensAtItsFirstTask)
{
    XmlAdapterRegistration xml;
    ASSERT_TRUE(xml.Registered());
    ASSERT_TRUE(Start());
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    // Summaries with subtasks, so that the last task read is a subtask deep down the project.
    for (int summary = 0; summary < 30; ++summary) {
        CComPtr<ITask> parent;
        ASSERT_EQ(tree->AddTask(0, -1, CComBSTR((L"Phase " + std::to_wstring(summary)).c_str()), &parent), S_OK);
        // The id of the new phase is passed as the parent of its steps; a parent of 0 puts a task
        // at the top level.
        LONG id = 0;
        parent->get_ID(&id);
        for (int step = 0; step < 10; ++step) {
            CComPtr<ITask> task;
            ASSERT_EQ(tree->AddTask(id, -1, CComBSTR((L"Step " + std::to_wstring(step)).c_str()), &task), S_OK);
        }
    }
    const std::filesystem::path file = TempFile("phases.rux3");
    ASSERT_EQ(Central().SaveAs(CComBSTR(file.wstring().c_str())), S_OK);

    struct Case {
        const char* name;
        std::function<HRESULT()> open;
    };
    // The recovered copy comes last, and the end of the test builds on that: it leaves a document
    // that still has to be saved, so the new-document command asks about it.
    const Case cases[] = {
        {"file dialog",
         [&] {
             dialogs.files = {file.wstring()};
             return Central().OnFileOpen();
         }},
        {"path", [&] { return Central().OpenFile(file.wstring()); }},
        {"recovered copy", [&] { return Central().OpenAsNew(CComBSTR(file.wstring().c_str()), CComBSTR(L"Phases")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document before is scrolled down to a task added at its end.
        CComPtr<ITask> added, top;
        // The tree fetched at the start is used here after earlier opens too: an open refills that
        // same tree, so the pointer stays good from pass to pass.
        ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Last"), &added), S_OK);
        CComPtr<IEnumTasks> before;
        ASSERT_EQ(tree->EnumTasks(&before), S_OK);
        ASSERT_EQ(before->Item(0, &top), S_OK);
        // A negative top means that the first row has been scrolled out above the view. Without
        // this the check for 10 after the open would prove nothing.
        ASSERT_LT(RowTop(Chart(), top), 0);
        // The added task is to be dropped without a question, which would otherwise need an answer
        // in dialogs.answers.
        Central().put_IsModified(VARIANT_FALSE);

        ASSERT_EQ(c.open(), S_OK);
        // Back to 330 from 331: the task added above went away with the old document.
        ASSERT_EQ(TaskCount(), 330);
        CComPtr<IEnumTasks> tasks;
        ASSERT_EQ(tree->EnumTasks(&tasks), S_OK);
        CComPtr<ITask> first, last;
        ASSERT_EQ(tasks->Item(0, &first), S_OK);
        ASSERT_EQ(tasks->Item(329, &last), S_OK);
        EXPECT_EQ(RowTop(Chart(), first), 10) << "the tree shows the top of the project";
        // The last row lies far down, so the first row's place is due to scrolling and not to a
        // tree short enough to fit the view.
        EXPECT_GT(RowTop(Chart(), last), 1000);
        CComPtr<ITask> selected;
        EXPECT_EQ(Chart()->get_SelectedTask(&selected), S_OK);
        // Compares interface pointers, so the chart and the tree must hand out the same object for
        // the same task.
        EXPECT_EQ(selected.p, first.p) << "the first task is the current one";
        CComPtr<IEnumTasks> chosen;
        ASSERT_EQ(tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_FALSE, &chosen), S_OK);
        LONG count = 0;
        chosen->get_Count(&count);
        // Exactly one task is selected, so nothing selected in the document before or during
        // reading has remained.
        EXPECT_EQ(count, 1);
    }

    // A new document starts empty at the top; its first task is at the top too.
    chooserAnswer = 0;
    dialogs.answers = {IDNO}; // the recovered copy is not saved
    // The new document must also reset the scroll position: the task added next has to stand at
    // 10, although it is the first row of a tree that held 330 tasks.
    ASSERT_EQ(Central().OnFileNew(), S_OK);
    ASSERT_EQ(TaskCount(), 0);
    CComPtr<ITask> task;
    ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Begin"), &task), S_OK);
    EXPECT_EQ(RowTop(Chart(), task), 10);
}

} // namespace rux::shell::testing
