/*
 * Serves the class objects of a fixed list of classes, and enters or removes those classes in the
 * registration and in the running process. A class object is created when first needed, by a
 * lookup or by RegisterClassObjects, and then stays in its slot until ReleaseClassObjects. The
 * mutex guards the kept pointers and the cookies; the slot list itself is filled only by the
 * constructor, so it is searched without the lock.
 */
#include "platform/com/objects/ClassObjectTable.h"

#include <algorithm>

ClassObjectTable::ClassObjectTable(std::initializer_list<ClassObjectEntry> entries)
{
    for (const ClassObjectEntry& entry : entries)
        slots_.push_back({entry, nullptr});
}

ClassObjectTable::~ClassObjectTable()
{
    // Registrations are withdrawn first, so activation no longer offers a class object the table
    // is about to let go.
    RevokeClassObjects();
    ReleaseClassObjects();
}

HRESULT ClassObjectTable::KeptClassObject(Slot& slot, CComPtr<IUnknown>& classObject)
{
    // Holding the lock during creation keeps two simultaneous first requests from making two class
    // objects. The mutex is not recursive, so createClassObject must not call back into this
    // table.
    std::lock_guard lock(mutex_);
    if (!slot.classObject) {
        HRESULT hr = slot.entry.createClassObject(IID_IUnknown, reinterpret_cast<void**>(&slot.classObject));
        if (FAILED(hr))
            return hr;
    }
    classObject = slot.classObject;
    return S_OK;
}

HRESULT ClassObjectTable::GetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    auto slot = std::find_if(slots_.begin(), slots_.end(),
                             [&clsid](const Slot& candidate) { return candidate.entry.registration.clsid == clsid; });
    if (slot == slots_.end())
        return CLASS_E_CLASSNOTAVAILABLE;
    // This local reference keeps the class object alive while it is queried outside the lock, even
    // if another thread empties the slot meanwhile.
    CComPtr<IUnknown> classObject;
    HRESULT hr = KeptClassObject(*slot, classObject);
    return FAILED(hr) ? hr : classObject->QueryInterface(riid, object);
}

HRESULT ClassObjectTable::RegisterInprocServer() const
{
    // The table lives in the library's own data, so its address names the library.
    std::wstring libraryPath = ModulePathContaining(this);
    if (libraryPath.empty())
        return SELFREG_E_CLASS;
    // Stops at the first failure; classes registered before it stay registered.
    for (const Slot& slot : slots_)
        if (HRESULT hr = RegisterInprocServerClass(slot.entry.registration, libraryPath); FAILED(hr))
            return hr;
    return S_OK;
}

HRESULT ClassObjectTable::RegisterLocalServer(const std::wstring& programPath) const
{
    for (const Slot& slot : slots_)
        if (HRESULT hr = RegisterLocalServerClass(slot.entry.registration, programPath); FAILED(hr))
            return hr;
    return S_OK;
}

HRESULT ClassObjectTable::UnregisterServer() const
{
    HRESULT result = S_OK;
    // Unlike registration, this carries on after a failure so that as many classes as possible are
    // removed. The last failure is returned: if the first and second of three fail, the caller
    // sees the second's code.
    for (const Slot& slot : slots_)
        if (HRESULT hr = UnregisterServerClass(slot.entry.registration); FAILED(hr))
            result = hr;
    return result;
}

HRESULT ClassObjectTable::RegisterClassObjects(CLSCTX context, REGCLS flags)
{
    for (Slot& slot : slots_) {
        CComPtr<IUnknown> classObject;
        DWORD cookie = 0;
        HRESULT hr = KeptClassObject(slot, classObject);
        if (SUCCEEDED(hr))
            hr = CoRegisterClassObject(slot.entry.registration.clsid, classObject, context, flags, &cookie);
        if (FAILED(hr)) {
            // Undoes more than this call: every cookie still held is revoked, including those of
            // an earlier RegisterClassObjects. It takes the mutex itself, so it must be called
            // without it.
            RevokeClassObjects();
            return hr;
        }
        std::lock_guard lock(mutex_);
        registrationCookies_.push_back(cookie);
    }
    return S_OK;
}

HRESULT ClassObjectTable::RevokeClassObjects()
{
    std::vector<DWORD> cookies;
    {
        std::lock_guard lock(mutex_);
        // Taking the cookies out under the lock means each is revoked once; a second call finds
        // none and returns S_OK.
        cookies.swap(registrationCookies_);
    }
    HRESULT result = S_OK;
    for (DWORD cookie : cookies)
        if (HRESULT hr = CoRevokeClassObject(cookie); FAILED(hr))
            result = hr;
    return result;
}

void ClassObjectTable::ReleaseClassObjects()
{
    std::vector<CComPtr<IUnknown>> released;
    {
        std::lock_guard lock(mutex_);
        for (Slot& slot : slots_)
            if (slot.classObject)
                released.push_back(std::move(slot.classObject));
    }
    // Released outside the lock: a singleton's destruction may ask the table again.
}
