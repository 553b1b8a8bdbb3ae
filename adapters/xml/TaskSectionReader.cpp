/*
 * Builds the project's tasks from the elements of a document. ReadTask adds a task under the one
 * on top of taskStack_ and pushes it, EndTask pops it, and notes, attributes and links read in
 * between belong to that top task; attachments go to lastTask_. Links are only collected during
 * the read, because the task at the other end may come later, and MakeLinks creates them once all
 * tasks exist. Reset has to run before each document. Tasks and links the model refused, and tasks
 * whose dates moved, are gathered for Notice.
 */
#include "adapters/xml/TaskSectionReader.h"

#include "adapters/xml/DocumentForm.h"
#include "adapters/xml/ElementValues.h"
#include "adapters/xml/ReadBounds.h"
#include "adapters/xml/ValueTexts.h"
#include "adapters/xml/XmlAdapterStrings.h"

#include "common/files/WidePath.h"
#include "common/text/Base64.h"
#include "common/text/DateText.h"
#include "common/text/TextValues.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/zip/ZipReader.h"

#include <algorithm>
#include <fstream>

using rux::common::Base64Decode;
using rux::common::ParseBool;
using rux::common::ParseDateText;
using rux::common::ParseDouble;
using rux::common::ParseHtmlColor;
using rux::common::ParseInteger;
using rux::common::PathFromWide;
using rux::common::SafeFileName;
using rux::common::WideFromPath;

