// The Edit commands: the task clipboard stream byte for byte, damaged blocks,
// cut, copy and paste of task subtrees as single undo steps, undo and redo
// from the menus, and when each command is enabled.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/actions/EditActions.h"
#include "app/shell/actions/TaskClipboardStream.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "common/files/DocumentBounds.h"
#include "common/files/TaskNestingBound.h"
#include "platform/clipboard/ClipboardBytes.h"
#include "platform/clipboard/ClipboardFormats.h"
#include "platform/controls/CommonControls.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>

#include <cmath>
#include <cstring>
#include <limits>

namespace rux::shell::testing {

namespace {

// Two records: task 7 with ink, and its subtask 9 (a milestone whose name
// needs a surrogate pair), then the terminator.
const std::vector<std::uint8_t> kGoldenStream = {
    0x07, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x41, 0x00, 0x62, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x08, 0xF9, 0xE5, 0x40, 0x00, 0x00, 0x00, 0x00, 0x50, 0xF9, 0xE5, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x40, 0x01, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x06, 0x00, 0x00, 0x00, 0x49,
    0x00, 0x6E, 0x00, 0x6B, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00,
    0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x20, 0xF9, 0xE5, 0x40, 0x00, 0x00, 0x00, 0x00, 0x20, 0xF9, 0xE5, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
    0x00, 0x00, 0x00, 0x4E, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
};

// The records behind kGoldenStream; fields not set here keep the defaults of ClipboardTaskRecord.
// A change to either must be made in both, or the byte comparison fails.
std::vector<ClipboardTaskRecord> GoldenRecords()
{
    ClipboardTaskRecord parent;
    parent.id = 7;
    parent.name = L"Ab";
    parent.priority = 2;
    parent.startDate = 45000.25;
    parent.endDate = 45002.5;
    parent.duration = 2.0;
    parent.durationUnit = 1;
    parent.percentComplete = 50;
    parent.isMilestone = 0;
    parent.bitmappedTask = -1;
    parent.tabletData = L"Ink";
    parent.color = 0x0000FF;
    ClipboardTaskRecord child;
    child.id = 9;
    // The second character lies outside the 16-bit range and is stored as a surrogate pair, so
    // this name takes three 16-bit units where the parent's takes two.
    child.name = L"\u00E9\U0001F600";
    child.startDate = child.endDate = 45001.0;
    child.isMilestone = -1;
    child.notes = L"N";
    child.color = -1;
    // Names the record before it; a record without a parent in the stream carries 0.
    child.parentId = 7;
    return {parent, child};
}

// Returns a copy of the golden bytes with value written over them from offset on. The size of T
// decides how many bytes change, so callers name T: Patched<std::uint16_t> changes two bytes,
// while a plain int literal would change four.
template <typename T>
std::vector<std::uint8_t> Patched(std::size_t offset, T value)
{
    std::vector<std::uint8_t> bytes = kGoldenStream;
    // memcpy checks no bounds, so offset + sizeof(T) must stay within the stream. The bytes are
    // written in the machine's own order.
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
    return bytes;
}

LONG Id(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

// Takes the length from the BSTR, so characters after an embedded null are kept; a null BSTR
// becomes an empty string.
std::wstring Text(const CComBSTR& text)
{
    return text ? std::wstring(static_cast<BSTR>(text), text.Length()) : std::wstring();
}

// A task, its subtree and its links as the comparisons need them.
struct TaskShape {
    std::wstring name;
    std::wstring notes;
    std::vector<TaskShape> subtasks;
    // The default comparison descends through the vector, so two shapes are equal only if names,
    // notes, order and nesting all match. IDs are not part of a shape, because a pasted copy may
    // get new ones.
    bool operator==(const TaskShape&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails. A Summary holding
// First and Second prints as Summary(First()Second()).
void PrintTo(const TaskShape& shape, std::ostream* out)
{
    *out << QString::fromStdWString(shape.name).toStdString() << "(";
    for (const TaskShape& subtask : shape.subtasks)
        PrintTo(subtask, out);
    *out << ")";
}

// Calls itself once per level, so it suits shallow trees and not the chains of thousands of levels
// further down. Subtasks keep the order of ITasks, whose index starts at 0.
TaskShape ShapeOf(ITask* task)
{
    TaskShape shape;
    CComBSTR name, notes;
    task->get_Name(&name);
    task->get_Notes(&notes);
    shape.name = Text(name);
    shape.notes = Text(notes);
    CComPtr<ITasks> subtasks;
    LONG count = 0;
    task->get_Subtasks(&subtasks);
    subtasks->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> subtask;
        subtasks->Item(index, &subtask);
        shape.subtasks.push_back(ShapeOf(subtask));
    }
    return shape;
}

// A block of records, each nested in the one before.
std::vector<std::uint8_t> ChainStream(std::size_t levels)
{
    std::vector<std::uint8_t> stream;
    for (std::size_t level = 0; level < levels; ++level) {
        ClipboardTaskRecord record;
        record.id = static_cast<std::int32_t>(1000 + level);
        record.startDate = record.endDate = 45001.0;
        record.duration = 1;
        // IDs count up from 1000. The first record is a root and each later one names the ID just
        // before its own, so three levels have the parents 0, 1000 and 1001.
        record.parentId = level == 0 ? 0 : record.id - 1;
        AppendClipboardTask(stream, record);
    }
    AppendClipboardStreamEnd(stream);
    return stream;
}

} // namespace

// Checks both directions against fixed bytes, so a change made alike in the writer and the reader,
// which a mere round trip would not notice, still fails here.
TEST(TaskClipboardStreamTest, WritesAndReadsTheGoldenBytes)
{
    std::vector<std::uint8_t> stream;
    for (const ClipboardTaskRecord& record : GoldenRecords())
        ASSERT_TRUE(AppendClipboardTask(stream, record));
    AppendClipboardStreamEnd(stream);
    EXPECT_EQ(stream, kGoldenStream);

    const auto records = ReadClipboardStream(kGoldenStream);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_TRUE((*records)[0] == GoldenRecords()[0]);
    EXPECT_TRUE((*records)[1] == GoldenRecords()[1]);

    // A block larger than its stream: what follows the terminator is not read.
    std::vector<std::uint8_t> padded = kGoldenStream;
    padded.insert(padded.end(), 64, 0xAB);
    EXPECT_EQ(ReadClipboardStream(padded)->size(), 2u);
    // A terminator alone is a valid stream with no tasks, unlike a stream of no bytes at all,
    // which is refused.
    const std::vector<std::uint8_t> onlyEnd = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(ReadClipboardStream(onlyEnd)->empty());

    ClipboardTaskRecord unencodable;
    unencodable.id = 1;
    // A high surrogate without its low half cannot be encoded in UTF-16. The append must then
    // leave the stream as it was, since half a record would spoil the whole block.
    unencodable.notes = std::wstring(1, static_cast<wchar_t>(0xD800));
    std::vector<std::uint8_t> untouched;
    EXPECT_FALSE(AppendClipboardTask(untouched, unencodable));
    EXPECT_TRUE(untouched.empty());
}

TEST(TaskClipboardStreamTest, RefusesDamagedStreams)
{
    // Tries each shorter length, from 0 bytes up to one byte less than the whole. A cut block must
    // never pass for a shorter list of tasks, not even where the cut falls between two records.
    for (std::size_t length = 0; length < kGoldenStream.size(); ++length)
        EXPECT_FALSE(ReadClipboardStream(std::span(kGoldenStream).first(length))) << "cut after " << length;

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The offsets count into kGoldenStream, so a change of its layout moves them. Offset 0 holds
    // the first task's ID and 74 the second's. Offset 142 holds the second task's parent: 7 is
    // right, 8 is an ID that no record has, and 9 is the task itself.
    const Case cases[] = {
        {"odd name length", Patched<std::uint32_t>(4, 3)},
        {"name longer than the block", Patched<std::uint32_t>(4, 0x7FFFFFFF)},
        {"notes count at the top of the range", Patched<std::uint32_t>(132, 0xFFFFFFFF)},
        {"task ID 0", Patched<std::int32_t>(0, 0)},
        {"negative task ID", Patched<std::int32_t>(74, -2)},
        {"parent that never came", Patched<std::int32_t>(142, 8)},
        {"task is its own parent", Patched<std::int32_t>(142, 9)},
        {"subtask repeats its parent's ID", Patched<std::int32_t>(74, 7)},
        {"start date not a number", Patched<double>(16, std::numeric_limits<double>::quiet_NaN())},
        {"end date beyond the calendar", Patched<double>(24, 1e300)},
        {"negative duration", Patched<double>(32, -1.0)},
        {"infinite duration", Patched<double>(108, std::numeric_limits<double>::infinity())},
        {"lone surrogate in a name", Patched<std::uint16_t>(86, 0x0041)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ReadClipboardStream(c.bytes)) << c.what;
}

// A text no document could hold would paste into a document that never opens
// again: the stream is refused; one at the bound, counted as a document counts, is read.
TEST(TaskClipboardStreamTest, RefusesTextsLongerThanADocumentHolds)
{
    // The line break counts as one character, which is what lets this text through. For a bound of
    // 10 it would have 5 + 2 + 4 = 11 characters, counted as 10, while the text below would have
    // 11 with no line break to shorten the count.
    const std::wstring lines = std::wstring(rux::common::kMaxTextLength / 2, L'a') + L"\r\n" +
                               std::wstring(rux::common::kMaxTextLength / 2 - 1, L'b');
    const std::wstring longer = std::wstring(rux::common::kMaxTextLength + 1, L'c');
    const struct {
        std::wstring ClipboardTaskRecord::*text;
        const std::wstring* value;
        bool read;
    } rows[] = {
        {&ClipboardTaskRecord::notes, &lines, true},
        {&ClipboardTaskRecord::notes, &longer, false},
        {&ClipboardTaskRecord::name, &longer, false},
        {&ClipboardTaskRecord::tabletData, &longer, false},
    };
    for (const auto& row : rows) {
        ClipboardTaskRecord record;
        record.id = 1;
        record.*row.text = *row.value;
        std::vector<std::uint8_t> stream;
        // The writer accepts the overlong text, so the refusal below comes from the reader alone.
        ASSERT_TRUE(AppendClipboardTask(stream, record));
        AppendClipboardStreamEnd(stream);
        EXPECT_EQ(ReadClipboardStream(stream).has_value(), row.read) << row.value->size();
    }
}

// Runs the edit commands in a started shell, on its own task tree and clipboard. Tests select by
// clicking and start commands through the frame window, or call Edits() where they need the
// HRESULT.
class EditActionsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
        format = Central().TaskClipboardFormat();
        Chart()->ClearUndoRedo();
    }
    void TearDown() override
    {
        tree.Release();
        Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
    }

    // A parentId of 0 adds a root task. The check is an EXPECT because GoogleTest's ASSERT macros
    // work only in functions returning void; after a failure the test goes on with whatever task
    // holds.
    CComPtr<ITask> Add(LONG parentId, const wchar_t* name)
    {
        CComPtr<ITask> task;
        EXPECT_EQ(tree->AddTask(parentId, -1, CComBSTR(name), &task), S_OK);
        return task;
    }

    void Select(ITask* task, bool add = false) { ClickTask(task, add); }

    // Clicks the tree below its last row.
    void SelectNothing()
    {
        // Works only while the rows end above this position; a long expanded tree would have a row
        // under the click.
        ClickTaskTree(400, false);
        CComPtr<ITask> none;
        ASSERT_EQ(Chart()->get_SelectedTask(&none), S_FALSE);
    }

    bool Enabled(UINT command) { return Frame().Window().QueryCommand(command).enabled; }

    std::wstring LatestUndoCaption()
    {
        CComBSTR caption;
        Chart()->GetUndoActionCaption(1, &caption);
        return Text(caption);
    }

    std::vector<std::uint8_t> ClipboardStream()
    {
        // Reads at most 1 << 24 bytes, which is 16 MiB. A missing format gives an empty vector,
        // which ReadClipboardStream refuses, so a caller's check fails cleanly.
        auto bytes = clipboard::GetBytes(nullptr, format, 1 << 24);
        return bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end()) : std::vector<std::uint8_t>();
    }

