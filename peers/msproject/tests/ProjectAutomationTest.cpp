// The project program's object model as late-bound callers reach it: the
// application's members by their dispatch ids, the open projects' count and
// default member, a project's name and tasks, the typed task collection and
// links between rows, with the program's reasons when it refuses; and the
// program's ProgID, written only when asked.

#include "peers/msproject/objects/ProjectApplication.h"
#include "peers/msproject/objects/ProjectSession.h"
#include "platform/com/activation/Activation.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <gtest/gtest.h>

#include <vector>

using rux::msproject::ProjectApplication;
using rux::msproject::ProjectSession;

namespace {

// An optional argument that a late-bound caller leaves out still takes its place in the list, as a
// VT_ERROR value whose code is DISP_E_PARAMNOTFOUND. An empty VARIANT would be a value, not an
// omission.
VARIANT Omitted()
{
    VARIANT v{};
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// Calls with the arguments first first.
HRESULT Call(IDispatch* target, DISPID id, WORD flags, std::vector<VARIANT> arguments, CComVariant* result)
{
    // IDispatch takes its arguments last first, so the list is turned round here and the tests can
    // write it in reading order. The copy is shallow: strings and objects in the VARIANTs still
    // belong to the caller and must outlive the call.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    return DispatchCall(target, id, flags, reversed.data(), static_cast<UINT>(reversed.size()), result);
}

// Each test gets a fresh session with an application on top of it. Tests act through the
// application's interfaces and check the outcome in the session, and project names start again at
// Project1.
class ProjectAutomation : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = std::make_shared<ProjectSession>();
        application = MakeComObject<ProjectApplication>(session);
    }

    // A new project by the calls a caller makes, and its task collection.
    CComPtr<IProjectTasks> NewProjectTasks(std::wstring* name = nullptr)
    {
        CComVariant answer;
        EXPECT_EQ(Call(application, 101, DISPATCH_METHOD, {Omitted(), Omitted(), Omitted(), Omitted()}, &answer), S_OK);
        CComVariant projects, count, project, projectName, tasks;
        EXPECT_EQ(Call(application, 5000, DISPATCH_PROPERTYGET, {}, &projects), S_OK);
        // 0xFFF5 is the positive id 65525, since a DISPID has 32 bits; it is not a negative 16-bit
        // number.
        EXPECT_EQ(Call(projects.pdispVal, 0xFFF5, DISPATCH_PROPERTYGET, {}, &count), S_OK);
        EXPECT_EQ(count.vt, VT_I4);
        // The count serves as the position of the newest project, because positions start at 1 and
        // new projects go last: after the second call the count is 2 and item 2 is Project2.
        VARIANT n{};
        n.vt = VT_I4;
        n.lVal = count.lVal;
        // Late-bound callers often cannot tell an indexed property from a method, so they set both
        // flags, and the default member has to answer that combination.
        EXPECT_EQ(Call(projects.pdispVal, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {n}, &project), S_OK);
        // Id 0 is the default member of each object: on the collection it picked a project, on the
        // project it gives the name.
        EXPECT_EQ(Call(project.pdispVal, 0, DISPATCH_PROPERTYGET, {}, &projectName), S_OK);
        if (name)
            *name = projectName.bstrVal;
        EXPECT_EQ(Call(project.pdispVal, 1, DISPATCH_PROPERTYGET, {}, &tasks), S_OK);
        CComPtr<IProjectTasks> typed;
        // QueryInterface adds a reference of its own, so the typed pointer stays valid after the
        // VARIANTs above release theirs on return.
        EXPECT_EQ(tasks.pdispVal->QueryInterface(MakeGuid("000C0C40-0000-0000-C000-000000000046"),
                                                 reinterpret_cast<void**>(&typed)),
                  S_OK);
        return typed;
    }

    // The row given is the one the new task takes, so one more than the current count appends.
    CComPtr<IProjectTask> Add(IProjectTasks* tasks, const wchar_t* name, LONG before)
    {
        CComPtr<IProjectTask> task;
        EXPECT_EQ(tasks->Add(CComVariant(name), CComVariant(before), &task), S_OK);
        return task;
    }

    // The same session the application works on, kept here so that tests can look at the models
    // behind the interfaces.
    std::shared_ptr<ProjectSession> session;
    CComPtr<ProjectApplication> application;
};