namespace rux::xmladapter {

namespace {

using rux::xml::SaxAttributes;

// Lies above 0x00FFFFFF, the largest RGB value of a COLORREF, so it cannot be mistaken for a real
// color. A task whose color is absent or unreadable gets it.
constexpr long kNoColor = 0x2000000;

// The attributes the reader looks up on each task and link: each list in the
// order of its enumeration.
enum TaskAttribute : std::size_t {
    taId,
    taName,
    taPriority,
    taStart,
    taEnd,
    taDuration,
    taDurationUnit,
    taComplete,
    taMeeting,
    taTabletTask,
    taCollapsed,
    taFiltered,
    taColor,
    taLinkName,
    taLink,
    taLinkArguments,
    // Stands for four slots in a row, 16 to 19, which ReadTask reaches by adding an index from 0
    // to 3; the next attribute therefore starts at 20.
    taUserProperty,
    taTabletData = taUserProperty + 4
};
constexpr std::wstring_view kTaskAttributeNames[] = {L"id",
                                                     L"name",
                                                     L"priority",
                                                     L"start",
                                                     L"end",
                                                     L"duration",
                                                     L"duration-unit",
                                                     L"complete",
                                                     L"meeting",
                                                     L"tablet-task",
                                                     L"collapsed",
                                                     L"filtered",
                                                     L"color",
                                                     L"linkname",
                                                     L"link",
                                                     L"linkarguments",
                                                     kUserPropertyNames[0],
                                                     kUserPropertyNames[1],
                                                     kUserPropertyNames[2],
                                                     kUserPropertyNames[3],
                                                     L"tablet-data"};
enum DependAttribute : std::size_t { daId, daType };
constexpr std::wstring_view kDependAttributeNames[] = {L"id", L"type"};
// Compares only the number of names, 21 for a last slot of 20. Two names in the wrong order still
// compile and would swap their values.
static_assert(std::size(kTaskAttributeNames) == taTabletData + 1);

} // namespace

// A null package means a document whose attachments carry their bytes in an attribute; see
// RestoreAttachmentFile.
TaskSectionReader::TaskSectionReader(IDocumentData* document, AttachmentStore& attachments,
                                     rux::zip::ZipReader* package, BSTR emptyText, std::wstring& errorText)
    : document_(document), attachments_(attachments), package_(package), emptyText_(emptyText), errorText_(errorText),
      taskAttributes_(kTaskAttributeNames), dependAttributes_(kDependAttributeNames)
{
}

// A read that stopped inside a task leaves the deferral open, and it must not outlast the reader.
TaskSectionReader::~TaskSectionReader()
{
    ResumeSummaries();
}

// Does nothing while a deferral is open. If the tree does not offer the interface or refuses the
// call, summaries_ stays empty, and the document loads with its summaries following at each
// change.
void TaskSectionReader::DeferSummaries()
{
    CComPtr<ITaskTree> tree;
    if (summaries_ || FAILED(document_->get_TaskTree(&tree)) || !tree)
        return;
    if (FAILED(tree->QueryInterface(ISummaryDeferral::iid, reinterpret_cast<void**>(&summaries_))) || !summaries_ ||
        FAILED(summaries_->DeferSummaries()))
        summaries_.Release();
}

void TaskSectionReader::ResumeSummaries()
{
    // Released first: the deferral is closed once even when its follows fail.
    if (CComPtr<ISummaryDeferral> summaries = std::move(summaries_))
        summaries->ResumeSummaries();
}

// Closes the top task and tells whether another is still open around it. A task with subtasks
// counts as spanning time only through them: a summary saved with 5 days that holds a single
// milestone spans nothing and sets zeroLengthSummary_, which SummariesWaitForLinks reads later.
bool TaskSectionReader::EndTask()
{
    const OpenTask& done = taskStack_.back();
    // Worked out before pop_back, after which the reference done is no longer valid.
    const bool spans = done.hasSubtasks ? done.subtaskSpansTime : done.spansTime;
    if (done.hasSubtasks && !spans)
        zeroLengthSummary_ = true;
    taskStack_.pop_back();
    if (!taskStack_.empty()) {
        taskStack_.back().subtaskSpansTime = taskStack_.back().subtaskSpansTime || spans;
        return true;
    }
    // The root task is complete, so the deferral ReadTask opened for it ends here.
    ResumeSummaries();
    return false;
}

// Without this, entries of the last document would act on the next one: a leftover link from 4 to
// 9 would join whatever tasks have these IDs there.
void TaskSectionReader::Reset()
{
    ResumeSummaries();
    taskStack_.clear();
    links_.clear();
    summaryIds_.clear();
    zeroLengthSummary_ = false;
    attachmentBytes_ = 0;
    // Nothing of an earlier document may receive this one's attributes or attachments.
    lastTask_.Release();
    // Once per document: every task without a start starts on the same day.
    today_ = LocalTodayAsOleDate();
    taskAttributes_.ForgetNames();
    dependAttributes_.ForgetNames();
    refusedTasks_.clear();
    refusedLinks_.clear();
    fileStarts_.clear();
    replacedValues_ = 0;
    savedDates_.Clear();
    movedTasks_.clear();
}

// Returns E_FAIL so that a caller can set the text and leave in one statement.
HRESULT TaskSectionReader::Fail(unsigned stringId)
{
    errorText_ = AdapterString(stringId);
    return E_FAIL;
}

HRESULT TaskSectionReader::ReadTasks(const SaxAttributes& attributes)
{
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr))
        return hr;
    COLORREF color = 0;
    // The default color is written only if the attribute is there and parses; the autocorrect
    // switch below is written each time.
    if (const std::wstring* text = attributes.ValueFromQName(L"color")) {
        CComBSTR colorText(*text);
        CComPtr<ITaskAppearance> appearance;
        if (ParseHtmlColor(colorText, color) && SUCCEEDED(tree->get_DefaultTaskAppearance(&appearance)))
            appearance->put_Color(LONG(color));
    }
    VARIANT_BOOL autocorrect = VARIANT_FALSE;
    ParseBool(AttributeText(attributes, L"autocorrect").c_str(), autocorrect);
    tree->put_AutocorrectTaskDates(autocorrect);
    return S_OK;
}

