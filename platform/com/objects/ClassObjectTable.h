#pragma once
// The classes one module serves: their registration and the way to make each
// class object. Class objects are made on first request and kept, so every
// client of a class meets the same one (a singleton's factory in particular).
//
//     ClassObjectTable& ModuleClasses()
//     {
//         static ClassObjectTable table{
//             {{CLSID_Counter, L"Counter Class", L"Rux.Counter.1", L"Rux.Counter"},
//              &CreateClassObject<ClassFactory<Counter>>},
//         };
//         return table;
//     }

#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ComObject.h"

#include <initializer_list>
#include <mutex>
#include <vector>

using CreateClassObjectFunction = HRESULT (*)(REFIID riid, void** object);

template <class Factory>
HRESULT CreateClassObject(REFIID riid, void** object)
{
    return CreateComObject<Factory>(riid, object);
}

struct ClassObjectEntry {
    ClassRegistration registration;
    CreateClassObjectFunction createClassObject;
};

class ClassObjectTable {
public:
    ClassObjectTable(std::initializer_list<ClassObjectEntry> entries);
    ClassObjectTable(const ClassObjectTable&) = delete;
    ClassObjectTable& operator=(const ClassObjectTable&) = delete;
    ~ClassObjectTable();

    // CLASS_E_CLASSNOTAVAILABLE for a class the table does not hold.
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** object);

    // Registers every class with the library that holds this table as its InprocServer32.
    HRESULT RegisterInprocServer() const;
    // Registers every class with the program as its LocalServer32.
    HRESULT RegisterLocalServer(const std::wstring& programPath) const;
    HRESULT UnregisterServer() const;

    // Makes the class objects known to this process (CoRegisterClassObject) until revoked.
    HRESULT RegisterClassObjects(CLSCTX context, REGCLS flags);
    HRESULT RevokeClassObjects();
    // Lets go of the kept class objects (and with them any singleton); the
    // program calls it at exit, a library's table does it when unloaded.
    void ReleaseClassObjects();

private:
    struct Slot {
        ClassObjectEntry entry;
        CComPtr<IUnknown> classObject;
    };

    HRESULT KeptClassObject(Slot& slot, CComPtr<IUnknown>& classObject);

    std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<DWORD> registrationCookies_;
};

// The table of a module that serves one class through the standard factory:
// one table per class, made on first use.
template <class Class>
ClassObjectTable& SingleClassObjects(const ClassRegistration& registration)
{
    static ClassObjectTable table{{registration, &CreateClassObject<ClassFactory<Class>>}};
    return table;
}
