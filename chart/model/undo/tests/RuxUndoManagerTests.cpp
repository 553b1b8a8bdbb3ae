/*
 * Drives the undo manager with units that log their calls, and compares the log, the step counts,
 * the captions and the fired transaction events with exact expected values. The UndoManagerTest
 * fixture gives each test its own manager, call log and event recorder, and a test clears a log
 * just before the part it wants to check. Units can call back into the manager while they run,
 * which is how reentrant edits, undos and clears are tested. The scope test at the end works on
 * the shared manager instance instead, because UndoTransactionScope reaches no other.
 */
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/RecordingModelSinks.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTransactionScope.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace rux::model {

namespace {

using Log = std::vector<std::string>;

// A unit that writes its calls into a shared log and answers what it is told.
class LoggingUnit : public RuxUndoUnit {
public:
    LoggingUnit(Log& log, std::string name, HRESULT doing = S_OK, HRESULT undoResult = S_OK)
        : doResult(doing), log_(log), name_(std::move(name)), undoResult_(undoResult)
    {
        // The name is widened character by character, which is enough for the ASCII names used
        // here. As the caption it lets a test tell from UndoCaption which unit a step holds.
        SetCaption(std::wstring(name_.begin(), name_.end()).c_str());
    }
    // Deletion is logged as well, so a test can check when the manager lets go of a unit. The log
    // therefore has to outlive the unit.
    ~LoggingUnit() override { log_.push_back("delete " + name_); }

    HRESULT Do() override
    {
        // Logged before the callback, so whatever the callback logs or executes comes after this
        // entry.
        log_.push_back("do " + name_);
        if (whileDoing)
            whileDoing();
        return doResult;
    }
    // Logged apart from Do: a unit the manager keeps must run Do, one that runs
    // once and is dropped may run DoOnce.
    HRESULT DoOnce() override
    {
        log_.push_back("do once " + name_);
        if (whileDoing)
            whileDoing();
        return doResult;
    }
    HRESULT Undo() override
    {
        log_.push_back("undo " + name_);
        if (whileUndoing)
            whileUndoing();
        return undoResult_;
    }

    // Runs inside both Do and DoOnce, and its counterpart inside Undo, so a test can call the
    // manager while the unit is still running.
    std::function<void()> whileDoing;
    std::function<void()> whileUndoing;
    // Public and changeable, so a unit that succeeded when it was executed can be made to fail on
    // a later redo.
    HRESULT doResult;

private:
    Log& log_;
    std::string name_;
    HRESULT undoResult_;
};

// A run of named edits that logs each one's Do and Undo; an edit named
// "refused" fails, and DoLast drops it again.
struct NamedEdit {
    Log& log;
    std::string name;
};

// Many edits in one unit. The constructor and Append only store an edit; DoLast runs the one
// stored last, while Do and Undo go over the whole run.
class LoggingEditRun final : public RuxUndoEditRun {
public:
    // The log of the first edit serves the whole run; of later edits Append takes only the name.
    explicit LoggingEditRun(const NamedEdit& edit) : log_(edit.log) { Append(edit); }

    void Append(const NamedEdit& edit) { edits_.push_back(edit.name); }
    HRESULT DoLast() override
    {
        // Needs at least one stored edit, since size() - 1 would wrap around on an empty run. The
        // constructor stores the first one.
        const HRESULT hr = Run(edits_.size() - 1, "do ");
        // Without this a later undo or redo would include an edit that never took effect. After c,
        // refused and d the run holds just c and d.
        if (FAILED(hr))
            edits_.pop_back();
        return hr;
    }
    std::size_t EditCount() const noexcept override { return edits_.size(); }
    HRESULT Do() override
    {
        for (std::size_t i = 0; i < edits_.size(); ++i)
            if (HRESULT hr = Run(i, "do "); FAILED(hr))
                return hr;
        return S_OK;
    }
    // Runs the first edit alone: a run that is executed once and then dropped holds no more than
    // the edit it was made with.
    HRESULT DoOnce() override { return Run(0, "do once "); }
    HRESULT Undo() override
    {
        // The index is compared before it is lowered, so for three edits the body sees 2, 1 and 0,
        // and an empty run is skipped without wrapping around.
        for (std::size_t i = edits_.size(); i-- > 0;)
            log_.push_back("undo " + edits_[i]);
        return S_OK;
    }

private:
    HRESULT Run(std::size_t at, const char* what)
    {
        log_.push_back(what + edits_[at]);
        return edits_[at] == "refused" ? E_INVALIDARG : S_OK;
    }

    Log& log_;
    std::vector<std::string> edits_;
};

// Takes over the BSTR and frees it, so the caller must not use it afterwards. Null gives an empty
// string, and each character is cut to one byte, which suits the ASCII captions here.
std::string Caption(BSTR text)
{
    std::string narrow;
    for (UINT i = 0; text != nullptr && i < SysStringLen(text); ++i)
        narrow.push_back(static_cast<char>(text[i]));
    SysFreeString(text);
    return narrow;
}

class UndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ModelContext::PublishTransactionEvents(&events); }
    // The recorder is a member of the fixture, so it has to be withdrawn before the fixture is
    // destroyed.
    void TearDown() override { ModelContext::WithdrawTransactionEvents(&events); }

    std::unique_ptr<LoggingUnit> Unit(const std::string& name, HRESULT doResult = S_OK, HRESULT undoResult = S_OK)
    {
        return std::make_unique<LoggingUnit>(log, name, doResult, undoResult);
    }
    // Goes through the BSTR entry point; the tests that call BeginTransactionWithKey directly
    // cover the other one.
    void Begin(const wchar_t* key)
    {
        CComBSTR bstr(key);
        manager.BeginTransaction(bstr);
    }
    std::string UndoCaption(LONG index)
    {
        // Starts as null so that a refused index, besides failing the expectation, yields an empty
        // string instead of reading an unset pointer.
        BSTR caption = nullptr;
        EXPECT_EQ(manager.GetUndoCaption(index, &caption), S_OK);
        return Caption(caption);
    }

    // Declared before the manager and so destroyed after it: units the manager still holds at the
    // end write their deletion into this log.
    Log log;
    RecordingModelSinks events;
    RuxUndoManager manager;
};