// Reads the values over defaults, adds the task to its parent's collection and pushes it. S_FALSE
// means the model refused the task: nothing was pushed, so an EndTask for it would close its
// parent instead. Failures end the whole read.
HRESULT TaskSectionReader::ReadTask(const SaxAttributes& attributes)
{
    // Checked before the task is made, so the stack never holds more than kMaxTaskDepth tasks.
    if (taskStack_.size() >= kMaxTaskDepth) {
        errorText_ = TooDeepText();
        return E_FAIL;
    }
    AttributeSlots& a = taskAttributes_;
    a.Read(attributes);
    long id = 0;
    switch (ReadId(a.Value(taId), id)) {
    case IdRead::Missing: return Fail(sMissingTaskId);
    case IdRead::Invalid: return Fail(sInvalidTaskId);
    case IdRead::Ok: break;
    }
    // These values stay wherever the file gives none or one out of range: a task starting today,
    // one day long, without priority and with nothing done.
    DATE start = today_;
    double duration = 1;
    LONG unit = duDay, complete = 0, priority = prNone, number = 0;
    VARIANT_BOOL meeting = VARIANT_FALSE, tabletTask = VARIANT_FALSE, collapsed = VARIANT_FALSE,
                 filtered = VARIANT_FALSE;
    COLORREF color = kNoColor;

    // The model's numbers lie one above the file's: 0 becomes 1 and 8 becomes 9, while a 9 in the
    // file leaves prNone.
    if (ParseInteger(a.Text(taPriority).c_str(), number) && number >= 0 && number <= 8)
        priority = number + 1; // values outside the nine priorities mean none
    DATE date = 0;
    const bool startRead = ParseDateText(a.Text(taStart).c_str(), date);
    if (startRead)
        start = date;
    CountReplaced(a.Value(taStart), startRead);
    double real = 0;
    // A negative number parses but fails the second test, so "-2" leaves the duration at 1 and
    // counts as not read.
    const bool durationRead = ParseDouble(a.Text(taDuration).c_str(), real) && real >= 0;
    if (durationRead)
        duration = real;
    CountReplaced(a.Value(taDuration), durationRead);
    const bool unitRead = ParseInteger(a.Text(taDurationUnit).c_str(), number) && number >= 0 && number <= 4;
    if (unitRead)
        unit = number;
    CountReplaced(a.Value(taDurationUnit), unitRead);
    // A value such as 150 is not cut to 100; the task stays at 0.
    if (ParseInteger(a.Text(taComplete).c_str(), number) && number >= 0 && number <= 100)
        complete = number;
    ParseBool(a.Text(taMeeting).c_str(), meeting);
    ParseBool(a.Text(taTabletTask).c_str(), tabletTask);
    ParseBool(a.Text(taCollapsed).c_str(), collapsed);
    ParseBool(a.Text(taFiltered).c_str(), filtered);
    if (const std::wstring* text = a.Value(taColor)) {
        COLORREF parsed = 0;
        CComBSTR colorText(*text);
        if (ParseHtmlColor(colorText, parsed))
            color = parsed;
    }

    CComPtr<ITasks> collection;
    // Opened once for each root task and closed when EndTask empties the stack, so the summaries
    // inside follow together.
    if (taskStack_.empty())
        DeferSummaries();
    if (!taskStack_.empty()) {
        if (HRESULT hr = taskStack_.back().task->get_Subtasks(&collection); FAILED(hr))
            return hr;
    } else {
        CComPtr<ITaskTree> tree;
        if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr))
            return hr;
        if (HRESULT hr = tree->get_RootTasks(&collection); FAILED(hr))
            return hr;
    }
    CComPtr<ITask> task;
    // The file's own ID is kept because links, saved dates and assigned calendars find the task by
    // it.
    if (HRESULT hr = collection->AddWithID(id, -1, TextArgument(a.Value(taName), emptyText_), &task); FAILED(hr)) {
        if (hr == E_OUTOFMEMORY)
            return hr;
        // Refused (an ID another task has): the rest of the document still loads.
        refusedTasks_.push_back(id);
        return S_FALSE;
    }
    if (!task)
        return E_FAIL;
    lastTask_ = task;
    // The end is computed by the model; the saved one only tells whether the calendar still fits.
    savedDates_.Note(id, a.Text(taStart), a.Text(taEnd));

    task->put_Filtered(filtered);
    task->put_Priority(RuxPriority(priority));
    task->put_StartDate(start);
    // Only a start from the file is remembered; a task placed on today's date is left alone by
    // StartByAssignedCalendar.
    if (startRead)
        fileStarts_[id] = start;
    // A task just made has no link: a step is needed only when the file gives one
    // (the writer puts the three texts, empty, on every task).
    if (!a.Text(taLinkName).empty() || !a.Text(taLink).empty() || !a.Text(taLinkArguments).empty())
        task->CreateLink(TextArgument(a.Value(taLinkName), emptyText_), TextArgument(a.Value(taLink), emptyText_),
                         TextArgument(a.Value(taLinkArguments), emptyText_));
    for (short index = 0; index < 4; ++index)
        task->put_UserProperty(index, TextArgument(a.Value(taUserProperty + std::size_t(index)), emptyText_));
    if (tabletTask) {
        task->put_BitmappedTask(VARIANT_TRUE);
        task->put_TabletData(TextArgument(a.Value(taTabletData), emptyText_));
    }
    task->put_Duration(duration);
    task->put_DurationUnit(RuxDurationUnit(unit));
    task->put_PercentComplete(complete);
    task->put_IsMilestone(meeting);
    CComPtr<ITaskAppearance> appearance;
    if (SUCCEEDED(task->get_Appearance(&appearance)) && appearance)
        appearance->put_Color(LONG(color));
    task->put_Collapsed(collapsed);
    // The first subtask that was accepted makes its parent a summary. Testing hasSubtasks puts the
    // parent's ID into the list once, however many subtasks follow.
    if (!taskStack_.empty() && !taskStack_.back().hasSubtasks) {
        taskStack_.back().hasSubtasks = true;
        summaryIds_.push_back(taskStack_.back().id);
    }
    // A milestone or a task of zero duration does not span time, which EndTask passes up to its
    // parent.
    taskStack_.push_back({id, task, false, duration > 0 && !meeting});
    return S_OK;
}