    TaskShape RootShape(LONG index)
    {
        CComPtr<ITasks> roots;
        CComPtr<ITask> task;
        tree->get_RootTasks(&roots);
        roots->Item(index, &task);
        return task ? ShapeOf(task) : TaskShape{};
    }

    LONG RootCount()
    {
        CComPtr<ITasks> roots;
        LONG count = 0;
        tree->get_RootTasks(&roots);
        roots->get_Count(&count);
        return count;
    }

    CComPtr<ITaskTree> tree;
    UINT format = 0;
};

TEST_F(EditActionsTest, CopyAndPasteCarryASummaryWithItsSubtreeAsOneUndoStep)
{
    tree->DeleteAllTasks();
    CComPtr<ITask> summary = Add(0, L"Summary");
    summary->put_Notes(CComBSTR(L"Summary notes"));
    CComPtr<ITask> first = Add(Id(summary), L"First");
    CComPtr<ITask> second = Add(Id(summary), L"Second");
    CComPtr<ITask> deep = Add(Id(second), L"Deep");
    deep->put_Notes(CComBSTR(L"Deep notes"));
    ASSERT_EQ(tree->DependencyLink(Id(first), Id(second), dtFinishToStart), S_OK);
    const TaskShape copied = ShapeOf(summary);

    // The summary and one of its subtasks selected: the subtask travels once, with its parent.
    Select(summary);
    Select(first, true);
    ASSERT_TRUE(Enabled(kEditCopy));
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kEditCopy));
    const std::vector<std::uint8_t> stream = ClipboardStream();
    const auto records = ReadClipboardStream(stream);
    ASSERT_TRUE(records);
    // Summary brings First, Second and Deep with it, which makes 4. A count of 5 would mean that
    // First was written again for its own selection.
    ASSERT_EQ(records->size(), 4u);
    EXPECT_EQ((*records)[0].parentId, 0);
    EXPECT_EQ((*records)[1].parentId, Id(summary));
    // Deep comes last and points back to Second, so the parent stands in the stream before its
    // subtask.
    EXPECT_EQ((*records)[3].parentId, Id(second));
    EXPECT_EQ(std::vector<std::uint8_t>(stream.end() - 4, stream.end()),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}))
        << "the block is exactly the stream";

    // Into an empty document the tasks keep their IDs.
    const LONG summaryId = Id(summary), firstId = Id(first), secondId = Id(second), deepId = Id(deep);
    const std::map<LONG, LONG> sameIds = {
        {summaryId, summaryId}, {firstId, firstId}, {secondId, secondId}, {deepId, deepId}};
    tree->DeleteAllTasks();
    Chart()->ClearUndoRedo();
    ASSERT_TRUE(Enabled(kEditPaste));
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kEditPaste));
    EXPECT_EQ(Central().Edits().IdMap(), sameIds);
    EXPECT_EQ(RootShape(0), copied);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LatestUndoCaption(), L"Paste");

    // Again into the same document: new IDs, the same shape, appended at the root.
    SelectNothing();
    EXPECT_EQ(Central().Edits().OnEditPaste(), S_OK);
    ASSERT_EQ(RootCount(), 2);
    EXPECT_EQ(RootShape(1), copied);
    // The first pasted copy still occupies the IDs of the stream, so all four must be replaced.
    for (const auto& [streamId, newId] : Central().Edits().IdMap())
        EXPECT_NE(streamId, newId);
    // The stream carries no links: the pasted copy has none.
    CComPtr<ITask> pastedFirst;
    // First was linked to Second when it was copied, so a count of 0 shows that the link stayed
    // behind. The count starts at -1, so that a call that writes nothing cannot pass.
    tree->GetTask(Central().Edits().IdMap().at(firstId), &pastedFirst);
    CComPtr<ITaskDependencies> links;
    LONG linkCount = -1;
    pastedFirst->get_Successors(&links);
    links->get_Count(&linkCount);
    EXPECT_EQ(linkCount, 0);

    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kEditUndo));
    EXPECT_EQ(RootCount(), 1);
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kEditRedo));
    EXPECT_EQ(RootCount(), 2);
}