// The units run at nesting depths two and three, yet they end up in one step that is undone b
// before a and redone a before b.
TEST_F(UndoManagerTest, NestedTransactionsMakeOneStepUnderTheOutermostCaption)
{
    manager.Execute(Unit("before"));
    Begin(L"ucDeleteTask");
    Begin(L"ucMoveTask");
    manager.Execute(Unit("a"));
    Begin(L"ucModifyTask");
    manager.Execute(Unit("b"));
    manager.EndTransaction();
    manager.EndTransaction();
    manager.EndTransaction();

    EXPECT_EQ(manager.CountUndo(), 2);
    EXPECT_EQ(UndoCaption(1), "ucDeleteTask");
    EXPECT_EQ(UndoCaption(2), "before");
    // One pair for three nested transactions. The lone Execute of the unit named before, outside
    // any transaction, fired nothing.
    EXPECT_EQ(events.log, (Log{"BeginningTransaction ucDeleteTask", "EndingTransaction"}));

    log.clear();
    EXPECT_EQ(manager.Undo(), S_OK);
    EXPECT_EQ(log, (Log{"undo b", "undo a"}));
    log.clear();
    EXPECT_EQ(manager.Redo(), S_OK);
    EXPECT_EQ(log, (Log{"do a", "do b"}));
}

TEST_F(UndoManagerTest, EmptyOrFailedTransactionLeavesNoStepButFiresOnePair)
{
    manager.Execute(Unit("kept"));
    // Puts one step on the redo stack, so the test can see it survive both a failed edit and an
    // empty transaction. The events of this undo are cleared away next.
    manager.Undo();
    events.Clear();

    Begin(L"ucAddTask");
    EXPECT_EQ(manager.Execute(Unit("fails", E_INVALIDARG)), E_INVALIDARG);
    manager.EndTransaction();
    Begin(L"ucMoveTask");
    manager.EndTransaction();

    EXPECT_EQ(manager.CountUndo(), 0);
    EXPECT_EQ(manager.CountRedo(), 1) << "a failed edit keeps the redo stack";
    EXPECT_EQ(events.log, (Log{"BeginningTransaction ucAddTask", "EndingTransaction", "BeginningTransaction ucMoveTask",
                               "EndingTransaction"}));
}