TEST_F(ProjectAutomation, CallersOpenANewProjectAndShowTheProgram)
{
    VARIANT visible{};
    visible.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so it must not be replaced by a plain C++ true.
    visible.boolVal = VARIANT_TRUE;
    EXPECT_EQ(Call(application, 5005, DISPATCH_PROPERTYPUT, {visible}, nullptr), S_OK);
    EXPECT_TRUE(session->Visible());
    CComVariant ready;
    EXPECT_EQ(Call(application, 2011, DISPATCH_METHOD, {}, &ready), S_OK);
    EXPECT_EQ(ready.vt, VT_BOOL);
    EXPECT_EQ(ready.boolVal, VARIANT_TRUE);
    EXPECT_TRUE(session->Projects().empty()); // 2011 does nothing

    std::wstring first, second;
    // The returned collection is released at once, yet the project stays: the session holds it, as
    // the size of 2 below shows.
    ASSERT_TRUE(NewProjectTasks(&first));
    CComPtr<IProjectTasks> tasks = NewProjectTasks(&second);
    EXPECT_EQ(first, L"Project1");
    EXPECT_EQ(second, L"Project2");
    ASSERT_EQ(session->Projects().size(), 2u);
    EXPECT_EQ(session->Active()->Name(), L"Project2");
    // The collection belongs to the second project, so the row lands there and the first project
    // stays empty.
    Add(tasks, L"a", 1);
    EXPECT_EQ(session->Active()->Count(), 1);
    EXPECT_EQ(session->Projects()[0]->Count(), 0);
}

TEST_F(ProjectAutomation, TasksTakeTheirValuesAndOutline)
{
    CComPtr<IProjectTasks> tasks = NewProjectTasks();
    CComPtr<IProjectTask> a = Add(tasks, L"a", 1);
    CComPtr<IProjectTask> b = Add(tasks, L"b", 2);
    CComPtr<IProjectTask> omitted;
    ASSERT_EQ(tasks->Add(CComVariant(L"c"), Omitted(), &omitted), S_OK); // at the end
    // The order matters, since a row may go only one level below the row above it. All three rows
    // start at level 1; b goes to 2 first, and only then can the last row go from 1 to 2 to 3,
    // which gives it the number 1.1.1.
    ASSERT_EQ(b->OutlineIndent(), S_OK);
    ASSERT_EQ(omitted->OutlineIndent(), S_OK);
    ASSERT_EQ(omitted->OutlineIndent(), S_OK);
    // Durations are in minutes: 2880 is two days of 1440.
    ASSERT_EQ(b->put_Duration(2880), S_OK);
    ASSERT_EQ(b->put_ResourceNames(CComBSTR(L"A;B")), S_OK);
    SHORT level = 0;
    CComBSTR number, names;
    LONG row = 0;
    omitted->get_OutlineLevel(&level);
    omitted->get_OutlineNumber(&number);
    omitted->get_ID(&row);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(std::wstring(number.m_str), L"1.1.1");
    EXPECT_EQ(row, 3);
    const auto& task = *session->Active()->TaskAt(2);
    EXPECT_EQ(task.durationMinutes, 2880);
    EXPECT_EQ(task.resourceNames, L"A;B");

    // A refusal says why, as the caller's error information.
    EXPECT_EQ(a->OutlineIndent(), E_FAIL);
    // GetErrorInfo hands over the thread's error object and clears it, and answers S_OK only if
    // there was one. It therefore has to be read right after the refused call.
    CComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    CComBSTR description;
    info->GetDescription(&description);
    EXPECT_EQ(std::wstring(description.m_str),
              L"The task in row 1 cannot go more than one level below the task above it.");
    // With three tasks, 4 is the last row a new task can take. Row 9 is refused and the out
    // pointer stays null.
    CComPtr<IProjectTask> none;
    EXPECT_EQ(tasks->Add(CComVariant(L"x"), CComVariant(9L), &none), DISP_E_BADINDEX);
    EXPECT_FALSE(none);
}

