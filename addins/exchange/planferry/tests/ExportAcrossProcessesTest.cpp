// The export into the real project program in a process of its own, over a
// bus of the test's own: the add-in finds the program by the ProgID that
// `ruxproject --register` wrote, the click starts `ruxproject -Embedding`
// and every call of the export crosses (the application, the projects, the
// typed task collection and tasks, the links). What arrives is read back
// from the program: its interchange file of the sample project, and the rows
// of the cases that matter.

#include "addins/exchange/planferry/RuxPlanferry.h"
#include "addins/exchange/planferry/tests/PlanferryTestSupport.h"

#include "adapters/xml/testhost/SampleProject.h"
#include "interfaces/ProjectProgram/RuxProjectLib.h"
#include "platform/bridge/RemoteObject.h"
#include "platform/bridge/tests/ClassServerEnd.h"
#include "platform/bridge/tests/PrivateBus.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/tests/TemporaryRegistry.h"
#include "platform/oleaut/text/Bstr.h"

#include <cstdlib>

#include <unistd.h>

namespace rux::planferry::tests {

namespace {

namespace fs = std::filesystem;

// A bus of the tests' own for the whole process, before the bridge's first use.
class BusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { bus_ = std::make_unique<PrivateBus>(); }
    void TearDown() override { bus_.reset(); }

private:
    std::unique_ptr<PrivateBus> bus_;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new BusEnvironment);

std::string Narrow(const std::wstring& text)
{
    return {text.begin(), text.end()};
}

// A row of the program's active project as the program tells it across the bus.
struct RemoteRow {
    std::string name;
    short level = 0;
    double minutes = 0;
    std::string resources;
    std::string predecessors;
};

class ExportAcrossProcesses : public ExportTest {
protected:
    static void SetUpTestSuite()
    {
        ExportTest::SetUpTestSuite();
        ASSERT_FALSE(std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr);
        // The program registers its class under the ProgID in the test's registry.
        const fs::path program = BinaryFolder() / "ruxproject";
        ASSERT_EQ(std::system(("'" + program.string() + "' --register").c_str()), 0);
    }

    void SetUp() override
    {
        ExportTest::SetUp();
        application = MakeComObject<ApplicationDouble>();
        application->document = host->Document();
        addin = MakeComObject<RuxPlanferry>();
        ASSERT_EQ(addin->OnConnection(application, ext_cm_AfterStartup, addin, nullptr), S_OK);
    }

    void TearDown() override
    {
        addin->OnDisconnection(ext_dm_HostShutdown, nullptr);
        addin.Release();
        application.Release();
        program_.Release();
        EndProgram();
        ExportTest::TearDown();
    }

    // The click's work, which starts the program on first use.
    void ExportByTheCommand()
    {
        ASSERT_TRUE(addin->ProjectAvailable());
        std::wstring message;
        ASSERT_EQ(addin->ExportToProject(message), S_OK) << Narrow(message);
        EXPECT_TRUE(message.empty());
    }

    // The running program's application, through its own interface.
    IProjectApplication* Program()
    {
        if (program_)
            return program_;
        CLSID clsid{};
        EXPECT_TRUE(FindProjectClass(clsid));
        CComPtr<IDispatch> object;
        EXPECT_EQ(
            CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)),
            S_OK);
        if (!object)
            return nullptr;
        CComPtr<IUnknown> remote;
        EXPECT_EQ(object->QueryInterface(bridge::IID_IRemoteObject, reinterpret_cast<void**>(&remote)), S_OK)
            << "the program answered from this process";
        EXPECT_EQ(object->QueryInterface(IID_IProjectApplication, reinterpret_cast<void**>(&program_)), S_OK);
        return program_;
    }

    CComPtr<IProjectDocument> ActiveProject()
    {
        CComPtr<IProjectDocument> project;
        if (IProjectApplication* program = Program()) {
            EXPECT_EQ(program->get_ActiveProject(&project), S_OK);
        }
        return project;
    }

    std::vector<RemoteRow> Rows()
    {
        std::vector<RemoteRow> rows;
        CComPtr<IProjectDocument> project = ActiveProject();
        CComPtr<IProjectTasks> tasks;
        LONG count = 0;
        if (!project || FAILED(project->get_Tasks(&tasks)) || !tasks || FAILED(tasks->get_Count(&count)))
            return rows;
        for (LONG i = 1; i <= count; ++i) {
            CComPtr<IProjectTask> task;
            EXPECT_EQ(tasks->Item(i, &task), S_OK);
            if (!task)
                break;
            RemoteRow row;
            CComBSTR name, resources, predecessors;
            task->get_Name(&name);
            task->get_OutlineLevel(&row.level);
            task->get_Duration(&row.minutes);
            task->get_ResourceNames(&resources);
            task->get_Predecessors(&predecessors);
            row.name = Narrow(std::wstring(name.m_str ? name.m_str : L"", name.Length()));
            row.resources = Narrow(std::wstring(resources.m_str ? resources.m_str : L"", resources.Length()));
            row.predecessors =
                Narrow(std::wstring(predecessors.m_str ? predecessors.m_str : L"", predecessors.Length()));
            rows.push_back(row);
        }
        return rows;
    }

    CComPtr<ApplicationDouble> application;
    CComPtr<RuxPlanferry> addin;