TEST_F(UndoManagerTest, ExecuteRunsTheUnitAndASuccessEmptiesTheRedoStack)
{
    EXPECT_EQ(manager.Execute(Unit("a")), S_OK);
    EXPECT_EQ(manager.Execute(Unit("b", S_FALSE)), S_FALSE) << "S_FALSE counts as success";
    manager.Undo();
    EXPECT_EQ(manager.CountRedo(), 1);

    EXPECT_EQ(manager.Execute(Unit("c", E_FAIL)), E_FAIL);
    EXPECT_EQ(manager.CountRedo(), 1);
    EXPECT_EQ(manager.CountUndo(), 1);

    EXPECT_EQ(manager.Execute(Unit("d")), S_OK);
    EXPECT_EQ(manager.CountRedo(), 0);
    EXPECT_EQ(manager.CountUndo(), 2);
    // The failed c is deleted at once and leaves b waiting for redo. Only the success of d
    // discards b, and only after d has run.
    EXPECT_EQ(log, (Log{"do a", "do b", "undo b", "do c", "delete c", "do d", "delete b"}));
}

TEST_F(UndoManagerTest, CaptionIndexesCountFromTheLatestStep)
{
    manager.Execute(Unit("oldest"));
    manager.Execute(Unit("middle"));
    manager.Execute(Unit("latest"));
    manager.Undo();

    // Undoing the latest step moved it to the redo stack, so index 1 now means middle.
    EXPECT_EQ(UndoCaption(1), "middle");
    EXPECT_EQ(UndoCaption(2), "oldest");
    BSTR redo = nullptr;
    EXPECT_EQ(manager.GetRedoCaption(1, &redo), S_OK);
    EXPECT_EQ(Caption(redo), "latest");

    // Two steps are left to undo, so the valid indexes are 1 and 2; 0 and 3 are the nearest values
    // outside them.
    for (LONG index : {0, 3, -1}) {
        CComBSTR caption(L"kept");
        EXPECT_EQ(manager.GetUndoCaption(index, &caption), E_INVALIDARG) << index;
        // Detach gives the text away, because Caption frees it and the destructor of the CComBSTR
        // must not free it a second time.
        EXPECT_EQ(Caption(caption.Detach()), "kept") << "a refused index leaves the text, index " << index;
    }
    CComBSTR caption(L"kept");
    EXPECT_EQ(manager.GetRedoCaption(2, &caption), E_INVALIDARG);
    EXPECT_EQ(Caption(caption.Detach()), "kept");
}

// A unit named by a literal key, as the model's units are.
class KeyedUnit : public RuxUndoUnit {
public:
    // Hands the key to the base constructor, so the unit starts with a literal key and no caption
    // text of its own.
    KeyedUnit() : RuxUndoUnit(L"ucDeleteTask") {}
    HRESULT Do() override { return S_OK; }
    HRESULT Undo() override { return S_OK; }
};

TEST_F(UndoManagerTest, ALiteralKeyIsTheCaptionUntilATextReplacesIt)
{
    KeyedUnit loose;
    BSTR text = nullptr;
    loose.GetCaption(&text);
    EXPECT_EQ(Caption(text), "ucDeleteTask") << "asked before it is recorded";
    // From here on the caption comes from the stored text and no longer from the literal, so the
    // second GetCaption takes the other branch.
    loose.TranslateCaption();
    loose.GetCaption(&text);
    EXPECT_EQ(Caption(text), "ucDeleteTask") << "no language loaded: the key is its own translation";

    manager.Execute(std::make_unique<KeyedUnit>());
    EXPECT_EQ(UndoCaption(1), "ucDeleteTask");
    auto renamed = std::make_unique<KeyedUnit>();
    renamed->SetCaption(L"renamed");
    manager.Execute(std::move(renamed));
    EXPECT_EQ(UndoCaption(1), "renamed");
    auto cleared = std::make_unique<KeyedUnit>();
    // Null still replaces the literal key, by an empty text, so the caption does not fall back to
    // ucDeleteTask.
    cleared->SetCaption(nullptr);
    manager.Execute(std::move(cleared));
    EXPECT_EQ(UndoCaption(1), "");
}

TEST_F(UndoManagerTest, UndoAndRedoMoveStepsAndFireAPairEachOutsideTransactions)
{
    manager.Execute(Unit("a"));
    events.Clear();

    EXPECT_EQ(manager.Undo(), S_OK);
    EXPECT_EQ(manager.CountUndo(), 0);
    EXPECT_EQ(manager.CountRedo(), 1);
    EXPECT_EQ(manager.Undo(), S_FALSE);
    EXPECT_EQ(manager.Redo(), S_OK);
    EXPECT_EQ(manager.Redo(), S_FALSE);
    EXPECT_EQ(manager.CountUndo(), 1);
    EXPECT_EQ(manager.CountRedo(), 0);

    // Nothing follows the space in the first entry: undo and redo announce themselves without a
    // caption.
    Log pair{"BeginningTransaction ", "EndingTransaction"};
    Log expected;
    // Four calls give four pairs, so the Undo and the Redo that found no step and returned S_FALSE
    // fire one too.
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), pair.begin(), pair.end());
    EXPECT_EQ(events.log, expected);
}

