#pragma once
// The Edit commands: undo and redo of the chart's history, and cut, copy and
// paste. In the Gantt chart (and, for cut and paste, the project sheet) whole
// tasks with their subtasks travel through the task clipboard format, within
// a document and between program instances; the other sheets use their own
// cell clipboard.

#include "app/shell/actions/TaskClipboardStream.h"
#include "app/shell/host/DocumentSite.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/base/WinHandles.h"
#include "platform/com/activation/ComPtr.h"

#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace rux::shell {

// A paste refused because the clipboard block is not a whole, well-formed stream.
inline constexpr HRESULT kDamagedClipboardTasks = HRESULT_FROM_WIN32(13); // ERROR_INVALID_DATA
// A paste refused because its tasks would nest deeper than a document may hold.
inline constexpr HRESULT kTooDeepClipboardTasks = HRESULT_FROM_WIN32(215); // ERROR_NESTING_NOT_ALLOWED

class EditActions {
public:
    explicit EditActions(std::unique_ptr<DocumentSite> owner) : owner_(std::move(owner)) {}

    HRESULT OnEditUndo();
    HRESULT OnEditRedo();
    // 0 when nothing was cut.
    HRESULT OnEditCut();
    HRESULT OnEditCopy();
    HRESULT OnEditPaste();

    // Update rules; they only ever enable.
    void UpdateUndo(VARIANT_BOOL* enabled);
    void UpdateRedo(VARIANT_BOOL* enabled);
    void UpdateCut(VARIANT_BOOL* enabled);
    void UpdateCopy(VARIANT_BOOL* enabled);
    void UpdatePaste(VARIANT_BOOL* enabled);

    // Pastes a stream as one undo step. A damaged stream (kDamagedClipboardTasks)
    // and one whose tasks would nest deeper below the selected task than a
    // document may (kTooDeepClipboardTasks) are refused before anything changes.
    HRESULT ReadClipboardTasks(std::span<const std::uint8_t> data);

    // Stream ID to the ID of the task made for it, by the latest paste.
    const std::map<LONG, LONG>& IdMap() const { return idMap_; }

private:
    // Replaces the clipboard's contents by the tasks, each with its subtasks.
    HRESULT PutTasksOnClipboard(IEnumTasks* tasks);
    // The stream of the tasks, as it goes on the clipboard.
    HRESULT WriteClipboardStream(IEnumTasks* tasks, std::vector<std::uint8_t>& stream);
    // The paste of the task block; nullopt when the clipboard cannot be opened.
    std::optional<HRESULT> PasteFromClipboard();
    // One record: the task's fields, with its parent's ID unless it is a copied (top-level) task.
    HRESULT WriteClipboardTask(std::vector<std::uint8_t>& stream, ITask* task, bool topLevel);
    // The task's record, then the records of its subtasks, depth first.
    HRESULT WriteClipboardSubtree(std::vector<std::uint8_t>& stream, ITask* top);
    // Where a pasted block lands: its earliest start, and how much later than
    // their records its tasks start (once the first task has been placed).
    struct BlockPlacement {
        DATE earliest = DBL_MAX;
        double shift = 0;
        bool known = false;
    };
    HRESULT PlaceBlock(ITask* first, BlockPlacement& placement);
    HRESULT PasteRecord(const ClipboardTaskRecord& record, ITasks* destination, ITaskTree* tree,
                        BlockPlacement& placement);
    HRESULT DeleteTasks(IEnumTasks* tasks, ITaskTree* tree);
    HRESULT SelectedTasks(CComPtr<IEnumTasks>& tasks, CComPtr<ITaskTree>& tree);
    // -1 without a chart control.
    long CurrentView() const;
    CComPtr<IGanttChartGrid> ChartGrid() const;
    bool HasSelectedTask() const;
    // The chart, resources and project views step the history.
    bool HistoryHasSteps(bool undo) const;
    bool ActiveSheetEditable() const;
    bool SheetSelectionIsWholeLines() const;
    HWND ClipboardOwner() const;

    std::unique_ptr<DocumentSite> owner_;
    std::map<LONG, LONG> idMap_;
};

} // namespace rux::shell
