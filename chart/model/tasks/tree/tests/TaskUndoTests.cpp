/*
 * Checks that edits to tasks can be undone and redone without loss, mostly by comparing text dumps
 * of the whole tree. An edit records units in the shared history; undoing a deletion or redoing an
 * addition makes a new task object under the old ID, so the tests look tasks up again by ID and do
 * not rely on pointers they already hold. Handlers set on the host's sinks let a test act in the
 * middle of an undo or play the part of the program that saves attachments. The last test follows
 * the attachment copies through the undo folder on disk.
 */
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/ModelDump.h"
#include "chart/model/core/tests/TaskTestSupport.h"
#include "common/files/UndoAttachmentsFolder.h"

#include <filesystem>
#include <fstream>

#include <functional>
#include <vector>

using rux::common::UndoAttachmentsFolder;

namespace rux::model {

namespace {

// A small project: two root tasks, the first a summary of two subtasks with
// attributes and texts set, so that each edit below has something to lose.
class TaskUndoTest : public ::testing::Test {
protected:
    // IDs follow the order of adding: summary is 1, first is 2, second is 3 and other is 4. The
    // edits below use these numbers. Clearing the history at the end keeps the setup itself from
    // being undone.
    void SetUp() override
    {
        summary = AddTask(tree, 0, L"summary");
        first = AddTask(tree, IdOf(summary), L"first");
        second = AddTask(tree, IdOf(summary), L"second");
        other = AddTask(tree, 0, L"other");
        first->put_Notes(Bstr(L"notes"));
        first->put_UserProperty(2, Bstr(L"user"));
        first->SetAttribute(Bstr(L"colour"), Bstr(L"red"));
        first->CreateLink(Bstr(L"site"), Bstr(L"http://example.org"), Bstr(L"-x"));
        first->put_PercentComplete(40);
        second->put_Priority(pr9);
        History().Clear();
    }

public:
    // Looked up on every use: an undone deletion brings a task back as a new object.
    CComPtr<ITask> Task(LONG id)
    {
        CComPtr<ITask> task;
        EXPECT_EQ(tree->GetTask(id, &task), S_OK) << id;
        return task;
    }