TEST_F(UndoManagerTest, FailingStepStaysWhereItWasAndTakesBackWhatItDid)
{
    Begin(L"ucDeleteTask");
    manager.Execute(Unit("a"));
    // This unit executes normally and fails only when undone, with a neighbour on each side to
    // show how far the undo gets.
    manager.Execute(Unit("b", S_OK, E_UNEXPECTED));
    manager.Execute(Unit("c"));
    manager.EndTransaction();
    log.clear();

    EXPECT_EQ(manager.Undo(), E_UNEXPECTED);
    // The undo never reaches a, and b itself is not redone because its Undo did not succeed; only
    // c has to be brought back.
    EXPECT_EQ(log, (Log{"undo c", "undo b", "do c"})) << "the units undone before the failure are redone";
    EXPECT_EQ(manager.CountUndo(), 1);
    EXPECT_EQ(manager.CountRedo(), 0);

    manager.Clear();
    Begin(L"ucMoveTask");
    manager.Execute(Unit("d"));
    auto second = Unit("e");
    // Kept because ownership moves to the manager in the next statement. The pointer stays valid
    // as long as the step exists, here through the undo and the redo.
    LoggingUnit* e = second.get();
    manager.Execute(std::move(second));
    manager.Execute(Unit("f"));
    manager.EndTransaction();
    ASSERT_EQ(manager.Undo(), S_OK);
    // The first Do had to succeed for the unit to be recorded, so the failure is switched on only
    // now, for the redo.
    e->doResult = E_UNEXPECTED;
    log.clear();

    EXPECT_EQ(manager.Redo(), E_UNEXPECTED);
    EXPECT_EQ(log, (Log{"do d", "do e", "undo d"})) << "the units redone before the failure are undone";
    EXPECT_EQ(manager.CountRedo(), 1);
}

TEST_F(UndoManagerTest, UndoInsideAnOpenTransactionUndoesTheLatestClosedStepSilently)
{
    manager.Execute(Unit("closed"));
    Begin(L"ucAddTask");
    manager.Execute(Unit("open"));
    events.Clear();
    log.clear();

    // The open transaction is no step until it ends, so its unit is left alone and the step before
    // it is undone.
    EXPECT_EQ(manager.Undo(), S_OK);
    EXPECT_EQ(log, (Log{"undo closed"}));
    EXPECT_TRUE(events.log.empty());
    manager.EndTransaction();
    // Only the transaction just ended remains to be undone, since the step named closed has left
    // the undo stack.
    EXPECT_EQ(manager.CountUndo(), 1);
    EXPECT_EQ(UndoCaption(1), "ucAddTask");
}

TEST_F(UndoManagerTest, EditsDuringAReplayAreRefusedAndTheReplayCompletes)
{
    auto unit = Unit("a");
    HRESULT nested = S_OK;
    HRESULT nestedUndo = S_OK;
    bool inProgress = false;
    // Runs in the middle of the Undo of a and tries to change the history in two ways. The results
    // go into locals, to be checked after the replay has returned.
    unit->whileUndoing = [&] {
        inProgress = manager.IsInProgress();
        nested = manager.Execute(Unit("handler"));
        nestedUndo = manager.Undo();
    };
    manager.Execute(std::move(unit));
    manager.Execute(Unit("b"));
    // Moves b to the redo stack, so that a is the next step to be undone and the refused edit has
    // a redo stack it must not empty.
    manager.Undo();
    log.clear();

    EXPECT_EQ(manager.Undo(), S_OK);
    EXPECT_TRUE(inProgress);
    EXPECT_EQ(nested, E_FAIL);
    EXPECT_EQ(nestedUndo, E_FAIL) << "the step being undone must not be undone again";
    // There is no entry for running the handler's unit: it is refused before its Do and simply
    // deleted.
    EXPECT_EQ(log, (Log{"undo a", "delete handler"}));
    EXPECT_FALSE(manager.IsInProgress());
    EXPECT_EQ(manager.CountUndo(), 0);
    EXPECT_EQ(manager.CountRedo(), 2);
}