TEST_F(EditActionsTest, PasteGoesUnderTheSelectedTaskAndLeavesInkOutUnlessTheTaskIsInk)
{
    tree->DeleteAllTasks();
    std::vector<std::uint8_t> stream;
    for (ClipboardTaskRecord record : GoldenRecords()) {
        record.bitmappedTask = record.id == 7 ? 0 : -1; // the ink belongs to the plain task: it stays behind
        // Both records carry the same ink data, so only the flag can decide which pasted task
        // keeps it.
        record.tabletData = L"AAUcA4CABA==";
        ASSERT_TRUE(AppendClipboardTask(stream, record));
    }
    AppendClipboardStreamEnd(stream);
    CComPtr<ITask> target = Add(0, L"Target");
    Select(target);
    EXPECT_EQ(Central().Edits().ReadClipboardTasks(stream), S_OK);
    CComPtr<ITasks> subtasks;
    LONG count = 0;
    target->get_Subtasks(&subtasks);
    subtasks->get_Count(&count);
    // Only task 7 lands directly under Target. Task 9 keeps its place below task 7 and is
    // therefore fetched through IdMap, whose keys are the IDs of the stream.
    ASSERT_EQ(count, 1);
    CComPtr<ITask> plain, ink;
    subtasks->Item(0, &plain);
    tree->GetTask(Central().Edits().IdMap().at(9), &ink);
    ASSERT_TRUE(plain && ink);
    CComBSTR plainInk, inkData, name, notes;
    // Each flag starts as the opposite of its expected value, so a getter that writes nothing
    // cannot pass.
    VARIANT_BOOL plainIsInk = VARIANT_TRUE, isInk = VARIANT_FALSE;
    plain->get_BitmappedTask(&plainIsInk);
    plain->get_TabletData(&plainInk);
    plain->get_Notes(&notes);
    ink->get_BitmappedTask(&isInk);
    ink->get_TabletData(&inkData);
    ink->get_Name(&name);
    EXPECT_EQ(plainIsInk, VARIANT_FALSE);
    EXPECT_EQ(Text(plainInk), L"");
    EXPECT_EQ(Text(notes), L"") << "an empty text pastes as an empty value";
    EXPECT_EQ(isInk, VARIANT_TRUE);
    EXPECT_EQ(Text(inkData), L"AAUcA4CABA==");
    EXPECT_EQ(Text(name), L"\u00E9\U0001F600");
    LONG color = 0;
    CComPtr<ITaskAppearance> appearance;
    plain->get_Appearance(&appearance);
    appearance->get_Color(&color);
    EXPECT_EQ(color, 0x0000FF);
}