    // Must be declared before tree, which borrows its pointer from the host.
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
    CComPtr<ITask> summary, first, second, other;
    // Receives the new task from the edits that add one, so it has to outlive the function that
    // runs the edit.
    CComPtr<ITask> created;
};

TEST_F(TaskUndoTest, EveryEditIsUndoneAndRedoneExactly)
{
    // The function gets the fixture as an argument, which lets the table be built without
    // capturing anything; the members it uses are public for that reason.
    struct Edit {
        const char* what;
        std::function<HRESULT(TaskUndoTest&)> run;
    };
    // Each edit starts from the state SetUp left, because the one before it has been undone. The
    // values differ from those set there, as with 40 percent becoming -1 or the colour red
    // becoming blue, so that undo has something to restore.
    const Edit edits[] = {
        {"rename", [](TaskUndoTest& t) { return t.Task(2)->put_Name(Bstr(L"renamed")); }},
        {"priority", [](TaskUndoTest& t) { return t.Task(2)->put_Priority(pr2); }},
        {"percent", [](TaskUndoTest& t) { return t.Task(2)->put_PercentComplete(-1); }},
        {"unit", [](TaskUndoTest& t) { return t.Task(2)->put_DurationUnit(duWeek); }},
        {"notes", [](TaskUndoTest& t) { return t.Task(2)->put_Notes(nullptr); }},
        {"filtered", [](TaskUndoTest& t) { return t.Task(3)->put_Filtered(VARIANT_TRUE); }},
        {"bitmapped", [](TaskUndoTest& t) { return t.Task(2)->put_BitmappedTask(VARIANT_TRUE); }},
        {"tablet data", [](TaskUndoTest& t) { return t.Task(2)->put_TabletData(Bstr(L"AAUcA4CABA==")); }},
        {"user property", [](TaskUndoTest& t) { return t.Task(2)->put_UserProperty(2, Bstr(L"changed")); }},
        {"link", [](TaskUndoTest& t) { return t.Task(2)->DeleteLink(); }},
        {"attribute", [](TaskUndoTest& t) { return t.Task(2)->SetAttribute(Bstr(L"colour"), Bstr(L"blue")); }},
        {"colour",
         [](TaskUndoTest& t) {
             // The appearance is fetched from the task when the edit runs, so it belongs to the
             // object that now has ID 2.
             CComPtr<ITaskAppearance> appearance;
             t.Task(2)->get_Appearance(&appearance);
             return appearance->put_Color(0x0000FF);
         }},
        {"add root task", [](TaskUndoTest& t) { return t.tree->AddTask(0, 1, Bstr(L"new"), &t.created); }},
        {"add subtask", [](TaskUndoTest& t) { return t.tree->AddTask(4, -1, Bstr(L"sub"), &t.created); }},
        {"delete summary", [](TaskUndoTest& t) { return t.tree->DeleteTask(1); }},
        {"delete subtask", [](TaskUndoTest& t) { return t.tree->DeleteTask(2); }},
        {"move under other", [](TaskUndoTest& t) { return t.tree->MoveTask(2, 4, 0); }},
        {"move to the root", [](TaskUndoTest& t) { return t.tree->MoveTask(3, 0, 0); }},
        {"move within list", [](TaskUndoTest& t) { return t.tree->MoveTask(4, 0, 0); }},
        {"index put", [](TaskUndoTest& t) { return t.Task(3)->put_Index(0); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        // An edit that adds a task writes through the address of this pointer, which must be empty
        // by then.
        created.Release();
        const std::string before = DumpTaskTree(tree);
        ExpectOneUndoableStep(tree, [&] { return edit.run(*this); });
        // A single Undo must bring back the whole dump, even for deleting the summary, which takes
        // two subtasks with it.
        ASSERT_EQ(History().Undo(), S_OK);
        EXPECT_EQ(DumpTaskTree(tree), before);
    }
}

TEST_F(TaskUndoTest, UndoneAdditionComesBackUnderItsIdAndPlace)
{
    CComPtr<ITask> added;
    // Index 1 lies between summary and other, so a redo that merely appended the task would be
    // noticed.
    ASSERT_EQ(tree->AddTask(0, 1, Bstr(L"middle"), &added), S_OK);
    const LONG id = IdOf(added);
    History().Undo();
    VARIANT_BOOL exists = VARIANT_TRUE;
    tree->TaskIDExists(id, &exists);
    EXPECT_EQ(exists, VARIANT_FALSE);
    EXPECT_EQ(IdOf(added), -1) << "the caller's task object is detached";

    History().Redo();
    CComPtr<ITask> again;
    ASSERT_EQ(tree->GetTask(id, &again), S_OK);
    // added still holds the old object, so its address cannot have been reused and the two
    // pointers must differ.
    EXPECT_NE(again, added) << "redo makes a new object under the old ID";
    LONG index = -1;
    again->get_Index(&index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(NameOf(again), "middle");
}

// A document of many tasks creates, deletes and brings back tasks through these
// steps: none of them may leave an attachment list on a task that had none.
TEST_F(TaskUndoTest, AddingDeletingAndTheirUndoMakeNoAttachmentList)
{
    // Looks the task up on each call, since undo and redo put another object under the same ID.
    const auto listOf = [&](LONG id) { return static_cast<RuxTask*>(Task(id).p)->AttachmentsIfAny(); };
    CComPtr<ITask> added;
    ASSERT_EQ(tree->AddTask(0, 1, Bstr(L"middle"), &added), S_OK);
    const LONG id = IdOf(added);
    EXPECT_EQ(listOf(id), nullptr) << "added";
    ASSERT_EQ(History().Undo(), S_OK);
    ASSERT_EQ(History().Redo(), S_OK);
    EXPECT_EQ(listOf(id), nullptr) << "added again";
    ASSERT_EQ(tree->DeleteTask(id), S_OK);
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(listOf(id), nullptr) << "deleted and back";
}

TEST_F(TaskUndoTest, DeletingASummaryIsOneStepThatAnnouncesSubtasksFirst)
{
    host->sinks.Clear();
    ASSERT_EQ(tree->DeleteTask(IdOf(summary)), S_OK);
    // Subtasks go before their parent, so a listener never sees a subtask whose parent has already
    // been announced as deleted.
    EXPECT_EQ(host->sinks.Lines("OnTaskDeleted"),
              (std::vector<std::string>{"OnTaskDeleted 2", "OnTaskDeleted 3", "OnTaskDeleted 1"}));
    EXPECT_EQ(host->sinks.Lines("BeginningTransaction"),
              (std::vector<std::string>{"BeginningTransaction ucDeleteTask"}));
    ASSERT_EQ(History().CountUndo(), 1);
    CComBSTR caption;
    History().GetUndoCaption(1, &caption);
    EXPECT_EQ(TextOf(caption), L"ucDeleteTask");

    host->sinks.Clear();
    History().Undo();
    // Undo runs the units backwards: the summary must exist before its subtasks can go under it,
    // and 3 returns before 2.
    EXPECT_EQ(host->sinks.Lines("OnTaskAdded"),
              (std::vector<std::string>{"OnTaskAdded 1", "OnTaskAdded 3", "OnTaskAdded 2"}));
}

TEST_F(TaskUndoTest, UndoOfARemovedParentFailsAndTheStepStays)
{
    ASSERT_EQ(tree->DeleteTask(IdOf(first)), S_OK);
    // The parent goes without undo, as when the whole tree is replaced.
    ASSERT_EQ(host->tree.DetachTask(IdOf(summary)), S_OK);

    EXPECT_EQ(History().Undo(), E_FAIL);
    // A failed step must not move over to the redo side.
    EXPECT_EQ(History().CountUndo(), 1);
    EXPECT_EQ(History().CountRedo(), 0);
}

TEST_F(TaskUndoTest, EditsFromHandlersDuringUndoAreRefused)
{
    first->put_Name(Bstr(L"renamed"));
    // Starts as S_OK, so finding E_FAIL later shows both that the handler ran and that its edit
    // was refused.
    HRESULT fromHandler = S_OK;
    host->sinks.onTaskChanged = [&](ITask* task, LONG) {
        // Only changes announced while undo or redo runs are answered.
        if (History().IsInProgress())
            fromHandler = task->put_Notes(Bstr(L"follow-up"));
    };
    EXPECT_EQ(History().Undo(), S_OK);
    // The handler refers to local variables of this test, so it is removed once the undo is over.
    host->sinks.onTaskChanged = nullptr;
    EXPECT_EQ(fromHandler, E_FAIL);
    EXPECT_EQ(NameOf(first), "first");
    CComBSTR notes;
    first->get_Notes(&notes);
    EXPECT_EQ(TextOf(notes), L"notes");
    // A refused edit must not throw away the redo step, as a new edit after an undo normally
    // would.
    EXPECT_EQ(History().CountRedo(), 1);
}

// The date members record several units each; a handler that calls one while
// an undo runs is told the edit was refused, and the project stays as undone.
TEST_F(TaskUndoTest, DateEditsFromHandlersDuringUndoAreRefused)
{
    struct Edit {
        const char* what;
        std::function<HRESULT(ITask*)> run;
    };
    const Edit edits[] = {
        {"start", [](ITask* t) { return t->put_StartDate(NextMonday); }},
        {"end", [](ITask* t) { return t->put_EndDate(NextMonday + 3); }},
        {"end with duration", [](ITask* t) { return t->put_EndDateWithDuration(NextMonday + 3); }},
        {"duration", [](ITask* t) { return t->put_Duration(Hours(24)); }},
        {"duration in units", [](ITask* t) { return t->SetDuration(duWeek, 2); }},
        {"milestone", [](ITask* t) { return t->put_IsMilestone(VARIANT_TRUE); }},
        {"start keeping duration", [](ITask* t) { return t->SetStartEndDate(NextMonday); }},
        {"recalculation", [](ITask* t) { return t->RecalcStartEndDate(); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        // Leaves the rename as the only step of this round. From the second round on the name is
        // already the same, and the test depends on setting it again still recording a step and
        // announcing the change on undo.
        History().Clear();
        ASSERT_EQ(other->put_Name(Bstr(L"renamed")), S_OK);
        // Taken after the rename, so it is the state that Redo must reach again, not the one Undo
        // gives.
        const std::string before = DumpTaskTree(tree);
        HRESULT fromHandler = S_OK;
        host->sinks.onTaskChanged = [&](ITask*, LONG) {
            if (History().IsInProgress())
                fromHandler = edit.run(other);
        };
        EXPECT_EQ(History().Undo(), S_OK);
        // Removed before Redo, which also counts as in progress and would otherwise run the edit
        // again.
        host->sinks.onTaskChanged = nullptr;
        EXPECT_EQ(fromHandler, E_FAIL);
        ASSERT_EQ(History().Redo(), S_OK);
        EXPECT_EQ(DumpTaskTree(tree), before) << "the refused edit changed nothing";
        EXPECT_EQ(History().CountUndo(), 1);
    }
}

TEST_F(TaskUndoTest, UnitsFindTheirTaskAgainAfterItWasRecreated)
{
    // Leaves two steps, the rename and the deletion. The first Undo below brings the task back as
    // a new object, and the second has to find that object by its ID, since first now points to
    // the detached one.
    first->put_Name(Bstr(L"renamed"));
    tree->DeleteTask(IdOf(first));
    History().Undo();
    History().Undo();
    CComPtr<ITask> recreated;
    ASSERT_EQ(tree->GetTask(2, &recreated), S_OK);
    EXPECT_EQ(NameOf(recreated), "first") << "the rename was undone on the new object";
    // Repeats the rename only; the deletion is still waiting to be redone, so recreated remains in
    // the tree.
    History().Redo();
    EXPECT_EQ(NameOf(recreated), "renamed");
}

TEST_F(TaskUndoTest, UnitsFailCleanlyWithoutAPublishedTree)
{
    first->put_Name(Bstr(L"renamed"));
    // Units reach the tree through ModelContext, so without a published tree the undo is refused.
    // The step is kept and works once the tree is back.
    ModelContext::WithdrawTaskTree(&host->tree);
    EXPECT_EQ(History().Undo(), E_INVALIDARG);
    ModelContext::PublishTaskTree(&host->tree);
    EXPECT_EQ(History().Undo(), S_OK);
}

} // namespace

namespace {

// With the error code passed in, a folder that cannot be opened gives an empty list instead of an
// exception, so a missing folder and an empty one look alike here.
std::vector<std::wstring> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::wstring> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().wstring());
    return names;
}

// A task whose attachments cannot be read gives an empty list, the same as a task that has none.
std::vector<std::wstring> AttachmentNames(ITask* task)
{
    std::vector<std::wstring> names;
    CComPtr<IAttachments> attachments;
    LONG count = 0;
    if (FAILED(task->get_Attachments(&attachments)) || FAILED(attachments->get_Count(&count)))
        return names;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IAttachment> attachment;
        CComBSTR name;
        attachments->Item(i, &attachment);
        attachment->get_FileName(&name);
        names.push_back(TextOf(name));
    }
    return names;
}

TEST_F(TaskUndoTest, DeletedTaskKeepsItsAttachmentsInTheUndoFolderUntilItComesBack)
{
    const std::filesystem::path source = std::filesystem::temp_directory_path() / "rux-attachment-source.txt";
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before anything copies it.
    std::ofstream(source) << "content";
    // Answers each request to save an attachment by copying the same source file to the requested
    // path, and reports a failed copy as E_FAIL.
    host->sinks.onAttachmentSaveAs = [&](LONG, LONG, BSTR target) {
        std::error_code error;
        // Overwriting lets a later save to a path already in use succeed.
        std::filesystem::copy_file(source, std::filesystem::path(TextOf(target)),
                                   std::filesystem::copy_options::overwrite_existing, error);
        return error ? E_FAIL : S_OK;
    };
    CComPtr<IAttachments> attachments;
    ASSERT_EQ(other->get_Attachments(&attachments), S_OK);
    for (const wchar_t* name : {L"a.txt", L"b.txt"}) {
        CComPtr<IAttachment> added;
        ASSERT_EQ(attachments->Add(CComBSTR(source.wstring().c_str()), CComBSTR(name), &added), S_OK);
    }
    // Drops the steps that added the attachments, so the deletion below is the only one in the
    // history.
    History().Clear();
    const std::filesystem::path undoFolder(UndoAttachmentsFolder::Path());

    ASSERT_EQ(tree->DeleteTask(4), S_OK);
    EXPECT_EQ(FilesIn(undoFolder).size(), 2u);
    // other still points to the deleted task's old object, which no longer has any attachments to
    // show.
    EXPECT_TRUE(AttachmentNames(other).empty());

    ASSERT_EQ(History().Undo(), S_OK);
    CComPtr<ITask> back;
    ASSERT_EQ(tree->GetTask(4, &back), S_OK);
    // Added as a, b and restored from the last to the first, each behind the one before, they come
    // back as b, a.
    EXPECT_EQ(AttachmentNames(back), (std::vector<std::wstring>{L"b.txt", L"a.txt"})) << "restored last first";
    EXPECT_TRUE(FilesIn(undoFolder).empty());

    // Deleting the task again has to save both attachments into the undo folder once more.
    ASSERT_EQ(History().Redo(), S_OK);
    EXPECT_EQ(FilesIn(undoFolder).size(), 2u);
    History().Clear();
    EXPECT_TRUE(FilesIn(undoFolder).empty()) << "a step cleared from the history takes its copies along";
    // Comes last because every save in this test copies from the source file.
    std::filesystem::remove(source);
}

} // namespace

} // namespace rux::model
