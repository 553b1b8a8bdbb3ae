#include "chart/model/undo/RuxUndoManager.h"

#include "chart/model/core/ITransactionEvents.h"
#include "chart/model/core/ModelContext.h"

#include <algorithm>

namespace rux::model {

// Marks a step as running for the length of its Do or Undo call.
class RuxUndoManager::RunningStep {
public:
    RunningStep(std::vector<const RuxUndoUnit*>& running, const RuxUndoUnit* step) : running_(running)
    {
        running_.push_back(step);
    }
    ~RunningStep() { running_.pop_back(); }
    RunningStep(const RunningStep&) = delete;
    RunningStep& operator=(const RunningStep&) = delete;

private:
    std::vector<const RuxUndoUnit*>& running_;
};

// One undo or redo call as the events see it: BeginningTransaction when the
// event depth leaves 0, EndingTransaction when it returns to 0, also when the
// step throws.
class RuxUndoManager::EventScope {
public:
    explicit EventScope(RuxUndoManager& manager) : manager_(manager)
    {
        if (manager_.eventDepth_ == 0) {
            CComBSTR empty(L"");
            manager_.FireBeginning(empty);
        }
        ++manager_.eventDepth_;
    }
    ~EventScope()
    {
        if (--manager_.eventDepth_ == 0)
            manager_.FireEnding();
    }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

private:
    RuxUndoManager& manager_;
};

RuxUndoManager::~RuxUndoManager()
{
    openGroup_.reset();
    undo_.clear();
    redo_.clear();
}

RuxUndoManager& RuxUndoManager::Instance()
{
    static RuxUndoManager manager;
    return manager;
}

HRESULT RuxUndoManager::Execute(std::unique_ptr<RuxUndoUnit> unit)
{
    if (!unit)
        return E_POINTER;
    if (replaying_)
        return E_FAIL;
    if (!KeepsUnits())
        return RunUnkept(*unit);
    RuxUndoUnit* placed = unit.get();
    RuxUndoTransaction* group = nestingDepth_ > 0 ? OpenGroup() : nullptr;
    if (!IsRecording()) {
        ranUnrecorded_ = true;
        recordOpenGroup_ = false;
    }
    if (group != nullptr) {
        group->Add(std::move(unit));
    } else {
        placed->TranslateCaption();
        undo_.push_back(std::move(unit));
    }

    // Every recorded step counts as a change, whatever the unit notifies itself;
    // counted again once it has run, so nothing worked out by a handler in the
    // middle of the step outlives it.
    ModelContext::NoteStepChange();
    HRESULT hr;
    {
        RunningStep running(running_, placed);
        hr = placed->Do();
    }
    ModelContext::NoteStepChange();
    if (std::unique_ptr<RuxUndoUnit> retired = TakeRetired(placed))
        return hr;
    if (SUCCEEDED(hr))
        ClearRedo();
    else
        RemoveFailedUnit(placed, group);
    return hr;
}

// Units are kept while recording, and in an open transaction while an
// operation may still take them back.
bool RuxUndoManager::KeepsUnits() const noexcept
{
    return IsRecording() || (nestingDepth_ > 0 && takeBackMarks_ > 0);
}

RuxUndoUnit* RuxUndoManager::LatestOpenUnit() const noexcept
{
    if (nestingDepth_ <= 0 || !openGroup_ || replaying_ || takeBackMarks_ > 0 || !IsRecording())
        return nullptr;
    return openGroup_->Latest();
}

HRESULT RuxUndoManager::RunAppended(RuxUndoEditRun& unit)
{
    ModelContext::NoteStepChange();
    HRESULT hr;
    {
        RunningStep running(running_, &unit);
        hr = unit.DoLast();
    }
    ModelContext::NoteStepChange();
    if (std::unique_ptr<RuxUndoUnit> retired = TakeRetired(&unit))
        return hr;
    if (SUCCEEDED(hr))
        ClearRedo();
    return hr;
}

// A unit that nothing keeps runs once and belongs to its caller; as a kept
// unit would, a grouped one that succeeds empties the redo stack.
HRESULT RuxUndoManager::RunUnkept(RuxUndoUnit& unit)
{
    ranUnrecorded_ = true;
    recordOpenGroup_ = false;
    const bool grouped = nestingDepth_ > 0;
    ModelContext::NoteStepChange();
    HRESULT hr;
    {
        RunningStep running(running_, &unit);
        hr = unit.DoOnce();
    }
    ModelContext::NoteStepChange();
    if (grouped && SUCCEEDED(hr))
        ClearRedo();
    return hr;
}

// An unrecorded transaction gets its group only when a unit is kept in it.
RuxUndoTransaction* RuxUndoManager::OpenGroup()
{
    if (!openGroup_)
        openGroup_ = std::make_unique<RuxUndoTransaction>();
    return openGroup_.get();
}

// A handler may have recorded further steps while the unit ran, so the failed
// unit is found by identity rather than taken from the top.
void RuxUndoManager::RemoveFailedUnit(RuxUndoUnit* unit, RuxUndoTransaction* group)
{
    if (group != nullptr) {
        if (group == openGroup_.get())
            group->Remove(unit);
        return;
    }
    TakeUnit(undo_, unit);
}

LONG RuxUndoManager::BeginTransaction(BSTR captionKey)
{
    const bool outermost = nestingDepth_ == 0;
    if (eventDepth_ == 0) {
        FireBeginning(captionKey);
        HoldEventsWhilePaused();
    }
    return OpenLevel(captionKey, outermost);
}

LONG RuxUndoManager::BeginTransactionWithKey(const OLECHAR* captionKey)
{
    const bool outermost = nestingDepth_ == 0;
    if (eventDepth_ == 0) {
        if (ModelContext::TransactionEvents() != nullptr) {
            CComBSTR key(captionKey);
            FireBeginning(key);
        }
        HoldEventsWhilePaused();
    }
    return OpenLevel(captionKey, outermost);
}

void RuxUndoManager::HoldEventsWhilePaused()
{
    if (IsRecording() || eventsHeld_)
        return;
    eventsHeld_ = true;
    ++eventDepth_;
}

LONG RuxUndoManager::OpenLevel(const OLECHAR* captionKey, bool outermost)
{
    ++eventDepth_;
    if (outermost) {
        openGroup_.reset();
        recordOpenGroup_ = IsRecording();
        if (recordOpenGroup_)
            OpenGroup()->SetCaption(captionKey);
    }
    return ++nestingDepth_;
}

void RuxUndoManager::EndTransaction()
{
    // A close without an open transaction would drive the depths negative and
    // swallow the next transaction's events; it is ignored.
    if (nestingDepth_ <= 0)
        return;
    if (--nestingDepth_ == 0 && openGroup_) {
        std::unique_ptr<RuxUndoTransaction> group = std::move(openGroup_);
        if (group->Count() > 0 && recordOpenGroup_) {
            group->TranslateCaption();
            undo_.push_back(std::move(group));
        }
    }
    if (eventDepth_ > 0 && --eventDepth_ == 0)
        FireEnding();
}

std::size_t RuxUndoManager::OpenUnitCount() const noexcept
{
    return nestingDepth_ > 0 && openGroup_ ? openGroup_->Count() : 0;
}

void RuxUndoManager::TakeBackOpenUnits(std::size_t kept)
{
    if (nestingDepth_ > 0 && openGroup_ && !replaying_)
        openGroup_->TakeBackAfter(kept);
}

std::size_t RuxUndoManager::OpenTakeBackMark() noexcept
{
    ++takeBackMarks_;
    return OpenUnitCount();
}

void RuxUndoManager::CloseTakeBackMark() noexcept
{
    if (takeBackMarks_ > 0)
        --takeBackMarks_;
}

HRESULT RuxUndoManager::Undo()
{
    return Replay(undo_, redo_, &RuxUndoUnit::Undo);
}

HRESULT RuxUndoManager::Redo()
{
    return Replay(redo_, undo_, &RuxUndoUnit::Do);
}

HRESULT RuxUndoManager::Replay(Stack& from, Stack& to, HRESULT (RuxUndoUnit::*operation)())
{
    // An undo started from a handler of a running undo would replay the same step again.
    if (replaying_)
        return E_FAIL;
    ModelContext::NoteChange();
    EventScope events(*this);
    struct ReplayFlag {
        bool& flag;
        explicit ReplayFlag(bool& f) : flag(f) { flag = true; }
        ~ReplayFlag() { flag = false; }
    } replayFlag(replaying_);

    if (from.empty())
        return S_FALSE;
    RuxUndoUnit* step = from.back().get();
    HRESULT hr;
    {
        RunningStep running(running_, step);
        hr = (step->*operation)();
    }
    ModelContext::NoteChange();
    if (std::unique_ptr<RuxUndoUnit> retired = TakeRetired(step))
        return hr;
    if (SUCCEEDED(hr))
        if (std::unique_ptr<RuxUndoUnit> moved = TakeUnit(from, step))
            to.push_back(std::move(moved));
    return hr;
}

HRESULT RuxUndoManager::GetUndoCaption(LONG index, BSTR* caption) const
{
    return CaptionAt(undo_, index, caption);
}

HRESULT RuxUndoManager::GetRedoCaption(LONG index, BSTR* caption) const
{
    return CaptionAt(redo_, index, caption);
}

bool RuxUndoManager::StepsHoldSeveralUnits(LONG steps, bool undo) const noexcept
{
    const Stack& stack = undo ? undo_ : redo_;
    std::size_t units = 0;
    const auto editsOf = [](const RuxUndoUnit* unit) -> std::size_t {
        const auto* run = dynamic_cast<const RuxUndoEditRun*>(unit);
        return run != nullptr ? run->EditCount() : 1;
    };
    for (auto step = stack.rbegin(); step != stack.rend() && steps-- > 0; ++step) {
        const auto* group = dynamic_cast<const RuxUndoTransaction*>(step->get());
        if (group == nullptr)
            units += editsOf(step->get());
        else
            units += group->Count() == 1 ? editsOf(group->Latest()) : group->Count();
        if (units > 1)
            return true;
    }
    return false;
}

HRESULT RuxUndoManager::CaptionAt(const Stack& stack, LONG index, BSTR* caption)
{
    // A refused index leaves the caller's text as it was.
    if (index < 1 || index > static_cast<LONG>(stack.size()))
        return E_INVALIDARG;
    stack[stack.size() - static_cast<std::size_t>(index)]->GetCaption(caption);
    return S_OK;
}

void RuxUndoManager::Clear()
{
    DeleteSteps(undo_);
    DeleteSteps(redo_);
    undo_.shrink_to_fit();
    redo_.shrink_to_fit();
}

void RuxUndoManager::ClearRedo()
{
    if (!redo_.empty())
        DeleteSteps(redo_);
}

void RuxUndoManager::ResumeRecording()
{
    if (pauses_ <= 0 || --pauses_ > 0)
        return;
    if (ranUnrecorded_) {
        ranUnrecorded_ = false;
        Clear();
    }
    // After the clear: the handlers of the closing announcement see the history as it stays.
    if (eventsHeld_) {
        eventsHeld_ = false;
        if (eventDepth_ > 0 && --eventDepth_ == 0)
            FireEnding();
    }
}

// A step whose call is running (a handler cleared the history from inside it)
// is kept alive until that call returns.
void RuxUndoManager::DeleteSteps(Stack& stack)
{
    Stack doomed = std::move(stack);
    stack.clear();
    for (auto& step : doomed)
        if (std::find(running_.begin(), running_.end(), step.get()) != running_.end())
            retired_.push_back(std::move(step));
}

std::unique_ptr<RuxUndoUnit> RuxUndoManager::TakeRetired(const RuxUndoUnit* step)
{
    return TakeUnit(retired_, step);
}

void RuxUndoManager::FireBeginning(BSTR captionKey)
{
    if (ITransactionEvents* events = ModelContext::TransactionEvents())
        events->FireBeginningTransaction(captionKey);
}

void RuxUndoManager::FireEnding()
{
    if (ITransactionEvents* events = ModelContext::TransactionEvents())
        events->FireEndingTransaction();
}

} // namespace rux::model