// Gives the file's start to the model again, to be called once the task's resources are assigned.
// If the file said 45000 and the task now stands at 45001, 45000 is set once more. A task still at
// its file start, or without one, is left as it is.
void TaskSectionReader::StartByAssignedCalendar(long id)
{
    const auto fileStart = fileStarts_.find(id);
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    if (fileStart == fileStarts_.end() || FAILED(document_->get_TaskTree(&tree)) || FAILED(tree->GetTask(id, &task)) ||
        !task)
        return;
    // Each assignment may change the calendar: the first of two moves the start onto
    // its resource's calendar, the second puts the task back on the default one.
    DATE placed = fileStart->second;
    if (FAILED(task->get_StartDate(&placed)) || placed == fileStart->second)
        return;
    // Read before the start is set, since the last step needs to know what the task was before the
    // move.
    VARIANT_BOOL milestone = VARIANT_FALSE;
    task->get_IsMilestone(&milestone);
    task->put_StartDate(fileStart->second);
    // Moved, a milestone stays one, as the assignment keeps it.
    if (milestone != VARIANT_FALSE)
        task->put_Duration(0);
}

// Needs an open task. Notes of nothing but white space become the empty text, yet still count as
// read.
void TaskSectionReader::ReadNotes(const std::wstring& text)
{
    OpenTask& open = taskStack_.back();
    open.notesRead = true;
    if (TrimWhitespace(text).empty())
        open.task->put_Notes(emptyText_);
    else
        open.task->put_Notes(MultiLineText(text));
}

void TaskSectionReader::ReadAttribute(const SaxAttributes& attributes)
{
    CComPtr<IAttributes> collection;
    if (SUCCEEDED(taskStack_.back().task->get_Attributes(&collection)))
        ApplyAttribute(collection, attributes);
}

// Only stores the pair of the open task and the given ID; whether that ID exists is checked in
// MakeEachLink.
HRESULT TaskSectionReader::ReadDepend(const SaxAttributes& attributes)
{
    AttributeSlots& a = dependAttributes_;
    a.Read(attributes);
    long id = 0;
    switch (ReadId(a.Value(daId), id)) {
    case IdRead::Missing: return Fail(sMissingTaskId);
    case IdRead::Invalid: return Fail(sInvalidTaskId);
    case IdRead::Ok: break;
    }
    LONG type = dtFinishToStart;
    // The type is set again because parsing may have stored a number out of range, such as 7,
    // before the test fails.
    if (!ParseInteger(a.Text(daType).c_str(), type) || type < 0 || type > 3)
        type = dtFinishToStart;
    links_.push_back({taskStack_.back().id, id, RuxDependencyType(type)});
    return S_OK;
}

// Restores the file before the attachment is added to the model: while a document loads, the
// adapter's AddAttachment accepts only a file that exists and records it as the working copy. A
// file that cannot be restored clears allRestored_, and the read goes on.
HRESULT TaskSectionReader::ReadAttachment(const SaxAttributes& attributes)
{
    if (!lastTask_)
        return S_OK;
    const std::wstring entryId = AttributeText(attributes, L"file_name");
    const std::wstring name = AttributeText(attributes, L"attachment_name");
    const std::filesystem::path target = attachments_.FreePathFor(name);
    switch (RestoreAttachmentFile(entryId, attributes, target)) {
    case Restored::Yes: break;
    case Restored::No: allRestored_ = false; return S_OK;
    case Restored::PastBound: return E_FAIL; // the whole document is refused
    }
    std::uint64_t modified = 0;
    ParseUnsigned64(AttributeText(attributes, L"attachment_time_modified"), modified);

    CComPtr<IAttachments> list;
    CComPtr<IAttachment> attachment;
    if (HRESULT hr = lastTask_->get_Attachments(&list); FAILED(hr))
        return hr;
    if (HRESULT hr = list->Add(CComBSTR(WideFromPath(target)), CComBSTR(SafeFileName(name)), &attachment); FAILED(hr))
        return hr;
    // Set after the adding, so the saved time replaces the one AddAttachment takes from the file
    // just written.
    return attachment ? attachment->put_TimeModified(modified) : E_FAIL;
}