TEST_F(EditActionsTest, PastedTasksKeepTheirDurationsAndOffsetsUnderATaskWithAPredecessor)
{
    constexpr DATE kMonday20 = 45005, kMonday27 = 45012;
    tree->DeleteAllTasks();
    CComPtr<ITask> before = Add(0, L"Before");
    before->put_StartDate(kMonday27);
    before->put_Duration(5); // to Friday 31
    CComPtr<ITask> target = Add(0, L"Target");
    // The finish-to-start link pushes Target behind the end of Before, to a start later than 45012
    // + 7 = 45019.
    ASSERT_EQ(tree->DependencyLink(Id(before), Id(target), dtFinishToStart), S_OK);
    DATE targetStart = 0, targetEnd = 0;
    target->get_StartDate(&targetStart);
    target->get_EndDate(&targetEnd);
    ASSERT_GT(targetStart, kMonday27 + 7) << "the link allows no task below the target before it";
    Chart()->ClearUndoRedo();

    // Two tasks a week apart, both earlier than the link allows below the target.
    std::vector<std::uint8_t> stream;
    const struct {
        LONG id;
        DATE start, end;
        double duration;
    } copied[] = {{50, kMonday20, kMonday20 + 2, 3}, {51, kMonday27, kMonday27 + 1, 2}};
    // A record's end is the day the work ends: Monday plus 2 is Wednesday, the third day of a task
    // of 3 days, and Monday plus 1 is Tuesday for a task of 2.
    for (const auto& c : copied) {
        ClipboardTaskRecord record;
        record.id = c.id;
        record.name = L"Copied";
        record.startDate = c.start;
        record.endDate = c.end;
        record.duration = c.duration;
        record.durationUnit = duDay;
        ASSERT_TRUE(AppendClipboardTask(stream, record));
    }
    AppendClipboardStreamEnd(stream);
    Select(target);
    ASSERT_EQ(Central().Edits().ReadClipboardTasks(stream), S_OK);

    DATE start[2] = {}, end[2] = {};
    double duration[2] = {};
    for (int i = 0; i < 2; ++i) {
        CComPtr<ITask> pasted;
        ASSERT_EQ(tree->GetTask(Central().Edits().IdMap().at(copied[i].id), &pasted), S_OK);
        pasted->get_StartDate(&start[i]);
        pasted->get_EndDate(&end[i]);
        pasted->get_Duration(&duration[i]);
        EXPECT_EQ(duration[i], copied[i].duration) << i;
    }
    EXPECT_EQ(start[0], targetStart) << "the block starts where the link allows";
    // The block moves as a whole: the earlier task goes to the link's date and the later one
    // follows by the same distance. Moving each task to that date by itself would give 0.
    EXPECT_EQ(start[1] - start[0], 7) << "the tasks keep their offset";
    DATE grownStart = 0, grownEnd = 0;
    target->get_StartDate(&grownStart);
    target->get_EndDate(&grownEnd);
    EXPECT_LE(grownStart, start[0]);
    EXPECT_GE(grownEnd, end[1]) << "the new parent holds the pasted tasks";

    EXPECT_EQ(UndoSteps(), 1);
    // The one step must also take back the growth of Target, so its dates are compared with those
    // read before the paste.
    Chart()->Undo(1);
    VARIANT_BOOL hasSubtasks = VARIANT_TRUE;
    target->get_HasSubtasks(&hasSubtasks);
    target->get_StartDate(&grownStart);
    target->get_EndDate(&grownEnd);
    EXPECT_EQ(hasSubtasks, VARIANT_FALSE);
    EXPECT_EQ(grownStart, targetStart);
    EXPECT_EQ(grownEnd, targetEnd);
}

