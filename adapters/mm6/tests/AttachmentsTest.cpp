// Attachments between tasks and topics: the Gantt side's index 0 is the
// topic's attachment 1, working copies named by attachment ID, and the copy
// of a topic's attachments into a task.

#include "adapters/mm6/attachments/TopicAttachments.h"
#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/tests/Mm6TestSupport.h"

#include "common/files/WidePath.h"

#include <sys/stat.h>

using rux::common::WideFromPath;
namespace fs = std::filesystem;

namespace rux::mm6adapter {

namespace {

// Checks that attachment changes on a Gantt task reach the topic mapped to it, and that copying a
// topic's attachments into a task does not echo back to the map. The fixture joins one task to one
// topic and keeps both attachment lists, so a test can change one side and compare counts and
// names on the other. The working copies lie in the adapter's attachments folder, where tests read
// or remove them directly. The write depths in the state must be back at 0 after each operation
// that is checked for it.
std::wstring Name(IMindMapAttachments* attachments, LONG position)
{
    CComPtr<IMindMapAttachment> attachment;
    CComBSTR name;
    EXPECT_EQ(attachments->get_Item(position, &attachment), S_OK);
    EXPECT_EQ(attachment->get_Name(&name), S_OK);
    // A null name is turned into an empty string, since std::wstring must not be built from a null
    // pointer.
    return name.m_str == nullptr ? std::wstring() : std::wstring(name.m_str);
}

LONG Count(IMindMapAttachments* attachments)
{
    // -1 keeps a failed call from passing for an empty list.
    LONG count = -1;
    EXPECT_EQ(attachments->get_Count(&count), S_OK);
    return count;
}

} // namespace

class Mm6AttachmentsTest : public Mm6AdapterTest {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, then the map, because AddMappedTask
        // needs a map to put its topic in. A fatal failure in SetUp makes gtest skip the test
        // body, so tests can rely on these fields being filled.
        Mm6AdapterTest::SetUp();
        LaunchWithMap();
        task = AddMappedTask(L"Task", &topic);
        // The adapter's attachment methods take the task's ID, not the task object.
        ASSERT_EQ(task->get_ID(&taskId), S_OK);
        ASSERT_EQ(task->get_Attachments(&ganttList), S_OK);
        ASSERT_EQ(topic->get_Attachments(&topicList), S_OK);
    }

    // Attaches a file on the Gantt side, as the user does; the adapter hears of it.
    CComPtr<IAttachment> Attach(const std::string& file, const std::string& content, const wchar_t* name)
    {
        const fs::path source = WriteFile(file, content);
        CComPtr<IAttachment> attachment;
        EXPECT_EQ(ganttList->Add(CComBSTR(WideFromPath(source).c_str()), CComBSTR(name), &attachment), S_OK);
        return attachment;
    }

    // Builds the path from the attachment's ID without looking at the disk, so it also serves to
    // show that a copy is gone.
    fs::path WorkingCopy(IAttachment* attachment)
    {
        CComBSTR id;
        EXPECT_EQ(attachment->get_ID(&id), S_OK);
        return State().attachmentsFolder.Path() / WideFromPath(id.m_str);
    }

    CComPtr<ITask> task;
    CComPtr<IMindMapTopic> topic;
    LONG taskId = 0;
    CComPtr<IAttachments> ganttList;
    CComPtr<IMindMapAttachments> topicList;
};

TEST_F(Mm6AttachmentsTest, AttachingReachesTheTopicWithItsWorkingCopy)
{
    CComPtr<IAttachment> first = Attach("a.txt", "first", L"First.txt");
    CComPtr<IAttachment> second = Attach("b.txt", "second!", L"Second.txt");
    ASSERT_EQ(Count(topicList), 2);
    EXPECT_EQ(Name(topicList, 1), L"First.txt");
    EXPECT_EQ(Name(topicList, 2), L"Second.txt");
    EXPECT_EQ(ReadText(WorkingCopy(second)), "second!");
    LONG size = 0;
    ASSERT_EQ(second->get_FileSize(&size), S_OK);
    // "second!" has 7 bytes.
    EXPECT_EQ(size, 7);
    ULONGLONG modified = 0;
    ASSERT_EQ(second->get_TimeModified(&modified), S_OK);
    EXPECT_NE(modified, 0u);
    EXPECT_TRUE(State().isModified);
    // A depth left above 0 would make the adapter go on as if it were still writing the map.
    EXPECT_EQ(State().mapWriteDepth, 0);

    // Index 1 on the Gantt side is the topic's second attachment.
    ASSERT_EQ(adapter->RenameAttachment(taskId, 1, CComBSTR(L"Renamed.txt")), S_OK);
    EXPECT_EQ(Name(topicList, 1), L"First.txt");
    EXPECT_EQ(Name(topicList, 2), L"Renamed.txt");
    // Index 0 removes the topic's attachment 1, so "Renamed.txt" moves from position 2 to position
    // 1.
    ASSERT_EQ(adapter->DeleteAttachment(taskId, 0), S_OK);
    ASSERT_EQ(Count(topicList), 1);
    EXPECT_EQ(Name(topicList, 1), L"Renamed.txt");
    EXPECT_FALSE(fs::exists(WorkingCopy(first)));
}

// A task without a topic is a failure, unlike a call during a Gantt write, which gives S_FALSE.
TEST_F(Mm6AttachmentsTest, TaskWithoutTopicFails)
{
    CComPtr<ITask> unmapped = AddTask(0, L"Unmapped");
    LONG id = 0;
    ASSERT_EQ(unmapped->get_ID(&id), S_OK);
    EXPECT_EQ(adapter->OpenAttachment(id, 0), E_FAIL);
    EXPECT_EQ(adapter->RenameAttachment(id, 0, CComBSTR(L"x")), E_FAIL);
}