private:
    // The program stays open after its clients have gone, as a user's would: the test ends it.
    static void EndProgram() { EndClassServer(CLSID_ProjectApplication); }

    CComPtr<IProjectApplication> program_;
};

} // namespace

TEST_F(ExportAcrossProcesses, TheSampleProjectArrivesAsTheGoldenInterchangeFile)
{
    std::string pattern = (fs::temp_directory_path() / "rux-planferry-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder(pattern);
    ASSERT_TRUE(rux::xmladapter::BuildSampleProject(*host, folder / "sources"));
    CComPtr<ITasks> roots;
    host->Tree()->get_RootTasks(&roots);
    FixSummaryStarts(roots);

    ExportByTheCommand();
    VARIANT_BOOL visible = VARIANT_FALSE;
    ASSERT_TRUE(Program());
    EXPECT_EQ(Program()->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);
    CComPtr<IProjectDocument> project = ActiveProject();
    ASSERT_TRUE(project);
    const fs::path saved = folder / "exported.xml";
    EXPECT_EQ(project->SaveAs(CComBSTR(saved.wstring().c_str())), S_OK);
    const std::string text = ReadText(saved);
    fs::remove_all(folder);
    EXPECT_EQ(text, ReadText(fs::path(PLANFERRY_TESTS_DIR) / "golden" / "SampleProject.xml"));
}

TEST_F(ExportAcrossProcesses, TheCasesThatMatterArriveAsInProcess)
{
    // A filtered second root with a subtask and a link from it that comes first.
    CComPtr<ITask> a = AddTask(0, L"a");
    CComPtr<ITask> hidden = AddTask(0, L"hidden");
    AddTask(IdOf(hidden), L"hidden1");
    // Level 3 followed by a root.
    CComPtr<ITask> b = AddTask(0, L"b");
    CComPtr<ITask> b1 = AddTask(IdOf(b), L"b1");
    CComPtr<ITask> b2 = AddTask(IdOf(b1), L"b2");
    CComPtr<ITask> longName = AddTask(0, std::wstring(300, L'n').c_str());
    CComPtr<ITask> hours = AddTask(0, L"hours");
    ASSERT_EQ(hours->put_Duration(2), S_OK);
    ASSERT_EQ(hours->put_DurationUnit(duHour), S_OK);
    CComPtr<ITask> weeks = AddTask(0, L"weeks");
    ASSERT_EQ(weeks->put_Duration(2), S_OK);
    ASSERT_EQ(weeks->put_DurationUnit(duWeek), S_OK);
    Assign(a, AddResource(L"A"));
    Assign(a, AddResource(L"B"));
    Link(hidden, hours, dtFinishToStart);
    Link(a, b2, dtStartToStart);
    Link(b2, weeks, dtFinishToFinish);
    hidden->put_Filtered(VARIANT_TRUE);

    ExportByTheCommand();
    const std::vector<RemoteRow> rows = Rows();
    std::string outline;
    for (const RemoteRow& row : rows)
        outline += (outline.empty() ? "" : " ") + row.name.substr(0, 8) + ":" + std::to_string(row.level);
    EXPECT_EQ(outline, "a:1 b:1 b1:2 b2:3 nnnnnnnn:1 hours:1 weeks:1");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].resources, "A;B");
    EXPECT_EQ(rows[4].name, std::string(255, 'n'));
    EXPECT_EQ(rows[5].minutes, 2880);
    EXPECT_EQ(rows[6].minutes, 2880);
    // The link from the filtered task is passed over; the later ones arrive.
    EXPECT_EQ(rows[5].predecessors, "");
    EXPECT_EQ(rows[3].predecessors, "1");
    EXPECT_EQ(rows[6].predecessors, "4");
}

} // namespace rux::planferry::tests