// A chain of tasks nested deeper than the call stack could follow one call per
// level is copied whole; pasted, it would nest deeper than a document may hold.
TEST_F(EditActionsTest, AChainNestedTenThousandLevelsDeepIsCopiedAndItsPasteRefused)
{
    // Ten times the 1000 levels that the refusal message names as the bound. Copying has no such
    // limit here; only the paste is refused.
    constexpr LONG kDepth = 10000;
    tree->DeleteAllTasks();
    Chart()->SetRedrawTree(VARIANT_FALSE);
    CComPtr<ITask> top = Add(0, L"Top");
    LONG parentId = Id(top);
    // Each new task becomes the parent of the next. The loop starts at 1 because Top is the first
    // level, so the tree ends with exactly 10000 tasks.
    for (LONG level = 1; level < kDepth; ++level)
        parentId = Id(Add(parentId, L"Deep"));
    Chart()->SetRedrawTree(VARIANT_TRUE);
    // Folded, the chain takes a single row, which leaves empty space below it for the click in
    // SelectNothing.
    top->put_Collapsed(VARIANT_TRUE);
    Chart()->ClearUndoRedo();
    Select(top);
    ASSERT_EQ(Central().Edits().OnEditCopy(), S_OK);
    const auto records = ReadClipboardStream(ClipboardStream());
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), std::size_t(kDepth));
    // The last record, at index 9999, must name the ID of the one at index 9998 as its parent.
    EXPECT_EQ(records->back().parentId, (*records)[kDepth - 2].id);

    SelectNothing();
    // Pasted, it would nest deeper than a document may: refused whole.
    dialogs.messages.clear();
    EXPECT_EQ(Central().Edits().OnEditPaste(), kTooDeepClipboardTasks);
    EXPECT_EQ(RootCount(), 1);
    EXPECT_EQ(TaskCount(), kDepth);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(EditActionsTest, CutCopiesAndDeletesAsOneUndoStep)
{
    tree->DeleteAllTasks();
    CComPtr<ITask> keep = Add(0, L"Keep");
    CComPtr<ITask> moving = Add(0, L"Moving");
    Add(Id(moving), L"Child");
    const TaskShape moved = ShapeOf(moving);
    const LONG movingId = Id(moving);
    Chart()->ClearUndoRedo();
    Select(moving);
    ASSERT_TRUE(Enabled(kEditCut));
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kEditCut));
    EXPECT_EQ(RootCount(), 1);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LatestUndoCaption(), L"Cut");
    ASSERT_TRUE(ReadClipboardStream(ClipboardStream()));

    // Pasted back where nothing is selected, the cut task keeps its free ID.
    SelectNothing();
    EXPECT_EQ(Central().Edits().OnEditPaste(), S_OK);
    EXPECT_EQ(RootShape(1), moved);
    // The cut took Moving out of the tree, so its ID is free and can be used again; a copy pasted
    // beside its original gets a new one.
    EXPECT_EQ(Central().Edits().IdMap().at(movingId), movingId);

    // The first undo removes the pasted tasks and the second brings back the cut ones; in between
    // the tree holds Keep alone.
    Chart()->Undo(1);
    Chart()->Undo(1);
    EXPECT_EQ(RootCount(), 2);
    EXPECT_EQ(RootShape(1), moved);
}