TEST_F(Mm6AttachmentsTest, WhileTheGanttSideIsWrittenTheTopicKeepsItsAttachment)
{
    CComPtr<IAttachment> attachment = Attach("a.txt", "bytes", L"Kept.txt");
    const fs::path copy = WorkingCopy(attachment);
    ASSERT_TRUE(fs::exists(copy));
    // Lives to the end of the test, so both calls and the checks after them run while the Gantt
    // side counts as being written.
    GanttWriteScope writing(State());
    EXPECT_EQ(adapter->RenameAttachment(taskId, 0, CComBSTR(L"Other.txt")), S_FALSE);
    EXPECT_EQ(adapter->DeleteAttachment(taskId, 0), S_FALSE);
    EXPECT_FALSE(fs::exists(copy)); // the working copy goes all the same
    ASSERT_EQ(Count(topicList), 1);
    EXPECT_EQ(Name(topicList, 1), L"Kept.txt");
}

TEST_F(Mm6AttachmentsTest, SaveAsCopiesTheWorkingCopyAndReportsWhatFails)
{
    CComPtr<IAttachment> attachment = Attach("a.txt", "content", L"Doc.txt");
    const fs::path target = folder / "saved.txt";
    // The old text has 16 bytes and the new one 7, so a copy that did not cut the file off would
    // leave old bytes at the end.
    WriteFile("saved.txt", "older and longer");
    ASSERT_EQ(adapter->AttachmentSaveAs(taskId, 0, CComBSTR(WideFromPath(target).c_str())), S_OK);
    EXPECT_EQ(ReadText(target), "content");

    // A copy that cannot be made is a failure with its cause, not a success.
    const fs::path blocked = folder / "missing-folder" / "saved.txt";
    EXPECT_TRUE(FAILED(adapter->AttachmentSaveAs(taskId, 0, CComBSTR(WideFromPath(blocked).c_str()))));
    EXPECT_NE(TakeErrorText().find(L"could not be saved"), std::wstring::npos);
    EXPECT_FALSE(fs::exists(blocked));
    // The target can still be written, so the failure that follows can only come from the missing
    // source.
    fs::remove(WorkingCopy(attachment));
    EXPECT_TRUE(FAILED(adapter->AttachmentSaveAs(taskId, 0, CComBSTR(WideFromPath(target).c_str()))));
    EXPECT_NE(TakeErrorText().find(L"working copy is missing"), std::wstring::npos);

    EXPECT_EQ(adapter->AttachmentSaveAs(taskId, 5, CComBSTR(WideFromPath(target).c_str())), E_INVALIDARG);
}

// Of three attachments the second cannot be saved. The first is copied whole, the second is left
// as an entry without a working copy, and the third is not reached, so the task ends with 2.
TEST_F(Mm6AttachmentsTest, CopyToTaskStopsAtTheFirstFileThatCannotBeSaved)
{
    CComPtr<IMindMapTopic> source = AddTopic(Central(), L"Source");
    CComPtr<IMindMapAttachments> sourceList;
    ASSERT_EQ(source->get_Attachments(&sourceList), S_OK);
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        CComPtr<IMindMapAttachment> added;
        // Each file holds its own name as text, so its content tells which one was copied;
        // "one.txt" also explains the size of 7 below.
        ASSERT_EQ(sourceList->Add(CComBSTR(WideFromPath(WriteFile(name, name)).c_str()), &added), S_OK);
    }
    // The second attachment's bytes are missing from the map.
    CComBSTR xml;
    ASSERT_EQ(source->get_Xml(&xml), S_OK);
    std::wstring text(xml.m_str);
    const std::size_t first = text.find(L"mmarch://");
    // Starts one character further on, so the first address is not found again. If there were no
    // address at all, npos + 1 would wrap to 0 and this search would fail too, so checking the
    // second is enough.
    const std::size_t second = text.find(L"mmarch://", first + 1);
    ASSERT_NE(second, std::wstring::npos);
    text.insert(second + 9, L"gone-");
    ASSERT_EQ(source->put_Xml(CComBSTR(text.c_str())), S_OK);

    EXPECT_TRUE(FAILED(CopyMmAttachmentsToTask(State(), task, source)));
    LONG copied = 0;
    ASSERT_EQ(ganttList->get_Count(&copied), S_OK);
    ASSERT_EQ(copied, 2);
    CComPtr<IAttachment> one;
    CComPtr<IAttachment> two;
    ASSERT_EQ(ganttList->Item(0, &one), S_OK);
    ASSERT_EQ(ganttList->Item(1, &two), S_OK);
    EXPECT_EQ(ReadText(WorkingCopy(one)), "one.txt");
    LONG size = 0;
    ASSERT_EQ(one->get_FileSize(&size), S_OK);
    EXPECT_EQ(size, 7);
    CComBSTR name;
    ASSERT_EQ(two->get_FileName(&name), S_OK);
    EXPECT_EQ(std::wstring(name.m_str), L"two.txt");
    EXPECT_FALSE(fs::exists(WorkingCopy(two)));
    // The new Gantt attachments are the adapter's own writing: they do not come back to a topic.
    EXPECT_EQ(Count(sourceList), 3);
    // The task is mapped to this topic, so without the guard the two new entries would have been
    // attached here.
    EXPECT_EQ(Count(topicList), 0);
    // The guard is released although the copy ended early.
    EXPECT_EQ(State().ganttWriteDepth, 0);
}

} // namespace rux::mm6adapter
