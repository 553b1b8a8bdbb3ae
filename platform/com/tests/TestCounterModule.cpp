// A small in-process server library for the activation tests.

#include "platform/com/tests/TestCounter.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace {

class TestCounter : public ComObject<ITestCounter> {
public:
    HRESULT Increment(LONG* value) override
    {
        // A null pointer is refused before the count moves, so a failed call uses up no number.
        if (value == nullptr)
            return E_POINTER;
        *value = ++count_;
        return S_OK;
    }

private:
    // Belongs to one object and is raised before it is handed out: the first successful call gives
    // 1, the second 2.
    LONG count_ = 0;
};

ClassObjectTable& ModuleClasses()
{
    // Built on the first call and then shared, so class lookup, registration and unregistration
    // below all work from this one entry.
    static ClassObjectTable table{
        {{CLSID_TestCounter, L"Test counter", TestCounterProgId, TestCounterVersionIndependentProgId},
         &CreateClassObject<ClassFactory<TestCounter>>},
    };
    return table;
}

} // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return ModuleClasses().GetClassObject(clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return ModuleClasses().RegisterInprocServer();
}

HRESULT DllUnregisterServer()
{
    return ModuleClasses().UnregisterServer();
}