TEST_F(EditActionsTest, ADamagedBlockIsRefusedWithAMessageAndTheDocumentUnchanged)
{
    tree->DeleteAllTasks();
    Add(0, L"Existing");
    Chart()->ClearUndoRedo();
    const LONG before = TaskCount();
    // Records that would paste, then a parent that never came.
    std::vector<std::uint8_t> damaged = Patched<std::int32_t>(142, 8);
    // A cut-off block whose first record is whole.
    std::vector<std::uint8_t> truncated(kGoldenStream.begin(), kGoldenStream.begin() + 100);
    // The second record begins at byte 74, so a cut after 100 bytes leaves the first record whole
    // and 26 bytes of the second. Both blocks start with a good task, and the unchanged count
    // shows that it is not left behind in the document.
    for (const auto& bytes : {damaged, truncated}) {
        dialogs.messages.clear();
        ASSERT_TRUE(clipboard::PutBytes(nullptr, format, bytes));
        EXPECT_EQ(Central().Edits().OnEditPaste(), kDamagedClipboardTasks);
        EXPECT_EQ(dialogs.messages,
                  std::vector<std::wstring>{L"The tasks on the clipboard are damaged; nothing was pasted."});
        EXPECT_EQ(TaskCount(), before);
        EXPECT_EQ(UndoSteps(), 0);
    }
}

