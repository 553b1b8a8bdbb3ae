// The model's change count: views that keep what they computed from the model
// (the chart's bar and link layout) are only right when every edit that can
// move a bar or a link moves the count, and reads leave it alone.

#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/TaskTestSupport.h"

#include <functional>

namespace rux::model {

namespace {

// Each test gets a fresh tree with a and b at the root and c below b. That gives a summary task, a
// leaf inside it to link to, and a second root task that can be moved under b.
class ModelChangeCountTest : public ::testing::Test {
protected:
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    // A plain pointer into host, which has to be declared first because this initializer reads it.
    ITaskTree* tree = host->Tree();
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> calendar;
    CComPtr<ITask> a, b, c;

    // The default calendar is set before the first AddTask, so the tasks are created with it
    // already in place.
    void SetUp() override
    {
        calendars->Add(Bstr(L"Standard"), &calendar);
        ModelContext::SetDefaultCalendar(calendar);
        a = AddTask(tree, 0, L"a");
        b = AddTask(tree, 0, L"b");
        c = AddTask(tree, IdOf(b), L"c");
    }
    // The default calendar belongs to ModelContext, not to the fixture, so it is reset here while
    // the calendar member is still alive and does not carry over into the next test.
    void TearDown() override { ModelContext::SetDefaultCalendar(nullptr); }
};

// The edits run in table order on one tree, and later rows rest on earlier ones: "link type" and
// "unlink" need the a to c link that "link" makes, and "redo" needs the step that "undo" took
// back. A new row has to fit the state left by those above it.
TEST_F(ModelChangeCountTest, EveryEditThatMovesABarOrALinkMovesTheCountAndLinkEditsTheLinksCount)
{
    // Whether an edit moves the links' own count: always, never, or as its history has it.
    enum class Links { Moved, Kept, Either };
    const struct {
        const char* edit;
        Links links;
        // The lambdas capture the fixture by reference, so IDs and links are looked up when the
        // row runs, not when the table is built.
        std::function<HRESULT()> run;
    } edits[] = {
        {"start date", Links::Kept, [&] { return a->put_StartDate(Monday + 2); }},
        {"duration", Links::Kept, [&] { return a->put_Duration(4); }},
        {"milestone", Links::Kept, [&] { return a->put_IsMilestone(VARIANT_TRUE); }},
        {"filter", Links::Kept, [&] { return c->put_Filtered(VARIANT_TRUE); }},
        {"percent", Links::Kept, [&] { return a->put_PercentComplete(30); }},
        {"link", Links::Moved, [&] { return tree->DependencyLink(IdOf(a), IdOf(c), dtFinishToStart); }},
        {"link type", Links::Moved,
         [&] {
             CComPtr<ITaskDependencies> successors;
             CComPtr<ITaskDependency> link;
             a->get_Successors(&successors);
             successors->Item(0, &link);
             return link->put_Type(dtStartToStart);
         }},
        {"unlink", Links::Moved, [&] { return tree->DependencyUnlink(IdOf(a), IdOf(c)); }},
        {"add", Links::Kept, [&] { return AddTask(tree, 0, L"d") ? S_OK : E_FAIL; }},
        {"move", Links::Kept, [&] { return tree->MoveTask(IdOf(a), IdOf(b), 0); }},
        {"undo", Links::Either, [&] { return History().Undo(); }},
        {"redo", Links::Either, [&] { return History().Redo(); }},
        {"working day", Links::Kept, [&] { return calendar->put_WorkingDay(wdNotWorking); }},
        {"template hour", Links::Kept, [&] { return calendar->SetHourInTemplateWeek(0, 12, VARIANT_TRUE); }},
        {"delete", Links::Either, [&] { return tree->DeleteTask(IdOf(c)); }},
        {"delete all", Links::Either, [&] { return tree->DeleteAllTasks(); }},
    };
    for (const auto& edit : edits) {
        // Both counts are sampled again for each row, so an edit is judged only by what it moves
        // itself.
        const unsigned long long before = ModelContext::ChangeCount();
        const unsigned long long linksBefore = ModelContext::LinkChangeCount();
        EXPECT_TRUE(SUCCEEDED(edit.run())) << edit.edit;
        // Only a difference is asked for, not a step of one, since a single edit may note several
        // changes on its way through the model.
        EXPECT_NE(ModelContext::ChangeCount(), before) << edit.edit;
        // A row marked Either passes both branches by, leaving its links count unchecked.
        if (edit.links == Links::Moved) {
            EXPECT_NE(ModelContext::LinkChangeCount(), linksBefore) << edit.edit;
        } else if (edit.links == Links::Kept) {
            EXPECT_EQ(ModelContext::LinkChangeCount(), linksBefore) << edit.edit << " leaves the links";
        }
    }
}

TEST_F(ModelChangeCountTest, ReadsAndCalendarLookupsLeaveTheCountAlone)
{
    // Taken after SetUp, whose added tasks have already moved the count.
    const unsigned long long before = ModelContext::ChangeCount();
    DATE date = 0;
    a->get_StartDate(&date);
    a->get_EndDate(&date);
    VARIANT_BOOL flag = VARIANT_FALSE;
    b->get_HasNonFilteredSubtasks(&flag);
    calendar->SelectDate(Monday);
    double hours = 0;
    calendar->get_DurationDay(&hours);
    calendar->GetBeginWorkingTime(Monday, &hours);
    CComPtr<IEnumTasks> tasks;
    tree->EnumTasks(&tasks);
    // One comparison covers all the reads above, so a failure here does not tell which of them
    // moved the count.
    EXPECT_EQ(ModelContext::ChangeCount(), before);
}

} // namespace

} // namespace rux::model
