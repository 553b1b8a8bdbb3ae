/*
 * Keeps the class objects registered by this process in one list behind a mutex, for any thread to
 * use. Register hands out a cookie, Revoke removes the entry by it, and Find matches by CLSID and
 * context.
 */
#include "platform/com/activation/RegisteredClassObjects.h"

#include <algorithm>

RegisteredClassObjects& RegisteredClassObjects::Instance()
{
    // Never destroyed: statics of other modules may still revoke or load at exit.
    static auto* instance = new RegisteredClassObjects;
    return *instance;
}

HRESULT RegisteredClassObjects::Register(REFCLSID clsid, IUnknown* classObject, CLSCTX context, DWORD* cookie)
{
    if (classObject == nullptr || cookie == nullptr)
        return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    *cookie = ++lastCookie_;
    entries_.push_back({clsid, classObject, context, *cookie});
    return S_OK;
}

HRESULT RegisteredClassObjects::Revoke(DWORD cookie)
{
    // Declared before the inner block so that it outlives the lock.
    CComPtr<IUnknown> revoked;
    {
        std::lock_guard lock(mutex_);
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [cookie](const Entry& entry) { return entry.cookie == cookie; });
        if (found == entries_.end())
            return CO_E_OBJNOTREG;
        revoked = std::move(found->classObject);
        entries_.erase(found);
    }
    // Released outside the lock: the class object's destruction may call back in here.
    return S_OK;
}

CComPtr<IUnknown> RegisteredClassObjects::Find(REFCLSID clsid, CLSCTX context)
{
    std::lock_guard lock(mutex_);
    // The earliest matching registration wins, and one shared context bit is enough: an entry for
    // 0x4 answers a request for 0x17 but not one for 0x3. The returned reference is taken before
    // the lock goes.
    for (const Entry& entry : entries_)
        if (entry.clsid == clsid && (entry.context & context) != 0)
            return entry.classObject;
    return nullptr;
}
