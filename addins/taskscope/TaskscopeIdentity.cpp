/*
 * Fills the single identity record that class creation, registration and unregistration all read,
 * so the three agree on class, ProgIDs and type library.
 */
#include "addins/taskscope/TaskscopeIdentity.h"

#include "interfaces/Taskscope/TaskscopeLibDispatch.h"

namespace rux::taskscope {

const rux::addin::AddinModuleIdentity& TaskscopeIdentity()
{
    // Built on the first call; later calls return a reference to the same record.
    static const rux::addin::AddinModuleIdentity identity{
        CLSID_TaskscopeGrid,
        L"TaskscopeGrid Class",
        kTaskscopeProgId,
        kTaskscopeVersionIndependentProgId,
        MakeGuid("AD8D5711-6CC8-4f8c-A26E-69EEC307608E"),
        L"Taskscope",
        L"Taskscope.DLL",
        &TaskscopeLibTypeLibrary,
        L"Taskscope spread sheet",
        L"Adds Taskscope spread sheet functionality.",
        1,
    };
    return identity;
}

} // namespace rux::taskscope
