#pragma once
// The lock count of one module (a shared library or the program). Every object
// a module creates holds a lock for its life, and IClassFactory::LockServer adds
// one, so DllCanUnloadNow can tell whether code of the module is still needed.

#include "platform/base/HResult.h"

#include <atomic>

class ComModule {
public:
    LONG Lock() noexcept { return ++locks_; }
    LONG Unlock() noexcept { return --locks_; }
    LONG LockCount() const noexcept { return locks_.load(); }
    // The answer of DllCanUnloadNow: S_OK when nothing holds the module.
    HRESULT CanUnloadNow() const noexcept { return LockCount() == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<LONG> locks_{0};
};

// Functions marked so are resolved inside the module that compiles them, even
// in a library that exports its symbols: each module keeps its own state.
#define RUX_MODULE_LOCAL __attribute__((visibility("hidden")))

// The module whose code makes this call.
RUX_MODULE_LOCAL inline ComModule& CurrentModule() noexcept
{
    static ComModule module;
    return module;
}