// Handlers of EndingTransaction see the finished state.
class CountingEvents : public ITransactionEvents {
public:
    explicit CountingEvents(RuxUndoManager& manager) : manager_(manager) {}
    HRESULT FireBeginningTransaction(BSTR) override { return S_OK; }
    HRESULT FireEndingTransaction() override
    {
        // The state is read from the manager while the event is being fired, not after the call
        // has returned.
        seen.push_back({manager_.CountUndo(), manager_.CountRedo(), manager_.IsInProgress()});
        return S_OK;
    }
    struct State {
        LONG undo, redo;
        bool inProgress;
        bool operator==(const State&) const = default;
    };
    std::vector<State> seen;

private:
    RuxUndoManager& manager_;
};

TEST_F(UndoManagerTest, EndingTransactionHandlersSeeTheNewCounts)
{
    CountingEvents counting(manager);
    ModelContext::PublishTransactionEvents(&counting);
    {
        Begin(L"ucAddTask");
        manager.Execute(Unit("a"));
        manager.EndTransaction();
    }
    manager.Undo();
    // TearDown withdraws only the recorder of the fixture, so this local one has to go before it
    // is destroyed.
    ModelContext::WithdrawTransactionEvents(&counting);

    using State = CountingEvents::State;
    // The first state comes from EndTransaction, with one step to undo, the second from Undo, with
    // that step moved to redo. In both the manager no longer counts as in progress.
    EXPECT_EQ(counting.seen, (std::vector<State>{{1, 0, false}, {0, 1, false}}));
}

TEST_F(UndoManagerTest, UnmatchedEndTransactionIsIgnored)
{
    // If these two calls lowered a nesting count to -2, the Begin below would raise it only to -1,
    // and its EndTransaction would not close the transaction.
    manager.EndTransaction();
    manager.EndTransaction();
    EXPECT_TRUE(events.log.empty());

    Begin(L"ucMoveTask");
    manager.Execute(Unit("a"));
    manager.EndTransaction();
    EXPECT_EQ(manager.CountUndo(), 1) << "the next transaction still closes";
    EXPECT_EQ(events.log, (Log{"BeginningTransaction ucMoveTask", "EndingTransaction"}));

    manager.Execute(Unit("b"));
    EXPECT_EQ(manager.CountUndo(), 2) << "a later unit is its own step, not put into a stale group";
}

TEST_F(UndoManagerTest, ClearDuringAReplayKeepsTheRunningStepAliveUntilItReturns)
{
    auto unit = Unit("running");
    unit->whileUndoing = [&] {
        // Clears the history while the step being undone is still on the call stack; the entry
        // written next marks the moment Clear returned.
        manager.Clear();
        log.push_back("cleared");
    };
    manager.Execute(Unit("older"));
    manager.Execute(std::move(unit));
    manager.Execute(Unit("undone"));
    // Leaves older and running to be undone and undone to be redone, so Clear finds something to
    // delete on both stacks.
    manager.Undo();
    log.clear();

    EXPECT_EQ(manager.Undo(), S_OK);
    // The running step is deleted after the cleared entry, once its Undo has returned, and it does
    // not reach the redo stack although the undo succeeded.
    EXPECT_EQ(log, (Log{"undo running", "delete older", "delete undone", "cleared", "delete running"}));
    EXPECT_EQ(manager.CountUndo(), 0);
    EXPECT_EQ(manager.CountRedo(), 0);
}

TEST_F(UndoManagerTest, ClearDuringExecuteKeepsTheRunningUnitAliveUntilItReturns)
{
    auto unit = Unit("running");
    unit->whileDoing = [&] { manager.Clear(); };
    manager.Execute(Unit("older"));
    log.clear();

    EXPECT_EQ(manager.Execute(std::move(unit)), S_OK);
    // The unit succeeds but makes no step, because the history was cleared while it ran. It is
    // deleted only after its Do has returned.
    EXPECT_EQ(log, (Log{"do running", "delete older", "delete running"}));
    EXPECT_EQ(manager.CountUndo(), 0);
}