// Writes one attachment to target, from the package if there is one and otherwise from the
// element's Base64 data. No loses this attachment only; PastBound sets the error text and ends the
// read.
TaskSectionReader::Restored TaskSectionReader::RestoreAttachmentFile(const std::wstring& entryId,
                                                                     const SaxAttributes& attributes,
                                                                     const std::filesystem::path& target)
{
    if (package_ != nullptr) {
        const std::filesystem::path entryPath = PathFromWide(entryId);
        if (entryId.empty() || entryPath.empty())
            return Restored::No;
        const std::string entry = std::string("rux_attachments/") + entryPath.string();
        // Held to the end of the block, since the entry bound is changed on the package and put
        // back; another user of the package would otherwise meet the narrowed bound.
        std::unique_lock<std::mutex> lock;
        if (packageLock_ != nullptr)
            lock = std::unique_lock(*packageLock_);
        // The entry may take what the attachments' bound leaves, and no more than the package's bounds allow.
        const std::uint64_t entryBound = package_->MaxEntrySize();
        // The smaller limit counts: with an entry bound of 50 bytes and 10 left for attachments,
        // the entry may take 10.
        package_->SetMaxEntrySize(std::min(entryBound, kMaxAttachmentBytes - attachmentBytes_));
        const bool extracted = package_->ExtractEntry(entry, target);
        // Put back before the result is looked at, so no return below can leave the narrowed bound
        // behind.
        package_->SetMaxEntrySize(entryBound);
        // Only a failed extraction can have met a bound.
        switch (extracted ? rux::zip::ZipBound::None : package_->BoundMet()) {
        case rux::zip::ZipBound::None: break;
        case rux::zip::ZipBound::Entry: errorText_ = AttachmentsTooLargeText(); return Restored::PastBound;
        case rux::zip::ZipBound::Total: errorText_ = PackageBoundText(*package_); return Restored::PastBound;
        }
        std::error_code error;
        if (extracted)
            attachmentBytes_ += std::filesystem::file_size(target, error);
        return extracted ? Restored::Yes : Restored::No;
    }
    std::vector<BYTE> bytes;
    // Only data that cannot be decoded is refused. An element without the attribute leaves no
    // bytes and gives an empty file.
    if (const std::wstring* data = attributes.ValueFromQName(L"data"); data != nullptr && !Base64Decode(*data, bytes))
        return Restored::No;
    // Compares with what is left instead of adding first, so the sum cannot overflow.
    if (bytes.size() > kMaxAttachmentBytes - attachmentBytes_) {
        errorText_ = AttachmentsTooLargeText();
        return Restored::PastBound;
    }
    attachmentBytes_ += bytes.size();
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only now; the test has to come after it.
    // The incomplete file is then removed.
    out.close();
    if (!out) {
        std::error_code error;
        std::filesystem::remove(target, error);
        return Restored::No;
    }
    return Restored::Yes;
}

