/*
 * Stands in for the main program and the project program so that the export and its add-in can be
 * tested in one process. ApplicationDouble hands out the test's document and keeps the commands
 * the add-in adds; CommandDouble fires click and state events at whatever sinks the add-in has
 * advised. ServedProgram makes a class object reachable through the registry and the running class
 * table. ExportTest builds a document through its host, exports it and returns the resulting
 * project, which Outline turns into text for comparison.
 */
#include "addins/exchange/planferry/tests/PlanferryTestSupport.h"

#include "addins/exchange/planferry/ProjectExport.h"
#include "peers/msproject/objects/ProjectApplication.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ClassRegistration.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

using rux::msproject::ProjectApplication;
using rux::msproject::ProjectModel;
using rux::msproject::ProjectSession;
using rux::xmladapter::ControlDocumentHost;

namespace rux::planferry::tests {

namespace {

// The caller receives its own reference and must release it. A null object comes out as a null
// pointer, still with S_OK.
template <class Interface, class Object>
HRESULT HandOut(Object* object, Interface** out)
{
    *out = object;
    if (object != nullptr)
        object->AddRef();
    return S_OK;
}

} // namespace

CommandDouble::CommandDouble(LONG id) : events(AddConnectionPoint(uuidof<_ICommandEvents>())), id_(id) {}

HRESULT CommandDouble::get_ID(LONG* id)
{
    *id = id_;
    return S_OK;
}

HRESULT CommandDouble::put_ToolTip(BSTR text)
{
    toolTip = text;
    return S_OK;
}

HRESULT CommandDouble::get_GUIPlace(RuxGUIPlace* value)
{
    *value = place;
    return S_OK;
}

HRESULT CommandDouble::put_GUIPlace(RuxGUIPlace value)
{
    place = value;
    return S_OK;
}

HRESULT CommandDouble::Click() const
{
    return events.ForEachSink<IDispatch>([](IDispatch* sink) { return _ICommandEventsCall::Click(sink); });
}

bool CommandDouble::Enabled() const
{
    // Starts as true so that the expectation below holds only if a sink has really written false;
    // with no sink advised the check fails.
    VARIANT_BOOL enabled = VARIANT_FALSE, checked = VARIANT_TRUE;
    events.ForEachSink<IDispatch>(
        [&](IDispatch* sink) { return _ICommandEventsCall::UpdateState(sink, &enabled, &checked); });
    EXPECT_EQ(checked, VARIANT_FALSE);
    return enabled == VARIANT_TRUE;
}

HRESULT ApplicationDouble::get_DocumentData(IDocumentData** data)
{
    return HandOut<IDocumentData>(document.p, data);
}

HRESULT ApplicationDouble::GetIsDocOpen(VARIANT_BOOL* open)
{
    *open = documentOpen ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ApplicationDouble::get_hWnd(LONG* window)
{
    *window = 0;
    return S_OK;
}

HRESULT ApplicationDouble::AddCommand(BSTR, ICommand** command)
{
    // The list keeps one reference and the caller gets another. Numbers are not reused after a
    // deletion: the first command is 100, the next 101.
    commands.push_back(MakeComObject<CommandDouble>(nextId_++));
    return HandOut<ICommand>(commands.back().p, command);
}

HRESULT ApplicationDouble::DeleteCommand(LONG id)
{
    // An id that matches no command removes nothing and still ends in S_OK.
    std::erase_if(commands, [id](const CComPtr<CommandDouble>& command) {
        LONG own = 0;
        command->get_ID(&own);
        return own == id;
    });
    return S_OK;
}

namespace {

ClassRegistration ProgramRegistration(REFCLSID clsid)
{
    return {clsid, L"RuxProject Application", rux::msproject::kProjectProgId,
            rux::msproject::kProjectVersionIndependentProgId};
}

} // namespace

ServedProgram::ServedProgram(REFCLSID clsid, IUnknown* classObject) : clsid_(clsid)
{
    // The path names no real program, so activation can succeed only through the class object
    // registered on the next line.
    EXPECT_EQ(RegisterLocalServerClass(ProgramRegistration(clsid), L"/nonexistent/ruxproject"), S_OK);
    EXPECT_EQ(CoRegisterClassObject(clsid, classObject, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_), S_OK);
}

ServedProgram::~ServedProgram()
{
    CoRevokeClassObject(cookie_);
    // Runs again harmlessly for a test that has already called Unregister, as its result is not
    // looked at.
    Unregister();
}

void ServedProgram::Unregister()
{
    UnregisterServerClass(ProgramRegistration(clsid_));
}

void ExportTest::SetUpTestSuite()
{
    // Being static, the registration runs once per process, while its result is asserted for every
    // suite that derives from this fixture.
    static const HRESULT registered = ControlDocumentHost::RegisterModules(std::getenv("RUX_BINARY_DIR"));
    ASSERT_EQ(registered, S_OK);
}

void ExportTest::SetUp()
{
    host = std::make_unique<ControlDocumentHost>();
    ASSERT_EQ(host->Create(), S_OK);
    session = std::make_shared<ProjectSession>();
}

void ExportTest::TearDown()
{
    host.reset();
}

CComPtr<ITask> ExportTest::AddTask(LONG parent, const wchar_t* name)
{
    CComPtr<ITask> task;
    EXPECT_EQ(host->Tree()->AddTask(parent, -1, CComBSTR(name), &task), S_OK);
    return task;
}

LONG ExportTest::IdOf(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

void ExportTest::Link(ITask* predecessor, ITask* successor, RuxDependencyType type)
{
    EXPECT_EQ(host->Tree()->DependencyLink(IdOf(predecessor), IdOf(successor), type), S_OK);
}

CComPtr<IResource> ExportTest::AddResource(const wchar_t* name)
{
    CComPtr<IResource> resource;
    EXPECT_EQ(host->Resources()->Add(CComBSTR(name), &resource), S_OK);
    return resource;
}

void ExportTest::Assign(ITask* task, IResource* resource)
{
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    task->get_Resources(&assignments);
    EXPECT_EQ(assignments->Add(resource, &assignment), S_OK);
}

HRESULT ExportTest::ExportInto(IDispatch* program, std::wstring* why)
{
    ProjectExport exported(host->Document());
    // The reason is copied out whether or not the run succeeded, so a test can read it beside a
    // failing result.
    const HRESULT hr = exported.Run(program);
    if (why)
        *why = exported.Why();
    return hr;
}

std::shared_ptr<ProjectModel> ExportTest::Export(HRESULT* result, std::wstring* why)
{
    // The program works on the fixture's session, so the project outlives the program object
    // released at the end of this method.
    CComPtr<ProjectApplication> program = MakeComObject<ProjectApplication>(session);
    const HRESULT hr = ExportInto(program, why);
    // A caller that passes no result pointer expects success, so a failure is then reported here.
    if (result)
        *result = hr;
    else
        EXPECT_EQ(hr, S_OK);
    return session->Active();
}

std::string Outline(const ProjectModel& project)
{
    std::string text;
    // Rows count from 1. A task "a" at level 1 with a child "a1" gives "a:1 a1:2". Characters are
    // narrowed one by one, so names should be plain ASCII.
    for (long row = 1; row <= project.Count(); ++row) {
        const auto& task = *project.TaskAt(row);
        text +=
            (row > 1 ? " " : "") + std::string(task.name.begin(), task.name.end()) + ":" + std::to_string(task.level);
    }
    return text;
}

void FixSummaryStarts(ITasks* tasks)
{
    LONG count = 0;
    tasks->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        CComPtr<ITasks> subtasks;
        VARIANT_BOOL has = VARIANT_FALSE;
        tasks->Item(i, &task);
        task->get_HasSubtasks(&has);
        // Tasks without subtasks keep their start; the recursion below reaches summaries at any
        // depth.
        if (has == VARIANT_FALSE)
            continue;
        EXPECT_EQ(task->put_StartDate(38782), S_OK); // 2006-03-06
        task->get_Subtasks(&subtasks);
        FixSummaryStarts(subtasks);
    }
}

std::string ReadText(const std::filesystem::path& file)
{
    // Binary mode keeps line ends as they are in the file. A file that can't be opened reads as an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace rux::planferry::tests
