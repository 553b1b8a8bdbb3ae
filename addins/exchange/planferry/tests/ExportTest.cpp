// The export into our project program, in process: the rows, outline and
// values the program receives for the cases that matter, the links and their
// types, links whose predecessor did not become a row, a task the program
// refuses, and the whole interchange file of the sample project.

#include "addins/exchange/planferry/ProjectExport.h"
#include "addins/exchange/planferry/tests/PlanferryTestSupport.h"

#include "adapters/xml/testhost/SampleProject.h"
#include "peers/msproject/model/ProjectXml.h"
#include "peers/msproject/objects/ProjectApplication.h"
#include "peers/msproject/objects/ProjectObjects.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include <unistd.h>

using rux::msproject::DocumentObject;
using rux::msproject::LinkType;
using rux::msproject::ProjectApplication;
using rux::msproject::ProjectError;
using rux::msproject::ProjectModel;
using rux::msproject::ProjectSession;
using rux::msproject::TasksObject;

namespace rux::planferry::tests {

namespace {

namespace fs = std::filesystem;

// A whole DATE is midnight, so adding 0.25 gives 06:00 on that day.
constexpr DATE kMarch5th2007 = 39146;

// The program refusing tasks of one name, as a program refuses a row it cannot make.
class RefusingTasks : public TasksObject {
public:
    using TasksObject::TasksObject;
    // Refuses by name, handing out no row, and leaves other tasks to the real collection. The type
    // is tested before bstrVal is read, since a VARIANT holds only one of its members at a time.
    HRESULT Add(VARIANT name, VARIANT before, IProjectTask** task) override
    {
        if (name.vt == VT_BSTR && std::wstring(name.bstrVal) == L"refused") {
            *task = nullptr;
            return ProjectError(E_FAIL, L"The task is refused.");
        }
        return TasksObject::Add(name, before, task);
    }
};

// Works on the session's own model, so rows made through its refusing task collection can be read
// back from the session by the test.
class RefusingDocument : public ComObject<DispatchImpl<IProjectDocument>> {
public:
    explicit RefusingDocument(std::shared_ptr<ProjectModel> project) : project_(std::move(project)) {}
    HRESULT get_Name(BSTR* value) override { return CComBSTR(project_->Name().c_str()).CopyTo(value); }
    HRESULT get_Tasks(IProjectTasks** value) override
    {
        *value = MakeComObject<RefusingTasks>(project_).Detach();
        return S_OK;
    }
    HRESULT SaveAs(BSTR) override { return E_NOTIMPL; }

private:
    std::shared_ptr<ProjectModel> project_;
};

// Gives the export the two members it needs to find its new project: the count, and the entry at
// that index.
class RefusingDocuments : public ComObject<DispatchImpl<IProjectDocuments>> {
public:
    explicit RefusingDocuments(std::shared_ptr<ProjectSession> session) : session_(std::move(session)) {}
    HRESULT get_Count(LONG* value) override
    {
        *value = static_cast<LONG>(session_->Projects().size());
        return S_OK;
    }
    // Callers count from 1 and the vector from 0, so index 1 reads at(0). lVal is read without a
    // type test, as the export passes a VT_I4.
    HRESULT get_Item(VARIANT index, IProjectDocument** value) override
    {
        *value =
            MakeComObject<RefusingDocument>(session_->Projects().at(static_cast<std::size_t>(index.lVal - 1))).Detach();
        return S_OK;
    }

private:
    std::shared_ptr<ProjectSession> session_;
};

// Replaces only the way to the task collection. The export gets there through the project list,
// one project and its tasks, so each of these needs a double before Add can refuse; the rest stays
// with ProjectApplication.
class RefusingProgram : public ProjectApplication {
public:
    using ProjectApplication::ProjectApplication;
    HRESULT get_Projects(IProjectDocuments** value) override
    {
        *value = MakeComObject<RefusingDocuments>(Session()).Detach();
        return S_OK;
    }
};

} // namespace

// Builds small trees and compares the rows as name:level pairs, which shows both the tasks left
// out and the indents and outdents sent.
TEST_F(ExportTest, RowsAndOutline)
{
    struct Case {
        const char* what;
        std::function<void(ExportTest&)> build;
        const char* outline;
    };
    const Case cases[] = {
        {"a filtered second root is passed over with its subtasks",
         [](ExportTest& t) {
             // The walk skips b before reading its subtasks, so b1 does not turn up either, and c
             // is made level with a.
             t.AddTask(0, L"a");
             CComPtr<ITask> b = t.AddTask(0, L"b");
             t.AddTask(IdOf(b), L"b1");
             t.AddTask(0, L"c");
             b->put_Filtered(VARIANT_TRUE);
         },
         "a:1 c:1"},
        {"a root after a task at level 3 is outdented twice",
         [](ExportTest& t) {
             // Leaving the subtask lists of a1 and a owes two outdents, so b goes from level 3
             // back to 1.
             CComPtr<ITask> a = t.AddTask(0, L"a");
             CComPtr<ITask> a1 = t.AddTask(IdOf(a), L"a1");
             t.AddTask(IdOf(a1), L"a2");
             t.AddTask(0, L"b");
         },
         "a:1 a1:2 a2:3 b:1"},
        {"siblings stay level and a filtered subtask leaves its parent a leaf",
         [](ExportTest& t) {
             // Entering a2's list owes an indent, but a21 makes no row and the indent is taken
             // back on leaving; otherwise a3 would land at level 3.
             CComPtr<ITask> a = t.AddTask(0, L"a");
             t.AddTask(IdOf(a), L"a1");
             CComPtr<ITask> a2 = t.AddTask(IdOf(a), L"a2");
             CComPtr<ITask> a21 = t.AddTask(IdOf(a2), L"a21");
             t.AddTask(IdOf(a), L"a3");
             a21->put_Filtered(VARIANT_TRUE);
         },
         "a:1 a1:2 a2:2 a3:2"},
        {"an empty document still gets its new project", [](ExportTest&) {}, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh fixture. GoogleTest has already run SetUp before the body and
        // runs TearDown once more after it, so both must bear being called twice in a row.
        SetUp();
        c.build(*this);
        const auto project = Export();
        ASSERT_TRUE(project) << c.what;
        EXPECT_EQ(Outline(*project), c.outline) << c.what;
        // Holds for the empty document as well, as the export shows the program before it reads
        // any task.
        EXPECT_TRUE(session->Visible()) << c.what;
        TearDown();
    }
}

// Rows follow the order in which the tasks are added: a is row 1, the long name row 2 and the
// three unit tasks rows 3 to 5.
TEST_F(ExportTest, TaskValues)
{
    CComPtr<ITask> a = AddTask(0, L"a");
    ASSERT_EQ(a->put_StartDate(kMarch5th2007 + 0.25), S_OK); // 06:00, within the day's eight working hours
    ASSERT_EQ(a->put_Duration(2), S_OK);
    ASSERT_EQ(a->put_Priority(pr9), S_OK);
    ASSERT_EQ(a->put_PercentComplete(40), S_OK);
    Assign(a, AddResource(L"A"));
    Assign(a, AddResource(L"B"));
    CComPtr<ITask> longName = AddTask(0, std::wstring(300, L'n').c_str());
    // The duration goes in minutes of 24-hour days whatever unit the task shows.
    std::vector<CComPtr<ITask>> units;
    // The same duration under three units must come out equal; converting by the unit would give
    // something other than 2880 minutes for hours and weeks.
    for (RuxDurationUnit unit : {duHour, duDay, duWeek}) {
        units.push_back(AddTask(0, L"unit"));
        ASSERT_EQ(units.back()->put_Duration(2), S_OK);
        ASSERT_EQ(units.back()->put_DurationUnit(unit), S_OK);
    }
    DATE end = 0;
    // The finish day is compared with the end the document itself reports, so the test does not
    // depend on how that end is worked out.
    a->get_EndDate(&end);

    const auto project = Export();
    ASSERT_EQ(project->Count(), 5);
    const auto& row = *project->TaskAt(1);
    EXPECT_EQ(row.startDay, kMarch5th2007);
    EXPECT_EQ(row.finishDay, std::trunc(end));
    // 39146.25 + 1/3 is about 39146.5833, or 14:00. The comparison allows for rounding, as a third
    // has no exact double.
    EXPECT_DOUBLE_EQ(row.start, kMarch5th2007 + 0.25 + 1.0 / 3);
    EXPECT_EQ(row.durationMinutes, 2880);
    EXPECT_EQ(row.priority, 9);
    EXPECT_EQ(row.percentComplete, 40);
    EXPECT_EQ(row.constraintType, 0);
    EXPECT_EQ(row.resourceNames, L"A;B");
    EXPECT_EQ(project->TaskAt(2)->name, std::wstring(255, L'n'));
    EXPECT_EQ(project->TaskAt(2)->resourceNames, L"");
    for (long r = 3; r <= 5; ++r)
        EXPECT_EQ(project->TaskAt(r)->durationMinutes, 2880) << r;
}

// Gives four dependents one link of each type from a, and the first of them an extra link from a
// filtered task that must be passed over without ending the export.
TEST_F(ExportTest, LinkTypesAndLinksWhosePredecessorIsNoRow)
{
    CComPtr<ITask> a = AddTask(0, L"a");
    CComPtr<ITask> hidden = AddTask(0, L"hidden");
    std::vector<CComPtr<ITask>> dependents;
    for (const wchar_t* name : {L"ss", L"sf", L"fs", L"ff"})
        dependents.push_back(AddTask(0, name));
    // The link from the filtered task comes first, so a refusal of it would lose the others.
    Link(hidden, dependents[0], dtFinishToStart);
    // Keeps the order of the names above and of the expected types below, so one index pairs a
    // dependent with its type and result.
    const RuxDependencyType types[] = {dtStartToStart, dtStartToFinish, dtFinishToStart, dtFinishToFinish};
    for (std::size_t i = 0; i < 4; ++i)
        Link(a, dependents[i], types[i]);
    hidden->put_Filtered(VARIANT_TRUE);

    // Starts as a failure, so an Export that leaves it unset cannot pass.
    HRESULT hr = E_FAIL;
    std::wstring why;
    const auto project = Export(&hr, &why);
    EXPECT_EQ(hr, S_OK) << std::string(why.begin(), why.end());
    EXPECT_EQ(Outline(*project), "a:1 ss:1 sf:1 fs:1 ff:1");
    // The document holds five links; the one from the filtered task is not sent.
    ASSERT_EQ(project->Links().size(), 4u);
    const LinkType expected[] = {LinkType::StartToStart, LinkType::StartToFinish, LinkType::FinishToStart,
                                 LinkType::FinishToFinish};
    for (long row = 2; row <= 5; ++row) {
        EXPECT_EQ(project->PredecessorRows(row), L"1") << row;
        // Row 2 is the first dependent, hence row - 2. The links stand in row order because the
        // export queues them as it makes the rows.
        EXPECT_EQ(project->Links()[static_cast<std::size_t>(row - 2)].type, expected[row - 2]) << row;
    }
}

// a takes row 1, the refused task fails at row 2, so c gets row 2 and d row 3. Had the refused
// task been recorded under row 2, its link to d would start at c instead.
TEST_F(ExportTest, ATaskTheProgramRefusesTakesNoRowAndNoLinks)
{
    CComPtr<ITask> a = AddTask(0, L"a");
    CComPtr<ITask> refused = AddTask(0, L"refused");
    CComPtr<ITask> c = AddTask(0, L"c");
    CComPtr<ITask> d = AddTask(0, L"d");
    Link(refused, c, dtFinishToStart);
    Link(refused, d, dtStartToStart);
    Link(a, d, dtFinishToStart);

    // Shares the fixture's session, which is why the result can be read from session->Active()
    // below.
    CComPtr<RefusingProgram> program = MakeComObject<RefusingProgram>(session);
    std::wstring why;
    EXPECT_EQ(ExportInto(program, &why), S_OK) << std::string(why.begin(), why.end());
    const auto& project = *session->Active();
    EXPECT_EQ(Outline(project), "a:1 c:1 d:1");
    // Links from the refused task reach neither c, which took its row, nor d.
    EXPECT_EQ(project.PredecessorRows(2), L"");
    // Only the link from a is left, which shows that links passed over do not keep the others from
    // being made.
    EXPECT_EQ(project.PredecessorRows(3), L"1");
}

// Uses the same golden file as the test across processes, so both ways of reaching the program
// must give the same text.
TEST_F(ExportTest, SampleProjectGivesTheGoldenInterchangeFile)
{
    std::string pattern = (fs::temp_directory_path() / "rux-planferry-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern names the real folder from here
    // on.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    ASSERT_TRUE(rux::xmladapter::BuildSampleProject(*host, fs::path(pattern) / "sources"));
    CComPtr<ITasks> roots;
    host->Tree()->get_RootTasks(&roots);
    FixSummaryStarts(roots);
    const auto project = Export();
    // Removed before the comparison, as the exported project is already in memory.
    fs::remove_all(pattern);
    const std::string text = rux::msproject::ProjectXmlText(*project);
    const fs::path golden = fs::path(PLANFERRY_TESTS_DIR) / "golden" / "SampleProject.xml";
    if (std::getenv("RUX_UPDATE_GOLDEN") != nullptr) {
        // Binary mode writes the text byte for byte, and the temporary stream closes the file at
        // the end of the statement.
        std::ofstream(golden, std::ios::binary) << text;
        // Skips rather than passes, since nothing was compared in this run.
        GTEST_SKIP() << "golden file written";
    }
    EXPECT_EQ(text, ReadText(golden));
}

} // namespace rux::planferry::tests