TEST_F(UndoManagerTest, FailedUnitIsRemovedEvenWhenAHandlerRecordedAnotherMeanwhile)
{
    auto failing = Unit("failing", E_FAIL);
    // A nested Execute during a first Do is accepted and recorded, unlike one during an undo. When
    // the outer unit then fails, the latest step is no sure guide to which unit has to go.
    failing->whileDoing = [&] { manager.Execute(Unit("follow-up")); };
    manager.Execute(Unit("first"));
    log.clear();

    EXPECT_EQ(manager.Execute(std::move(failing)), E_FAIL);
    EXPECT_EQ(log, (Log{"do failing", "do follow-up", "delete failing"}));
    ASSERT_EQ(manager.CountUndo(), 2);
    EXPECT_EQ(UndoCaption(1), "follow-up");
    EXPECT_EQ(UndoCaption(2), "first");

    // The same inside a transaction, where the failed unit has to leave the open group and not the
    // list of steps.
    Begin(L"ucAddTask");
    auto failingInGroup = Unit("failing in group", E_FAIL);
    failingInGroup->whileDoing = [&] { manager.Execute(Unit("grouped follow-up")); };
    manager.Execute(std::move(failingInGroup));
    manager.EndTransaction();
    log.clear();
    manager.Undo();
    // The step holds just the follow-up, so the failed unit is neither undone nor left behind in
    // the group.
    EXPECT_EQ(log, (Log{"undo grouped follow-up"}));
}

TEST_F(UndoManagerTest, PausedRecordingRunsUnitsWithoutStepsAndClearsTheHistoryAtTheEnd)
{
    manager.Execute(Unit("before"));
    log.clear();
    {
        manager.PauseRecording();
        EXPECT_FALSE(manager.IsRecording());
        EXPECT_EQ(manager.Execute(Unit("loose")), S_OK);
        EXPECT_EQ(manager.Execute(Unit("refused", E_INVALIDARG)), E_INVALIDARG);
        // While paused a unit runs through DoOnce and is deleted right away, whether it succeeded
        // or failed.
        EXPECT_EQ(log, (Log{"do once loose", "delete loose", "do once refused", "delete refused"}));

        // A transaction still announces itself and makes no step. Its units are
        // deleted once run, except while a take-back mark is open: those stay
        // until it closes, so that an operation can take them back.
        log.clear();
        events.Clear();
        Begin(L"ucAddTask");
        manager.Execute(Unit("before the mark"));
        // The mark is 0 because the unit before it was deleted as soon as it had run, so the open
        // transaction holds nothing.
        EXPECT_EQ(manager.OpenTakeBackMark(), 0u);
        manager.Execute(Unit("kept"));
        // This is 1, the unit just kept. TakeBackOpenUnits therefore undoes and deletes what
        // follows it and leaves that unit in place.
        const std::size_t kept = manager.OpenUnitCount();
        EXPECT_EQ(manager.Execute(Unit("refused in mark", E_INVALIDARG)), E_INVALIDARG);
        manager.Execute(Unit("taken back"));
        manager.TakeBackOpenUnits(kept);
        manager.CloseTakeBackMark();
        manager.Execute(Unit("after the mark"));
        EXPECT_EQ(manager.Execute(Unit("refused after", E_INVALIDARG)), E_INVALIDARG);
        manager.EndTransaction();
        // Under the mark units run through Do and not DoOnce, since they may have to be undone.
        // The kept unit outlives the mark and the edits after it, and is deleted by the time
        // EndTransaction returns.
        EXPECT_EQ(log, (Log{"do once before the mark", "delete before the mark", "do kept", "do refused in mark",
                            "delete refused in mark", "do taken back", "undo taken back", "delete taken back",
                            "do once after the mark", "delete after the mark", "do once refused after",
                            "delete refused after", "delete kept"}));
        EXPECT_EQ(events.log, (Log{"BeginningTransaction ucAddTask"})) << "closed when the pause ends";

        // A unit made by the manager runs the same way, whether kept or not.
        log.clear();
        EXPECT_EQ(manager.ExecuteNew<LoggingUnit>(log, "made loose"), S_OK);
        Begin(L"ucAddTask");
        EXPECT_EQ(manager.ExecuteNew<LoggingUnit>(log, "made refused", E_INVALIDARG), E_INVALIDARG);
        // The returned count is not needed, as nothing is taken back here; the open mark alone
        // makes the next unit run through Do and stay.
        manager.OpenTakeBackMark();
        manager.ExecuteNew<LoggingUnit>(log, "made kept");
        manager.CloseTakeBackMark();
        manager.EndTransaction();
        EXPECT_EQ(log, (Log{"do once made loose", "delete made loose", "do once made refused", "delete made refused",
                            "do made kept", "delete made kept"}));

        manager.PauseRecording();
        manager.ResumeRecording();
        EXPECT_FALSE(manager.IsRecording()) << "pauses nest";
        EXPECT_EQ(manager.CountUndo(), 1) << "the history stays until the last pause ends";
        log.clear();
        // Ends the outer pause; only now is the step recorded before it deleted.
        manager.ResumeRecording();
    }
    EXPECT_TRUE(manager.IsRecording());
    EXPECT_EQ(log, (Log{"delete before"})) << "steps recorded before may not fit the project any more";
    EXPECT_EQ(manager.CountUndo(), 0);

    manager.Execute(Unit("after"));
    manager.ResumeRecording(); // unmatched: ignored
    EXPECT_TRUE(manager.IsRecording());
    // The unmatched call has not cleared the history either, so the step recorded just before it
    // is still there.
    ASSERT_EQ(manager.CountUndo(), 1);
    EXPECT_EQ(UndoCaption(1), "after");
}