TEST_F(ProjectAutomation, LinksByRowsWithinOneProject)
{
    std::wstring name;
    CComPtr<IProjectTasks> tasks = NewProjectTasks(&name);
    Add(tasks, L"a", 1);
    Add(tasks, L"b", 2);
    // The ids callers ask for: links go to the application's own interface.
    CComPtr<IDispatch> program;
    ASSERT_EQ(application->QueryInterface(MakeGuid("00020AFF-0000-0000-C000-000000000046"),
                                          reinterpret_cast<void**>(&program)),
              S_OK);
    // Builds the seven arguments in reading order: the two rows, a 16-bit zero, the link type, an
    // omitted one, and the project name twice.
    auto link = [&](LONG from, LONG to, LONG type, const wchar_t* projectName) {
        VARIANT args[7] = {};
        args[0].vt = args[1].vt = VT_I4;
        args[0].lVal = from;
        args[1].lVal = to;
        args[2].vt = VT_I2;
        args[3].vt = VT_I4;
        args[3].lVal = type;
        args[4] = Omitted();
        args[5].vt = args[6].vt = VT_BSTR;
        CComBSTR text(projectName);
        // Both VARIANTs borrow the one string that text owns. They are plain structs that are
        // never cleared, so it is freed just once.
        args[5].bstrVal = args[6].bstrVal = text;
        CComVariant done;
        // The braces give the vector a pair of pointers, which it takes as a range of seven
        // elements, since a pointer is not a VARIANT.
        return Call(program, 2052, DISPATCH_METHOD, {args, args + 7}, &done);
    };
    EXPECT_EQ(link(1, 2, 3, name.c_str()), S_OK);
    EXPECT_EQ(session->Active()->Links().size(), 1u);
    EXPECT_EQ(session->Active()->Links()[0].type, rux::msproject::LinkType::StartToStart);
    EXPECT_EQ(session->Active()->PredecessorRows(2), L"1");
    // Refusals come back as the program's exceptions, with their own codes.
    EXPECT_EQ(link(0, 2, 1, name.c_str()), E_FAIL);
    // The existing link has type 3 and this one asks for type 1: a pair of tasks can be linked
    // once, whatever the type.
    EXPECT_EQ(link(1, 2, 1, name.c_str()), E_FAIL);       // already linked
    // E_INVALIDARG sets a bad type or project name apart from the E_FAIL that bad rows and
    // repeated links give.
    EXPECT_EQ(link(2, 1, 4, name.c_str()), E_INVALIDARG); // no such type
    EXPECT_EQ(link(2, 1, 1, L"Elsewhere"), E_INVALIDARG);
    EXPECT_EQ(session->Active()->Links().size(), 1u);
}

TEST_F(ProjectAutomation, ProjectsByPositionOrName)
{
    NewProjectTasks();
    CComPtr<IProjectDocuments> projects;
    ASSERT_EQ(application->get_Projects(&projects), S_OK);
    CComPtr<IProjectDocument> byName, byPosition, missing;
    // The type of the index decides: a string is looked up as a name, a number as a position from
    // 1. Either gives DISP_E_BADINDEX when nothing matches.
    EXPECT_EQ(projects->get_Item(CComVariant(L"Project1"), &byName), S_OK);
    EXPECT_EQ(projects->get_Item(CComVariant(1L), &byPosition), S_OK);
    EXPECT_EQ(projects->get_Item(CComVariant(2L), &missing), DISP_E_BADINDEX);
    EXPECT_EQ(projects->get_Item(CComVariant(L"Other"), &missing), DISP_E_BADINDEX);
    CComBSTR a, b;
    byName->get_Name(&a);
    byPosition->get_Name(&b);
    EXPECT_EQ(std::wstring(a.m_str), std::wstring(b.m_str));
}

} // namespace

namespace {

// Runs the whole cycle in order: unknown, registered, unregistered, unknown again. Both the ProgID
// with version 11 and the one without a version must resolve, while version 10 must stay unknown.
TEST(ProjectProgramRegistration, TheProgIdIsTakenOnlyWhenAskedAndGivenBack)
{
    CLSID found{};
    EXPECT_EQ(CLSIDFromProgID(L"MSProject.Application.11", &found), CO_E_CLASSSTRING);
    ASSERT_EQ(rux::msproject::ProjectProgramClasses().RegisterLocalServer(L"/opt/rux/ruxproject"), S_OK);
    EXPECT_EQ(CLSIDFromProgID(L"MSProject.Application.11", &found), S_OK);
    EXPECT_EQ(found, CLSID_ProjectApplication);
    EXPECT_EQ(CLSIDFromProgID(L"MSProject.Application", &found), S_OK);
    EXPECT_EQ(CLSIDFromProgID(L"MSProject.Application.10", &found), CO_E_CLASSSTRING);
    // Taking the registration back is part of the test and also its cleanup, as the first check
    // expects the ProgID to be unknown.
    ASSERT_EQ(rux::msproject::ProjectProgramClasses().UnregisterServer(), S_OK);
    EXPECT_EQ(CLSIDFromProgID(L"MSProject.Application.11", &found), CO_E_CLASSSTRING);
}

} // namespace
