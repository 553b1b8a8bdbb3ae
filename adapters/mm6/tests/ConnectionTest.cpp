// The connection to the map program: the host ids it accepts, the launch and
// its error, the two subscriptions, the guards against the adapter's own
// echoes, and the working folder Connect empties.

#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/tests/Mm6TestSupport.h"

#include "common/files/AttachmentFiles.h"
#include "common/files/WidePath.h"

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

using rux::common::GetUserAttachmentsFolder;
using rux::common::PathFromWide;
using rux::common::WideFromPath;
namespace fs = std::filesystem;

namespace rux::mm6adapter {

namespace {

// Follows the link to the map program through launch, subscription, pause and reconnection.
// LaunchMindManager fills the application and the two event sources in the state; AdviseMmEvents
// and UnadviseMmEvents renew or drop the subscriptions, whose masks, switches and sink counts are
// read directly. The guards are tested by making a change inside their scope and looking at the
// topic, the depth and the log. The last tests lay out working files of several owners and check
// which of them Connect removes.
LONG KindMask(IMindMapSubscription* subscription)
{
    LONG mask = 0;
    EXPECT_EQ(subscription->get_KindMask(&mask), S_OK);
    return mask;
}

bool Enabled(IMindMapSubscription* subscription)
{
    VARIANT_BOOL on = VARIANT_FALSE;
    EXPECT_EQ(subscription->get_Enabled(&on), S_OK);
    return on != VARIANT_FALSE;
}

// The id of a process that has ended.
pid_t EndedProcess()
{
    // The child leaves through _exit, which runs none of the exit handlers and flushes none of the
    // streams it inherited from the test program.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Waiting also reaps the child; until then its ID would still belong to a zombie and look like
    // an existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

// The comparison is exact: a trailing space, other case or another version number is refused. An
// unknown or null ID is an ordinary "no" with S_OK, and only a missing result pointer is an error.
TEST_F(Mm6AdapterTest, SupportsOnlyTheVersionSixHostIdExactly)
{
    const struct {
        const wchar_t* id;
        bool supported;
    } cases[] = {{L"MindManager.Application.6", true},
                 {L"MindManager.Application.6 ", false},
                 {L"mindmanager.application.6", false},
                 {L"MindManager.Application.5", false},
                 {L"", false},
                 {nullptr, false}};
    for (const auto& c : cases) {
        // Starts as TRUE, so a "no" has to be written by the call.
        VARIANT_BOOL supported = VARIANT_TRUE;
        CComBSTR id(c.id);
        ASSERT_EQ(adapter->SupportsHostApp(c.id ? id.m_str : nullptr, &supported), S_OK);
        EXPECT_EQ(supported != VARIANT_FALSE, c.supported) << (c.id ? "" : "null");
    }
    EXPECT_EQ(adapter->SupportsHostApp(CComBSTR(L"MindManager.Application.6"), nullptr), E_POINTER);
}

TEST_F(Mm6AdapterTest, LaunchSubscribesToObjectAndDocumentEvents)
{
    ASSERT_EQ(LaunchMindManager(State()), S_OK);
    ASSERT_TRUE(State().mmApplication);
    ASSERT_TRUE(State().objectEventSource && State().documentEventSource);
    // 7 is 1 + 2 + 4, and the 96 of the document events is 32 + 64.
    EXPECT_EQ(KindMask(State().objectEventSource), 7);
    EXPECT_EQ(KindMask(State().documentEventSource), 96);
    // A cookie of 0 means no subscription, as the check after UnadviseMmEvents shows.
    EXPECT_NE(State().objectCookie, 0u);
    EXPECT_NE(State().documentCookie, 0u);
    VARIANT_BOOL deferred = VARIANT_TRUE;
    ASSERT_EQ(State().objectEventSource->get_Deferred(&deferred), S_OK);
    EXPECT_EQ(deferred, VARIANT_FALSE);

    // Subscribing again lets go of the subscriptions before: the sinks hear each event once.
    CComPtr<IMindMapSubscription> first = State().objectEventSource;
    ASSERT_EQ(AdviseMmEvents(State()), S_OK);
    EXPECT_EQ(SinkConnections(first), 0u);
    EXPECT_EQ(SinkConnections(State().objectEventSource), 1u);

    // A host's application brings the reload and close events instead of 64.
    ASSERT_EQ(UnadviseMmEvents(State()), S_OK);
    EXPECT_FALSE(State().objectEventSource || State().documentEventSource);
    EXPECT_EQ(State().objectCookie, 0u);
    // The mode is read when subscribing, so it has to be set before AdviseMmEvents; changing it
    // later needs a new subscription.
    State().hostMode = true;
    ASSERT_EQ(AdviseMmEvents(State()), S_OK);
    // 416 is 32 + 128 + 256: compared with 96, the 32 stays and 64 gives way to two other kinds.
    EXPECT_EQ(KindMask(State().documentEventSource), 416);
}

TEST_F(Mm6AdapterTest, MissingMapProgramGivesTheLaunchError)
{
    RegisterMapProgram(false);
    const HRESULT hr = LaunchMindManager(State());
    const std::wstring error = TakeErrorText();
    // Registered again before the checks, so the tests that follow find the map program whatever
    // happens here.
    RegisterMapProgram(true);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(error, L"Failed to launch MindManager 6");
    EXPECT_FALSE(State().mmApplication);
    // A failed launch leaves no half-made connection behind in the state.
    EXPECT_FALSE(State().objectEventSource || State().documentEventSource);
}

TEST_F(Mm6AdapterTest, WriterFailingHalfWayRestoresDepthAndEvents)
{
    LaunchWithMap();
    // The task has a topic but the model does not know it: the topic gets the
    // attachment, then the model's failure ends the writer.
    CComPtr<IMindMapTopic> topic;
    {
        // Added behind the adapter's back: the map's event would make it a task.
        MmEventsPause quiet(State());
        topic = AddTopic(Central(), L"Orphan");
    }
    // Entered by hand under an ID that no Gantt task has, so finding the topic succeeds and the
    // model's part fails.
    State().taskTopics[4242] = topic;
    const fs::path source = WriteFile("notes.txt", "notes");
    MarkLog();
    const HRESULT hr = adapter->AddAttachment(4242, 0, CComBSTR(WideFromPath(source).c_str()), CComBSTR(L"notes.txt"));
    EXPECT_TRUE(FAILED(hr));
    // The early return must still undo the guard; otherwise later changes in the map would not be
    // heard.
    EXPECT_EQ(State().mapWriteDepth, 0);
    EXPECT_TRUE(Enabled(State().objectEventSource));
    // Set only on success: the flag stays off although the topic was already changed.
    EXPECT_FALSE(State().isModified);
    const std::string log = LogSince();
    EXPECT_NE(log.find("Begin disable events"), std::string::npos);
    EXPECT_NE(log.find("End enable events"), std::string::npos);
    CComPtr<IMindMapAttachments> attachments;
    LONG count = 0;
    ASSERT_EQ(topic->get_Attachments(&attachments), S_OK);
    ASSERT_EQ(attachments->get_Count(&count), S_OK);
    // The attachment stays at the topic: the failure restores depth and events but does not undo
    // the write to the map.
    EXPECT_EQ(count, 1);
}

TEST_F(Mm6AdapterTest, NotificationsWhileTheGanttSideIsWrittenAreDroppedSilently)
{
    LaunchWithMap();
    CComPtr<IMindMapTopic> topic;
    AddMappedTask(L"Task", &topic);
    // taskTopics is keyed by task ID, so its first key is the ID the adapter's methods need.
    const LONG id = State().taskTopics.begin()->first;
    const fs::path source = WriteFile("plan.txt", "plan");
    GanttWriteScope writing(State());
    // Marked after the setup, so only the two calls below can add to the part of the log that is
    // searched.
    MarkLog();
    EXPECT_EQ(adapter->AddAttachment(id, 0, CComBSTR(WideFromPath(source).c_str()), CComBSTR(L"plan.txt")), S_FALSE);
    EXPECT_EQ(adapter->RenameAttachment(id, 0, CComBSTR(L"other.txt")), S_FALSE);
    // The call is dropped before the handler writes its trace line.
    EXPECT_EQ(LogSince().find("RuxMm5Adapter::OnAddAttachment"), std::string::npos);
    CComPtr<IMindMapAttachments> attachments;
    LONG count = -1;
    ASSERT_EQ(topic->get_Attachments(&attachments), S_OK);
    ASSERT_EQ(attachments->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(Mm6AdapterTest, EventsPauseSwitchesTheObjectEventsOffAndOnWithTrace)
{
    ASSERT_EQ(LaunchMindManager(State()), S_OK);
    MarkLog();
    {
        MmEventsPause pause(State());
        EXPECT_FALSE(Enabled(State().objectEventSource));
        EXPECT_TRUE(Enabled(State().documentEventSource)); // never switched off
    }
    EXPECT_TRUE(Enabled(State().objectEventSource));
    const std::string log = LogSince();
    std::size_t at = 0;
    for (const char* line :
         {"Begin disable events", "End disable events", "Begin enable events", "End enable events"}) {
        // Each search starts where the last line was found, so the four lines must come in this
        // order. After a miss, at is npos and the remaining searches fail too.
        at = log.find(line, at);
        EXPECT_NE(at, std::string::npos) << line;
    }
}

TEST_F(Mm6AdapterTest, ConnectEmptiesOnlyThisInstancesWorkingFolder)
{
    // Another running instance's working copy, and a folder left by one that ended.
    const fs::path shared = PathFromWide(GetUserAttachmentsFolder()) / "Open";
    const fs::path running = shared / (std::to_string(::getppid()) + "-0");
    // No process has this ID any more, so Connect may clear the folder away.
    const fs::path ended = shared / (std::to_string(EndedProcess()) + "-3");
    for (const fs::path& other : {running, ended}) {
        fs::create_directories(other);
        std::ofstream(other / "{copy}") << "bytes";
    }
    // Lies beside "Open", not in a folder of an instance, and is removed without asking for an
    // owner.
    const fs::path leftover = PathFromWide(GetUserAttachmentsFolder()) / "left-by-an-old-run";
    std::ofstream(leftover) << "old";
    const fs::path own = State().attachmentsFolder.Path() / "{own}";
    std::ofstream(own) << "mine";

    for (int time = 0; time < 2; ++time) { // every Connect empties it
        ASSERT_EQ(adapter->Connect(host->Document()), S_OK);
        EXPECT_FALSE(fs::exists(own));
        EXPECT_FALSE(fs::exists(leftover));
        EXPECT_TRUE(fs::exists(running / "{copy}"));
        EXPECT_FALSE(fs::exists(ended));
        // Written again so that the second Connect has something to remove.
        std::ofstream(own) << "mine";
    }
    // Connect spares this folder, so the test has to remove it.
    fs::remove_all(running);
}

TEST_F(Mm6AdapterTest, SecondAdapterConnectingKeepsTheFirstOnesWorkingCopies)
{
    LaunchWithMap();
    CComPtr<ITask> task = AddMappedTask(L"Task");
    LONG id = 0;
    ASSERT_EQ(task->get_ID(&id), S_OK);
    const fs::path source = WriteFile("report.txt", "report");
    CComPtr<IAttachments> attachments;
    CComPtr<IAttachment> attachment;
    ASSERT_EQ(task->get_Attachments(&attachments), S_OK);
    ASSERT_EQ(attachments->Add(CComBSTR(WideFromPath(source).c_str()), CComBSTR(L"report.txt"), &attachment), S_OK);
    CComBSTR attachmentId;
    ASSERT_EQ(attachment->get_ID(&attachmentId), S_OK);
    const fs::path copy = State().attachmentsFolder.Path() / WideFromPath(attachmentId.m_str);
    ASSERT_TRUE(fs::exists(copy));

    // Both adapters live in one process and share one document, so the process ID alone cannot
    // keep their folders apart.
    CComPtr<RuxMm5Adapter> second = MakeComObject<RuxMm5Adapter>();
    ASSERT_EQ(second->Connect(host->Document()), S_OK);
    EXPECT_TRUE(fs::exists(copy));
    second->Disconnect();
    // Releasing the last reference runs the destructor, a second point at which a folder is
    // emptied.
    second.Release(); // its destructor empties only its own folder too
    EXPECT_TRUE(fs::exists(copy));
}

} // namespace rux::mm6adapter
