/*
 * Builds the small model that the resource tests run on and gives them helpers to add tasks,
 * resources and assignments. The standard calendar must exist before it is made the default. The
 * undo history and the default calendar are shared beyond one host, so the destructor resets both
 * for the next test.
 */
#include "chart/model/resources/resource/tests/ResourceModelHost.h"

#include "chart/model/core/ModelContext.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/undo/RuxUndoManager.h"

#include <gtest/gtest.h>

namespace rux::model {

CComPtr<ResourceModelHost> ResourceModelHost::Create()
{
    return CComPtr<ResourceModelHost>(new ResourceModelHost);
}

ResourceModelHost::ResourceModelHost()
{
    calendars->Add(Bstr(L"Standard"), &standard);
    calendars->Add(Bstr(L"Night"), &night);
    ModelContext::SetDefaultCalendar(standard);
    // The member resources is built before the calendars are, so its unassigned resource could not
    // take this calendar by itself.
    resources.Unassigned().StoreCalendar(standard);
    resources.SetSink(&Sinks());
    resources.SetTaskTree(&Tree());
    Tree().SetResources(&resources);
    resources.SetCalendars(calendars);
    resources.CreateNewGuid();
}

ResourceModelHost::~ResourceModelHost()
{
    // The members are still alive here, so the units go before the objects they refer to.
    RuxUndoManager::Instance().Clear();
    ModelContext::SetDefaultCalendar(nullptr);
}

CComPtr<RuxTask> ResourceModelHost::AddTask(const wchar_t* name, RuxTask* parent)
{
    RuxTasks& list = parent != nullptr ? parent->Subtasks() : Tree().RootTaskList();
    CComPtr<ITask> task;
    EXPECT_EQ(list.CreateTaskInCollection(-1, -1, Bstr(name), &task), S_OK);
    return CComPtr<RuxTask>(static_cast<RuxTask*>(task.p));
}

CComPtr<IResource> ResourceModelHost::AddResource(const wchar_t* name)
{
    CComPtr<IResource> resource;
    EXPECT_EQ(resources.Add(Bstr(name), &resource), S_OK);
    return resource;
}

CComPtr<ITaskResource> ResourceModelHost::Assign(ITask* task, IResource* resource)
{
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    EXPECT_EQ(task->get_Resources(&assignments), S_OK);
    EXPECT_EQ(assignments->Add(resource, &assignment), S_OK);
    return assignment;
}

LONG IdOf(IResource* resource)
{
    // Stays -2 when the call writes nothing, which differs from -1, the ID of a detached resource.
    LONG id = -2;
    resource->get_ID(&id);
    return id;
}

LONG IdOf(ITask* task)
{
    LONG id = -2;
    task->get_ID(&id);
    return id;
}

std::wstring TextOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace rux::model