TEST_F(UndoManagerTest, TheTransactionsOfAPauseAreAnnouncedAsOneThatEndsWithThePause)
{
    manager.Execute(Unit("before"));
    manager.PauseRecording();
    for (const wchar_t* key : {L"ucAddTask", L"ucModifyTask", L"ucTaskDependencyLink"}) {
        // Each of the three is an outermost transaction, yet only the first is announced, under
        // its own caption; the ending is held back until the pause is over.
        manager.BeginTransactionWithKey(key);
        manager.Execute(Unit("edit"));
        manager.EndTransaction();
    }
    Begin(L"ucMoveTask");
    manager.EndTransaction();
    // An inner pause that ends must not fire the ending event, because the outer pause still goes
    // on.
    manager.PauseRecording();
    manager.ResumeRecording();
    EXPECT_EQ(events.log, (Log{"BeginningTransaction ucAddTask"})) << "one announcement while paused";
    std::vector<LONG> undoCountsSeen;
    // Notes the undo count at the moment the ending event arrives. The step recorded before the
    // pause would make it 1 if the history were cleared only afterwards.
    events.onEndingTransaction = [&] { undoCountsSeen.push_back(manager.CountUndo()); };
    manager.ResumeRecording();
    EXPECT_EQ(events.log, (Log{"BeginningTransaction ucAddTask", "EndingTransaction"}));
    EXPECT_EQ(undoCountsSeen, (std::vector<LONG>{0})) << "the closing handlers see the history cleared";

    // Recording again: every transaction announces itself, and a pause without transactions announces nothing.
    events.Clear();
    Begin(L"ucAddTask");
    manager.EndTransaction();
    manager.PauseRecording();
    manager.ResumeRecording();
    EXPECT_EQ(events.log, (Log{"BeginningTransaction ucAddTask", "EndingTransaction"}));
}

TEST_F(UndoManagerTest, APauseWithoutEditsKeepsTheHistoryAndAPausedUnitSpoilsItsTransaction)
{
    manager.Execute(Unit("before"));
    manager.PauseRecording();
    manager.ResumeRecording();
    // No unit ran during the pause, so the recorded step still fits the project and stays.
    EXPECT_EQ(manager.CountUndo(), 1);

    // A transaction opened before the pause holds a unit that ran unrecorded: it is no step.
    Begin(L"ucMoveTask");
    manager.Execute(Unit("recorded"));
    manager.PauseRecording();
    manager.Execute(Unit("unrecorded"));
    manager.ResumeRecording();
    manager.EndTransaction();
    // Zero covers two things: the earlier step was cleared when the pause ended, and the
    // transaction made no step although one of its units had been recorded.
    EXPECT_EQ(manager.CountUndo(), 0);
}

TEST_F(UndoManagerTest, AKeyGivenAsTextReachesTheEventsAsItReadsNow)
{
    // One buffer carries two keys in turn, so a manager that told keys apart by their address
    // would announce ucAddTask twice.
    wchar_t key[] = L"ucAddTask";
    manager.BeginTransactionWithKey(key);
    manager.EndTransaction();
    // The new key is shorter than the first, so it fits into the array.
    std::wcscpy(key, L"ucMove");
    manager.BeginTransactionWithKey(key);
    manager.EndTransaction();
    manager.BeginTransactionWithKey(nullptr);
    manager.EndTransaction();
    EXPECT_EQ(events.log, (Log{"BeginningTransaction ucAddTask", "EndingTransaction", "BeginningTransaction ucMove",
                               "EndingTransaction", "BeginningTransaction (null)", "EndingTransaction"}));
}