// A summary task that waits sees its subtasks' final dates when it follows; one
// that follows at every link passes through each intermediate range, and with
// nothing below it that spans time an intermediate range could leave it another
// duration unit, so such a document follows at every link as before.
bool TaskSectionReader::SummariesWaitForLinks()
{
    // Set by EndTask for a summary with nothing below it that spans time.
    if (zeroLengthSummary_)
        return false;
    // Also makes sure that max_element below has an element to return.
    if (summaryIds_.empty() || links_.empty())
        return true;
    // IDs as a document numbers them (from 1, one after another) are looked up
    // in a table of bits; far larger ones in the sorted list.
    constexpr long kLargestTabled = 1L << 24;
    const long largest = *std::max_element(summaryIds_.begin(), summaryIds_.end());
    if (largest >= 0 && largest < kLargestTabled) {
        // One bit for each ID up to the largest: 5000 needs 5001 bits, and the limit keeps the
        // table within 2 MB. Negative IDs get no bit.
        std::vector<bool> summary(std::size_t(largest) + 1);
        for (long id : summaryIds_)
            if (id >= 0)
                summary[std::size_t(id)] = true;
        // A link may name any number, so the range is tested before the table is read.
        const auto isSummary = [&](long id) { return id >= 0 && id <= largest && summary[std::size_t(id)]; };
        return std::none_of(links_.begin(), links_.end(), [&](const PendingLink& link) {
            return isSummary(link.source) || isSummary(link.dependent);
        });
    }
    // binary_search needs the sorted order; the list is only searched for membership, so losing
    // the reading order does no harm.
    std::sort(summaryIds_.begin(), summaryIds_.end());
    const auto isSummary = [this](long id) { return std::binary_search(summaryIds_.begin(), summaryIds_.end(), id); };
    return std::none_of(links_.begin(), links_.end(),
                        [&](const PendingLink& link) { return isSummary(link.source) || isSummary(link.dependent); });
}

// To be called after the last task is read, as a link to a task that does not exist yet would be
// dropped. When a link touches a summary at either end, no deferral is opened and the summaries
// follow at each link.
HRESULT TaskSectionReader::MakeLinks()
{
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr))
        return hr;
    // Each link pushes its dependent task at once; the summary tasks above the
    // pushed tasks follow once, when the last link is made.
    if (SummariesWaitForLinks())
        DeferSummaries();
    const HRESULT hr = MakeEachLink(tree);
    // Runs before the result is tested, so a failure closes the deferral too, and the dates
    // compared below are final.
    ResumeSummaries();
    // Every task has its final dates now: those that differ from the saved ones are told.
    if (SUCCEEDED(hr))
        movedTasks_ = savedDates_.Moved(tree);
    return hr;
}

// Makes the links in the order they were read. Lack of memory ends the loop; any other refusal is
// kept for Notice, and the remaining links are still made.
HRESULT TaskSectionReader::MakeEachLink(ITaskTree* tree)
{
    for (const PendingLink& link : links_) {
        // A link to a task the file does not hold (an export of some tasks) is left out.
        VARIANT_BOOL sourceExists = VARIANT_FALSE, dependentExists = VARIANT_FALSE;
        tree->TaskIDExists(link.source, &sourceExists);
        tree->TaskIDExists(link.dependent, &dependentExists);
        if (!sourceExists || !dependentExists)
            continue;
        if (HRESULT hr = tree->DependencyLink(link.source, link.dependent, link.type); FAILED(hr)) {
            if (hr == E_OUTOFMEMORY)
                return hr;
            refusedLinks_.push_back(link);
        }
    }
    return S_OK;
}

// Joins up to three sentences, on refused tasks, refused links and moved dates, in that order. The
// result is empty when there is nothing to tell.
std::wstring TaskSectionReader::Notice() const
{
    // The first few of a kind name them; the count says how many there were.
    static constexpr std::size_t kNamed = 5;
    const auto listed = [](std::size_t count, auto&& name) {
        std::wstring text;
        for (std::size_t index = 0; index < std::min(count, kNamed); ++index)
            text += (index == 0 ? L"" : L", ") + name(index);
        // Seven refused tasks 1 to 7 are listed as "1, 2, 3, 4, 5, ..."; exactly five are listed
        // without the dots.
        return count > kNamed ? text + L", ..." : text;
    };
    std::wstring notice;
    if (!refusedTasks_.empty())
        notice += FormatAdapterString(
            sTasksLeftOut, refusedTasks_.size(),
            listed(refusedTasks_.size(), [this](std::size_t index) { return std::to_wstring(refusedTasks_[index]); }));
    if (!refusedLinks_.empty())
        notice += FormatAdapterString(sLinksLeftOut, refusedLinks_.size(),
                                      listed(refusedLinks_.size(), [this](std::size_t index) {
                                          const PendingLink& link = refusedLinks_[index];
                                          // A link from task 4 to task 9 reads "4->9".
                                          return std::to_wstring(link.source) + L"->" + std::to_wstring(link.dependent);
                                      }));
    if (!movedTasks_.empty())
        notice += FormatAdapterString(
            sDatesOffCalendar, movedTasks_.size(),
            listed(movedTasks_.size(), [this](std::size_t index) { return L"\"" + movedTasks_[index] + L"\""; }));
    return notice;
}

} // namespace rux::xmladapter
