#pragma once
// The undo history of the process: runs every new unit, keeps performed steps
// on the undo stack and undone ones on the redo stack, and groups the units of
// one user action into a transaction. It announces every outermost
// transaction, undo and redo through the chart control's transaction events.
//
// Used on the UI thread only. Event handlers run inside its calls; any unit
// they execute while an undo or redo runs is refused.
//
// Recording can be paused (a document being read is no undoable step): units
// still run and fire their events, but nothing reaches the history. A unit of
// an open transaction is kept until it closes only while an operation may
// take its edits back (a take-back mark is open); any other unit runs once
// and is deleted. When the last pause ends after units ran unrecorded, the
// history is cleared: its steps may no longer fit. The transactions of a pause
// are announced as one: BeginningTransaction with the first one's key, and
// EndingTransaction when the last pause ends (a load of a large document
// would otherwise send a pair per edit to every sink).

#include "chart/model/undo/RuxUndoEditRun.h"
#include "chart/model/undo/RuxUndoTransaction.h"

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace rux::model {

class RuxUndoManager {
public:
    RuxUndoManager() = default;
    ~RuxUndoManager();
    RuxUndoManager(const RuxUndoManager&) = delete;
    RuxUndoManager& operator=(const RuxUndoManager&) = delete;

    // The manager of the process, made on first use and destroyed at unload.
    static RuxUndoManager& Instance();

    // Records and performs one unit; the manager owns it in every case.
    // E_FAIL (the unit deleted unrun) while an undo or redo runs.
    HRESULT Execute(std::unique_ptr<RuxUndoUnit> unit);
    // Records and performs a new Unit made from args, as Execute does; a unit
    // that nothing would keep is made on the stack instead of the heap.
    template <class Unit, class... Args>
    HRESULT ExecuteNew(Args&&... args);
    // Records and performs one edit: the open transaction's latest unit takes
    // it on when that unit is a Unit (Unit::Append, then its DoLast), so that a
    // run of such edits makes one unit; else as ExecuteNew<Unit>(edit). Undo and
    // redo see the same edits in the same order either way.
    template <class Unit, class Edit>
    HRESULT ExecuteEdit(const Edit& edit);
    // Opens or nests a transaction; only the outermost key names the step. Returns the new depth.
    LONG BeginTransaction(BSTR captionKey);
    // As BeginTransaction, for a key that is no BSTR: a BSTR of it is made only for the events.
    LONG BeginTransactionWithKey(const OLECHAR* captionKey);
    // Closes one level; the outermost close records the group when it holds a unit.
    void EndTransaction();
    // How many units the open transaction holds (0 when none is open).
    std::size_t OpenUnitCount() const noexcept;
    // Undoes and deletes the units of the open transaction recorded after the
    // first `kept`, latest first: an operation that fails after some of its
    // preparing edits ran uses it to leave the project as it was.
    void TakeBackOpenUnits(std::size_t kept);
    // Opens a take-back mark and answers OpenUnitCount: while a mark is open,
    // the open transaction keeps its units even when nothing records, so that
    // TakeBackOpenUnits can undo them. UndoTakeBackPoint pairs the calls.
    std::size_t OpenTakeBackMark() noexcept;
    // Closes one mark; an unmatched call is ignored.
    void CloseTakeBackMark() noexcept;
    // Undoes the latest step; S_FALSE when there is none.
    HRESULT Undo();
    // Redoes the latest undone step; S_FALSE when there is none.
    HRESULT Redo();

    LONG CountUndo() const noexcept { return static_cast<LONG>(undo_.size()); }
    LONG CountRedo() const noexcept { return static_cast<LONG>(redo_.size()); }
    // Whether the latest `steps` steps to undo (or redo) hold more than one unit
    // together, each edit of a run of edits counted as a unit.
    bool StepsHoldSeveralUnits(LONG steps, bool undo) const noexcept;
    // Caption of the index-th latest step (1 = latest); E_INVALIDARG outside 1..count.
    HRESULT GetUndoCaption(LONG index, BSTR* caption) const;
    HRESULT GetRedoCaption(LONG index, BSTR* caption) const;
    // Deletes every step of both stacks.
    void Clear();
    // Deletes every step of the redo stack.
    void ClearRedo();
    // True while an undo or redo runs.
    bool IsInProgress() const noexcept { return replaying_; }

    // Pauses recording until the matching ResumeRecording; pauses nest.
    void PauseRecording() noexcept { ++pauses_; }
    // Ends one pause; an unmatched call is ignored.
    void ResumeRecording();
    bool IsRecording() const noexcept { return pauses_ == 0; }

private:
    using Stack = UnitList;
    class RunningStep;
    class EventScope;

    bool KeepsUnits() const noexcept;
    // The latest unit of the open transaction, when a further edit may join it:
    // recording, no undo or redo running and no take-back mark open (a mark
    // counts units); null otherwise.
    RuxUndoUnit* LatestOpenUnit() const noexcept;
    // Runs an edit a unit of the open transaction has just taken on, as Execute runs a unit.
    HRESULT RunAppended(RuxUndoEditRun& unit);
    HRESULT RunUnkept(RuxUndoUnit& unit);
    LONG OpenLevel(const OLECHAR* captionKey, bool outermost);
    RuxUndoTransaction* OpenGroup();
    HRESULT Replay(Stack& from, Stack& to, HRESULT (RuxUndoUnit::*operation)());
    void RemoveFailedUnit(RuxUndoUnit* unit, RuxUndoTransaction* group);
    void DeleteSteps(Stack& stack);
    std::unique_ptr<RuxUndoUnit> TakeRetired(const RuxUndoUnit* step);
    void FireBeginning(BSTR captionKey);
    void FireEnding();
    // Called with the event depth at 0 before an outermost transaction's
    // events: while recording is paused, the announcement stays open until the pause ends.
    void HoldEventsWhilePaused();
    static HRESULT CaptionAt(const Stack& stack, LONG index, BSTR* caption);

    Stack undo_;
    Stack redo_;
    LONG nestingDepth_ = 0;
    std::unique_ptr<RuxUndoTransaction> openGroup_;
    bool replaying_ = false;
    LONG eventDepth_ = 0;
    // Steps whose Do or Undo is running now; a Clear meanwhile must not delete them.
    std::vector<const RuxUndoUnit*> running_;
    // Running steps that a Clear took off the stacks; deleted once their call returns.
    Stack retired_;
    LONG pauses_ = 0;
    // A unit ran while recording was paused: the history is cleared when the pause ends.
    bool ranUnrecorded_ = false;
    // The open transaction becomes a step when it closes (no unit of it ran unrecorded).
    bool recordOpenGroup_ = true;
    LONG takeBackMarks_ = 0;
    // An event level held open for the transactions of the current pause.
    bool eventsHeld_ = false;
};

template <class Unit, class... Args>
HRESULT RuxUndoManager::ExecuteNew(Args&&... args)
{
    if (KeepsUnits() || replaying_)
        return Execute(std::make_unique<Unit>(std::forward<Args>(args)...));
    Unit unit(std::forward<Args>(args)...);
    return RunUnkept(unit);
}

template <class Unit, class Edit>
HRESULT RuxUndoManager::ExecuteEdit(const Edit& edit)
{
    // Asked for every edit: a final class is told by its type alone.
    static_assert(std::is_final_v<Unit>);
    RuxUndoUnit* latest = LatestOpenUnit();
    if (latest != nullptr && typeid(*latest) == typeid(Unit)) {
        static_cast<Unit*>(latest)->Append(edit);
        return RunAppended(*static_cast<Unit*>(latest));
    }
    return ExecuteNew<Unit>(edit);
}

} // namespace rux::model