// A document whose tasks nest deeper than the reader allows would be saved but
// not open again: a paste that would nest that deep, counting the level of the
// selected task it goes under, is refused whole with a message naming the bound.
TEST_F(EditActionsTest, APasteThatWouldNestDeeperThanADocumentMayIsRefused)
{
    constexpr std::size_t kBound = rux::common::kMaxTaskDepth;
    struct Case {
        bool underTop;
        std::size_t levels;
        HRESULT expected;
    };
    // With the bound of 1000 from the message, 1000 levels under Top make 1 + 1000 = 1001 and are
    // refused, while 999 make exactly 1000 and pass. At the root the chain counts alone, so 1001
    // levels fail and 1000 pass.
    const Case cases[] = {
        {true, kBound, kTooDeepClipboardTasks},
        {false, kBound + 1, kTooDeepClipboardTasks},
        {false, kBound, S_OK},
        {true, kBound - 1, S_OK},
    };
    for (const Case& c : cases) {
        tree->DeleteAllTasks();
        CComPtr<ITask> top = Add(0, L"Top");
        Chart()->ClearUndoRedo();
        dialogs.messages.clear();
        const LONG tasks = TaskCount(), steps = UndoSteps();
        if (c.underTop)
            Select(top);
        else
            SelectNothing();
        ASSERT_TRUE(clipboard::PutBytes(nullptr, format, ChainStream(c.levels)));
        EXPECT_EQ(Central().Edits().OnEditPaste(), c.expected) << c.levels << " levels";
        if (c.expected == S_OK) {
            EXPECT_EQ(TaskCount(), tasks + LONG(c.levels));
            EXPECT_EQ(UndoSteps(), steps + 1);
            EXPECT_TRUE(dialogs.messages.empty());
            continue;
        }
        EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{L"The tasks on the clipboard would nest more than 1000 "
                                                              L"levels deep here, more than a document can hold; "
                                                              L"nothing was pasted."});
        EXPECT_EQ(TaskCount(), tasks);
        EXPECT_EQ(UndoSteps(), steps);
    }
}

