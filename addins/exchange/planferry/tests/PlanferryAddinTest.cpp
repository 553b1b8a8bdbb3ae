// The add-in in the main program's place: its command in the Import/Export
// menu, enabled only while a document is open and a project program is
// registered; a click that starts the registered program and fills it; and a
// program failing part way, which leaves its rows and gives the user the
// program's reason.

#include "addins/exchange/planferry/RuxPlanferry.h"
#include "addins/exchange/planferry/tests/PlanferryTestSupport.h"

#include "peers/msproject/objects/ProjectApplication.h"
#include "peers/msproject/objects/ProjectObjects.h"
#include "platform/com/objects/ClassFactory.h"

using rux::msproject::ProjectApplication;
using rux::msproject::ProjectError;

namespace rux::planferry::tests {

namespace {

const CLSID kProgramClass = MakeGuid("7C3A5E10-2B4D-4F6A-8E91-3D5B7A1C0FA0");

// A program whose links fail, as a program that runs out of room would.
class FailingLinksProgram : public ProjectApplication {
public:
    HRESULT LinkTasks(LONG, LONG, SHORT, VARIANT, VARIANT, VARIANT, VARIANT, VARIANT_BOOL*) override
    {
        return ProjectError(E_FAIL, L"No more links fit.");
    }
};

template <class Program>
CComPtr<IUnknown> ClassObjectOf()
{
    CComPtr<IUnknown> factory;
    EXPECT_EQ(CreateComObject<ClassFactory<Program>>(IID_IUnknown, reinterpret_cast<void**>(&factory)), S_OK);
    return factory;
}

class PlanferryAddin : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        application = MakeComObject<ApplicationDouble>();
        application->document = host->Document();
        addin = MakeComObject<RuxPlanferry>();
    }
    void TearDown() override
    {
        addin->OnDisconnection(ext_dm_HostShutdown, nullptr);
        addin.Release();
        application.Release();
        ExportTest::TearDown();
    }

    void Connect()
    {
        ASSERT_EQ(addin->OnConnection(application, ext_cm_AfterStartup, addin, nullptr), S_OK);
        ASSERT_EQ(application->commands.size(), 1u);
    }
    CommandDouble& Command() { return *application->commands.front(); }
    // The projects the process's program holds.
    static std::size_t ProgramProjects() { return ProjectApplication::ProcessSession()->Projects().size(); }

    CComPtr<ApplicationDouble> application;
    CComPtr<RuxPlanferry> addin;
};

TEST_F(PlanferryAddin, WithoutAProjectProgramTheCommandStaysDisabled)
{
    // A host that is no main program gets no command.
    CComPtr<ApplicationDouble> other = MakeComObject<ApplicationDouble>();
    EXPECT_EQ(addin->OnConnection(nullptr, ext_cm_AfterStartup, addin, nullptr), E_FAIL);
    EXPECT_EQ(addin->OnConnection(other, ext_cm_AfterStartup, addin, nullptr), E_FAIL); // no document
    EXPECT_TRUE(other->commands.empty());
    Connect();
    EXPECT_EQ(Command().place, gpImportExportMenu);
    EXPECT_FALSE(Command().Enabled());
    const std::size_t before = ProgramProjects();
    EXPECT_EQ(Command().Click(), S_FALSE);
    std::wstring message;
    EXPECT_EQ(addin->ExportToProject(message), S_FALSE);
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(ProgramProjects(), before);
    EXPECT_EQ(addin->OnDisconnection(ext_dm_UserClosed, nullptr), S_OK);
    EXPECT_TRUE(application->commands.empty());
}

TEST_F(PlanferryAddin, AClickFillsTheRegisteredProgram)
{
    ServedProgram served(kProgramClass, ClassObjectOf<ProjectApplication>());
    Connect();
    EXPECT_TRUE(Command().Enabled());
    application->documentOpen = false;
    EXPECT_FALSE(Command().Enabled());
    application->documentOpen = true;

    CComPtr<ITask> a = AddTask(0, L"a");
    AddTask(IdOf(a), L"a1");
    const std::size_t before = ProgramProjects();
    EXPECT_EQ(Command().Click(), S_FALSE);
    const auto& program = *ProjectApplication::ProcessSession();
    ASSERT_EQ(program.Projects().size(), before + 1);
    EXPECT_EQ(Outline(*program.Active()), "a:1 a1:2");
    EXPECT_TRUE(program.Visible());

    // Each click makes a new project.
    EXPECT_EQ(Command().Click(), S_FALSE);
    EXPECT_EQ(program.Projects().size(), before + 2);

    // Uninstalled since: the click ends before anything is made and the command goes disabled.
    served.Unregister();
    std::wstring message;
    EXPECT_EQ(addin->ExportToProject(message), S_FALSE);
    EXPECT_EQ(program.Projects().size(), before + 2);
    EXPECT_FALSE(addin->ProjectAvailable());
    EXPECT_FALSE(Command().Enabled());
}

TEST_F(PlanferryAddin, AnExportEndingEarlySaysWhyAndKeepsItsRows)
{
    ServedProgram served(kProgramClass, ClassObjectOf<FailingLinksProgram>());
    Connect();
    CComPtr<ITask> a = AddTask(0, L"a");
    CComPtr<ITask> b = AddTask(0, L"b");
    Link(a, b, dtFinishToStart);
    std::wstring message;
    EXPECT_EQ(addin->ExportToProject(message), E_FAIL);
    EXPECT_NE(message.find(L"No more links fit."), std::wstring::npos) << std::string(message.begin(), message.end());
    EXPECT_EQ(message.rfind(L"sProjectExportEnded", 0), 0u); // the host here translates keys to themselves
    EXPECT_EQ(Outline(*ProjectApplication::ProcessSession()->Active()), "a:1 b:1");
}

} // namespace
} // namespace rux::planferry::tests