// Edits join the latest unit of the open transaction while it is a run of
// their kind; anything between two edits, no transaction, a take-back mark or
// a pause keeps them apart, and undo and redo see the same edits in order.
TEST_F(UndoManagerTest, EditsOfATransactionJoinOneRunWhereNothingComesBetween)
{
    // Gives every edit the same run type and the shared log, so whether two edits join depends
    // only on what happens between the calls.
    const auto edit = [&](const char* name) { return manager.ExecuteEdit<LoggingEditRun>(NamedEdit{log, name}); };
    edit("alone");
    edit("apart");
    EXPECT_EQ(manager.CountUndo(), 2) << "outside a transaction each edit is a step";
    EXPECT_FALSE(manager.StepsHoldSeveralUnits(2 - 1, true));

    Begin(L"ucModifyTask");
    edit("a");
    edit("b");
    EXPECT_EQ(manager.OpenUnitCount(), 1u);
    manager.Execute(Unit("other"));
    edit("c");
    EXPECT_EQ(edit("refused"), E_INVALIDARG);
    edit("d");
    // The three units are the run of a and b, the unit named other, and a second run with c and d.
    // The refused edit was dropped from that run without ending it.
    EXPECT_EQ(manager.OpenUnitCount(), 3u);
    EXPECT_EQ(manager.OpenTakeBackMark(), 3u);
    // Edits made under the mark are units of their own, so the next one can be taken back without
    // touching this one or the run before the mark.
    edit("marked");
    const std::size_t kept = manager.OpenUnitCount();
    edit("taken back");
    manager.TakeBackOpenUnits(kept);
    manager.CloseTakeBackMark();
    edit("e");
    manager.EndTransaction();
    EXPECT_EQ(manager.CountUndo(), 3);
    EXPECT_EQ(log, (Log{"do alone", "do apart", "do a", "do b", "do other", "do c", "do refused", "do d", "do marked",
                        "do taken back", "undo taken back", "do e"}));

    log.clear();
    EXPECT_EQ(manager.Undo(), S_OK);
    // The order is exactly reversed across runs and single units alike, and neither the refused
    // edit nor the one taken back appears.
    EXPECT_EQ(log, (Log{"undo e", "undo marked", "undo d", "undo c", "undo other", "undo b", "undo a"}));
    log.clear();
    EXPECT_EQ(manager.Redo(), S_OK);
    EXPECT_EQ(log, (Log{"do a", "do b", "do other", "do c", "do d", "do marked", "do e"}));
    EXPECT_TRUE(manager.StepsHoldSeveralUnits(1, true));

    // One run of two edits is several edits for the step count as well.
    Begin(L"ucModifyTask");
    edit("f");
    edit("g");
    manager.EndTransaction();
    EXPECT_TRUE(manager.StepsHoldSeveralUnits(1, true));

    log.clear();
    manager.PauseRecording();
    Begin(L"ucModifyTask");
    edit("loose");
    edit("loose too");
    manager.EndTransaction();
    manager.ResumeRecording();
    // Each paused edit gets a run of its own that executes once. The runs do not log their
    // deletion, so of the cleared history only the unit named other shows up.
    EXPECT_EQ(log, (Log{"do once loose", "do once loose too", "delete other"})) << "then the history is cleared";
}

TEST(UndoTransactionScopeTest, ClosesOnEveryPathAndOnlyOnce)
{
    RecordingModelSinks events;
    ModelContext::PublishTransactionEvents(&events);
    RuxUndoManager& manager = RuxUndoManager::Instance();
    // The instance is shared by the whole process, so steps left by earlier tests would spoil the
    // counts below.
    manager.Clear();
    Log log;
    {
        UndoTransactionScope outer(L"ucLoadTemplate");
        {
            UndoTransactionScope inner(L"ucAddTask");
            manager.Execute(std::make_unique<LoggingUnit>(log, "a"));
            // The destructor of inner runs right after this and must do nothing, or it would end
            // the outer transaction and the count below would be 1 instead of 0.
            inner.End();
        }
        EXPECT_EQ(manager.CountUndo(), 0) << "the outer transaction is still open";
    }
    EXPECT_EQ(manager.CountUndo(), 1);
    EXPECT_EQ(events.log, (Log{"BeginningTransaction ucLoadTemplate", "EndingTransaction"}));
    // The recorded unit writes its deletion into the local log, so the shared manager has to drop
    // it while that log still exists.
    manager.Clear();
    ModelContext::WithdrawTransactionEvents(&events);
}

} // namespace

} // namespace rux::model