TEST_F(EditActionsTest, EditCommandsAreEnabledByViewSelectionClipboardAndFocus)
{
    tree->DeleteAllTasks();
    CComPtr<ITask> task = Add(0, L"Task");
    Chart()->ClearUndoRedo();
    // The clipboard is the process's: an earlier test may have left tasks on it.
    ASSERT_TRUE(clipboard::PutBytes(nullptr, CF_UNICODETEXT, std::vector<BYTE>(4, 0)));
    Frame().Window().ExecuteCommand(kFileClose);
    for (UINT command : {kEditCut, kEditCopy, kEditPaste, kEditUndo, kEditRedo})
        EXPECT_FALSE(Enabled(command)) << "the empty document after Close, command " << command;

    Frame().Window().ExecuteCommand(kFileNew);
    ASSERT_TRUE(Central().IsDocumentOpen());
    task.Release();
    tree->DeleteAllTasks();
    Chart()->ClearUndoRedo();
    task = Add(0, L"Task");
    ASSERT_TRUE(clipboard::PutBytes(nullptr, format, kGoldenStream));
    struct Case {
        RuxGanttChartView view;
        bool select;
        bool cut, copy, paste, undo;
    };
    // Cut needs both the tasks view and a selected task. Paste depends on neither in these rows,
    // and undo is off in the field names view although adding the task left a step to undo.
    const Case cases[] = {
        {gcTasksView, false, false, false, true, true},
        {gcTasksView, true, true, true, true, true},
        {gcResourcesView, true, false, true, true, true},
        {gcFieldNamesView, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        // Selecting means clicking in the task tree, so the tasks view has to be shown first; the
        // view under test is set only after that.
        Chart()->put_CurrentView(gcTasksView);
        if (c.select)
            Select(task);
        else
            SelectNothing();
        Chart()->put_CurrentView(c.view);
        EXPECT_EQ(Enabled(kEditCut), c.cut) << "view " << c.view;
        EXPECT_EQ(Enabled(kEditCopy), c.copy) << "view " << c.view;
        EXPECT_EQ(Enabled(kEditPaste), c.paste) << "view " << c.view;
        EXPECT_EQ(Enabled(kEditUndo), c.undo) << "view " << c.view;
        EXPECT_FALSE(Enabled(kEditRedo)) << "view " << c.view;
    }

    // An added sheet: cut and paste need an editable sheet and a block that is not whole lines.
    CComPtr<IGrids> grids;
    CComPtr<IGrid> sheet;
    ASSERT_EQ(Chart()->get_Grids(&grids), S_OK);
    ASSERT_EQ(grids->Add(CComBSTR(L"Costs"), &sheet), S_OK);
    sheet->put_Active(VARIANT_TRUE);
    struct SheetCase {
        bool editable;
        LONG col, row;
        bool cutAndPaste;
    };
    // Only the first row passes, a block of cells in an editable sheet. The other rows each break
    // a single condition, so a failed check points to its cause.
    const SheetCase sheetCases[] = {
        {true, 2, 3, true},
        {true, -1, 3, false}, // whole rows
        {true, 2, -1, false}, // whole columns
        {false, 2, 3, false},
    };
    for (const SheetCase& c : sheetCases) {
        Chart()->put_CurrentView(RuxGanttChartView(3));
        sheet->put_EnableEdit(c.editable ? VARIANT_TRUE : VARIANT_FALSE);
        // The selection as the hosted spreadsheet reports it for its working sheet.
        CComPtr<IDispatch> spreadsheet;
        ASSERT_EQ(Central().GetSpreadSheetControl(&spreadsheet), S_OK);
        for (auto [dispid, value] : {std::pair{112, c.col}, std::pair{114, c.row}}) {
            CComVariant argument(value);
            DispatchCall(spreadsheet, dispid, DISPATCH_PROPERTYPUT, &argument, 1, nullptr);
        }
        EXPECT_EQ(Enabled(kEditCut), c.cutAndPaste) << c.editable << " " << c.col << " " << c.row;
        EXPECT_EQ(Enabled(kEditPaste), c.cutAndPaste) << c.editable << " " << c.col << " " << c.row;
        // Copying changes nothing in the sheet, so it stays enabled for whole rows, whole columns
        // and a sheet that cannot be edited.
        EXPECT_TRUE(Enabled(kEditCopy));
        EXPECT_FALSE(Enabled(kEditUndo)) << "no undo in added sheets";
    }

    // Paste in the chart needs tasks on the clipboard.
    Chart()->put_CurrentView(gcTasksView);
    ASSERT_TRUE(clipboard::PutBytes(nullptr, CF_UNICODETEXT, std::vector<BYTE>(4, 0)));
    EXPECT_FALSE(Enabled(kEditPaste));
    EXPECT_TRUE(Frame().Window().ExecuteCommand(kEditUndo));
    EXPECT_TRUE(Enabled(kEditRedo));

    // A text box with the focus keeps cut, copy and paste for its own text.
    ASSERT_TRUE(clipboard::PutBytes(nullptr, format, kGoldenStream));
    // The undo above removed the earlier task, so a new one is added. Selecting it makes copy
    // available first, and the refusals below can then only come from the focus.
    Select(Add(0, L"Again"));
    ASSERT_TRUE(Enabled(kEditCopy));
    HWND edit = CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, Frame().Handle(), nullptr,
                                nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    for (UINT command : {kEditCut, kEditCopy, kEditPaste})
        EXPECT_FALSE(Enabled(command)) << "text box focused, command " << command;
    EXPECT_TRUE(Enabled(kEditUndo));
    DestroyWindow(edit);
    // The commands come back once the focused text box is gone, which also gives the check with
    // the toolkit's box a fresh start.
    ASSERT_TRUE(Enabled(kEditCopy));

    // So does a text box of the toolkit, such as an editable combo box's.
    auto* line = new QLineEdit(&Frame().Window());
    line->show();
    // In Qt a widget gets the keyboard focus only while its window is active; without this call
    // the setFocus below would not show in focusWidget.
    QApplication::setActiveWindow(&Frame().Window());
    line->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), line);
    for (UINT command : {kEditCut, kEditCopy, kEditPaste})
        EXPECT_FALSE(Enabled(command)) << "line edit focused, command " << command;
    // Deleted by hand, because the frame window is its parent and would otherwise keep the focused
    // box until the window itself is destroyed.
    delete line;
}

} // namespace rux::shell::testing
