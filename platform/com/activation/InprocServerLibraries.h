#pragma once
// The in-process server libraries of this process. Each is loaded once, on first
// use, and stays loaded; its DllGetClassObject export is kept.

#include "platform/com/activation/ModuleExports.h"

#include <map>
#include <mutex>
#include <string>

class InprocServerLibraries {
public:
    static InprocServerLibraries& Instance();

    // CO_E_DLLNOTFOUND when the library cannot be loaded, CO_E_ERRORINDLL when it
    // lacks the export.
    HRESULT GetClassObjectFunction(const std::wstring& path, DllGetClassObjectFunction* function);

private:
    std::mutex mutex_;
    std::map<std::wstring, DllGetClassObjectFunction> loaded_;
};
