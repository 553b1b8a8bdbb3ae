#pragma once
// Reads the tasks section of the document: the defaults on the tasks element,
// each task (nested tasks as subtasks) with its notes, attributes and
// attachments, and its links, which are kept and made at the end of the
// document so that a link may name a later task.

#include "adapters/xml/AttachmentStore.h"
#include "adapters/xml/AttributeSlots.h"
#include "adapters/xml/SavedDates.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/xml/SaxHandlers.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace rux::zip {
class ZipReader;
}

namespace rux::xmladapter {

class TaskSectionReader {
public:
    // package is the open archive the attachments come from, or null for plain XML;
    // emptyText is the reader's one empty text; errorText receives why a read failed.
    TaskSectionReader(IDocumentData* document, AttachmentStore& attachments, rux::zip::ZipReader* package,
                      BSTR emptyText, std::wstring& errorText);
    ~TaskSectionReader();
    TaskSectionReader(const TaskSectionReader&) = delete;
    TaskSectionReader& operator=(const TaskSectionReader&) = delete;

    // Forgets what an earlier document left; every task without a start will start today.
    void Reset();
    // The tasks element: the default task colour and the date autocorrection.
    HRESULT ReadTasks(const rux::xml::SaxAttributes& attributes);
    // A task element, added under the task that is open (else at the root) and opened;
    // S_FALSE when the model refused it (an ID another task has): the caller skips
    // the element with everything inside it.
    HRESULT ReadTask(const rux::xml::SaxAttributes& attributes);
    // The open task's task element ends; true while an enclosing task is still open.
    bool EndTask();
    // True when the open task's notes were read (only its first notes element counts).
    bool NotesRead() const { return taskStack_.back().notesRead; }
    // The collected text of the open task's notes element.
    void ReadNotes(const std::wstring& text);
    // An attributes element of the open task.
    void ReadAttribute(const rux::xml::SaxAttributes& attributes);
    // A depend element of the open task: a link from it, kept for the end of the document.
    HRESULT ReadDepend(const rux::xml::SaxAttributes& attributes);
    // An attachment element: the file restored into the attachments folder and
    // attached to the task read last.
    HRESULT ReadAttachment(const rux::xml::SaxAttributes& attributes);
    // A resource was assigned to the task: a start that the task's calendar
    // moved, while it had no resource or fewer than the file gives, is set
    // again as the file gives it, now that the task works by the calendar the
    // assignments give (a Saturday of a resource that works Saturdays; the
    // default calendar again once a second resource is assigned).
    void StartByAssignedCalendar(long id);
    // Makes the links kept from the depend elements; a link to a task the file
    // does not hold is left out, and so is one the model refuses (a task linked
    // to itself, to its summary task or in a circle). Then notes the tasks
    // whose dates did not come out as the document saved them.
    HRESULT MakeLinks();
    // False when an attachment could not be restored.
    bool AllRestored() const { return allRestored_; }
    // While the document's own entry is read from the package on another
    // thread: held around each use of the package here. Null when it is not.
    void SetPackageLock(std::mutex* lock) { packageLock_ = lock; }
    // What the load left out, for the user; empty when nothing.
    std::wstring Notice() const;
    // How many dates, durations and units could not be read and were read as their defaults.
    unsigned ReplacedValues() const { return replacedValues_; }
    // Summary tasks follow the dates of a top-level task's subtree once, when its
    // element ends, instead of once per subtask read (quadratic in a wide summary).
    // The allocations use it too: an assignment moves its task to the resource's
    // working days, and each summary then follows once, when the section ends.
    // No-ops when a deferral is already open, or none is.
    void DeferSummaries();
    void ResumeSummaries();

private:
    struct OpenTask {
        long id;
        CComPtr<ITask> task;
        bool notesRead;
        // The task's own length, as read, is more than none.
        bool spansTime;
        bool hasSubtasks = false;
        // Some task below it spans time.
        bool subtaskSpansTime = false;
    };
    struct PendingLink {
        long source;
        long dependent;
        RuxDependencyType type;
    };

    // Whether an attachment's file was restored; past a bound the document is refused.
    enum class Restored { Yes, No, PastBound };

    HRESULT Fail(unsigned stringId);
    // Whether the summary tasks may follow once after all links are made instead
    // of after each: true when every link joins two tasks without subtasks, so
    // that no link reads or pushes a summary task's dates while it waits.
    bool SummariesWaitForLinks();
    HRESULT MakeEachLink(ITaskTree* tree);
    // Counts a value the file gives that the reader cannot use: the default stands in.
    void CountReplaced(const std::wstring* given, bool used)
    {
        if (given != nullptr && !used)
            ++replacedValues_;
    }
    Restored RestoreAttachmentFile(const std::wstring& entryId, const rux::xml::SaxAttributes& attributes,
                                   const std::filesystem::path& target);

    IDocumentData* document_;
    AttachmentStore& attachments_;
    rux::zip::ZipReader* package_;
    std::mutex* packageLock_ = nullptr;
    BSTR emptyText_;
    std::wstring& errorText_;

    std::vector<OpenTask> taskStack_;
    CComPtr<ITask> lastTask_;
    CComPtr<ISummaryDeferral> summaries_; // open while a top-level task's subtree is read
    std::vector<PendingLink> links_;
    // Tasks read with subtasks; whether one of them has nothing below it that spans time.
    std::vector<long> summaryIds_;
    bool zeroLengthSummary_ = false;
    AttributeSlots taskAttributes_, dependAttributes_;
    DATE today_ = 0;
    bool allRestored_ = true;
    // Left out of the project: tasks by their ID, links as source and dependent.
    std::vector<long> refusedTasks_;
    std::vector<PendingLink> refusedLinks_;
    unsigned replacedValues_ = 0;
    // The dates saved with the tasks, and the names of those that did not keep them.
    SavedDates savedDates_;
    // The starts the file gives, by task ID.
    std::unordered_map<long, DATE> fileStarts_;
    std::vector<std::wstring> movedTasks_;
    std::uint64_t attachmentBytes_ = 0; // restored by this open so far
};

} // namespace rux::xmladapter
