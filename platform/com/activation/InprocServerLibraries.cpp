#include "platform/com/activation/InprocServerLibraries.h"

#include "platform/base/TextEncoding.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

void ReportLoadFailure(const std::string& path, const char* reason)
{
    std::fprintf(stderr, "cannot load in-process server %s: %s\n", path.c_str(), reason ? reason : "unknown error");
}

} // namespace

InprocServerLibraries& InprocServerLibraries::Instance()
{
    // Never destroyed: statics of other modules may still revoke or load at exit.
    static auto* instance = new InprocServerLibraries;
    return *instance;
}

HRESULT InprocServerLibraries::GetClassObjectFunction(const std::wstring& path, DllGetClassObjectFunction* function)
{
    {
        std::lock_guard lock(mutex_);
        if (auto found = loaded_.find(path); found != loaded_.end()) {
            *function = found->second;
            return S_OK;
        }
    }
    std::optional<std::string> fileName = rux::Utf8FromWide(path);
    if (!fileName || fileName->empty())
        return CO_E_DLLNOTFOUND;
    // Loaded without the lock: the library's initialisers may create objects themselves.
    // Loading the same library twice only raises the loader's own count.
    void* library = dlopen(fileName->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        ReportLoadFailure(*fileName, dlerror());
        return CO_E_DLLNOTFOUND;
    }
    auto export_ = reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
    if (export_ == nullptr) {
        ReportLoadFailure(*fileName, "no DllGetClassObject export");
        dlclose(library);
        return CO_E_ERRORINDLL;
    }
    std::lock_guard lock(mutex_);
    loaded_.emplace(path, export_);
    *function = export_;
    return S_OK;
}
