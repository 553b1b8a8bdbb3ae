/*
 * Writes and removes the registry keys behind a creatable class, and finds the module paths those
 * keys hold. Both public register functions go through RegisterServerClass and differ only in the
 * server key; its writes share one KeyWriter, so the first failure silences the rest.
 * Unregistering works from the same ClassRegistration, whose CLSID decides which ProgID keys may
 * go. The path functions return an empty string on failure, which registration rejects with
 * E_INVALIDARG.
 */
#include "platform/com/activation/ClassRegistration.h"

#include "platform/base/TextEncoding.h"
#include "platform/com/activation/ClassesRootKeys.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace ClassesRootKeys;

// Registry writes that stop at the first failure.
class KeyWriter {
public:
    void Write(const std::wstring& keyPath, const wchar_t* name, const std::wstring& text)
    {
        if (result_ == ERROR_SUCCESS)
            result_ = WriteText(keyPath, name, text);
    }
    // The registry's own code is dropped here; callers learn only that a write failed.
    HRESULT Result() const { return result_ == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS; }

private:
    LONG result_ = ERROR_SUCCESS;
};

bool HasText(const wchar_t* text)
{
    return text != nullptr && *text != L'\0';
}

HRESULT RegisterServerClass(const ClassRegistration& registration, const wchar_t* serverKey,
                            const std::wstring& serverPath)
{
    if (serverPath.empty())
        return E_INVALIDARG;
    const std::wstring clsid = GuidToString(registration.clsid);
    KeyWriter writer;
    writer.Write(ClassKeyPath(registration.clsid), nullptr, registration.description ? registration.description : L"");
    writer.Write(ClassKeyPath(registration.clsid, serverKey), nullptr, serverPath);
    // Wrapping the pointer in a string compares the text, not the address.
    if (std::wstring(serverKey) == L"InprocServer32")
        writer.Write(ClassKeyPath(registration.clsid, serverKey), L"ThreadingModel", L"Apartment");
    if (HasText(registration.progId)) {
        writer.Write(ClassKeyPath(registration.clsid, L"ProgID"), nullptr, registration.progId);
        writer.Write(std::wstring(registration.progId), nullptr,
                     registration.description ? registration.description : L"");
        writer.Write(std::wstring(registration.progId) + L"\\CLSID", nullptr, clsid);
    }
    if (HasText(registration.versionIndependentProgId)) {
        const std::wstring key = registration.versionIndependentProgId;
        writer.Write(ClassKeyPath(registration.clsid, L"VersionIndependentProgID"), nullptr, key);
        writer.Write(key, nullptr, registration.description ? registration.description : L"");
        // With a CLSID key of its own, this name resolves in CLSIDFromProgID without following
        // CurVer.
        writer.Write(key + L"\\CLSID", nullptr, clsid);
        if (HasText(registration.progId))
            writer.Write(key + L"\\CurVer", nullptr, registration.progId);
    }
    return writer.Result();
}

// A ProgID key is removed only while it still names this class: another class
// may have taken the name over since.
LONG DeleteProgIdOf(const wchar_t* progId, REFCLSID clsid)
{
    if (!HasText(progId))
        return ERROR_SUCCESS;
    std::optional<std::wstring> named = ReadText(std::wstring(progId) + L"\\CLSID");
    GUID namedClsid;
    // The order matters: namedClsid has no value until GuidFromString succeeds. A key without a
    // readable CLSID is left alone and counts as success.
    if (!named || !GuidFromString(*named, &namedClsid) || namedClsid != clsid)
        return ERROR_SUCCESS;
    return DeleteTree(progId);
}

std::wstring AbsolutePath(const char* path)
{
    if (path == nullptr || *path == '\0')
        return {};
    char resolved[PATH_MAX];
    // realpath follows symbolic links and fails when the file does not exist, so a path returned
    // from here named a real file.
    if (realpath(path, resolved) == nullptr)
        return {};
    return rux::WideFromUtf8(resolved).value_or(std::wstring());
}

} // namespace

HRESULT RegisterInprocServerClass(const ClassRegistration& registration, const std::wstring& libraryPath)
{
    return RegisterServerClass(registration, L"InprocServer32", libraryPath);
}

HRESULT RegisterLocalServerClass(const ClassRegistration& registration, const std::wstring& programPath)
{
    return RegisterServerClass(registration, L"LocalServer32", programPath);
}

HRESULT UnregisterServerClass(const ClassRegistration& registration)
{
    // All three deletions run before any result is looked at, so a failure in one does not keep
    // the others from being tried.
    LONG results[] = {
        DeleteProgIdOf(registration.versionIndependentProgId, registration.clsid),
        DeleteProgIdOf(registration.progId, registration.clsid),
        DeleteTree(ClassKeyPath(registration.clsid)),
    };
    for (LONG result : results)
        if (result != ERROR_SUCCESS)
            return SELFREG_E_CLASS;
    return S_OK;
}

std::wstring ModulePathContaining(const void* address)
{
    Dl_info info{};
    // dladdr gives 0 when the address lies in no loaded module.
    if (dladdr(address, &info) == 0)
        return {};
    return AbsolutePath(info.dli_fname);
}

std::wstring ProgramPath()
{
    // This is a link to the running executable, which realpath resolves to the file itself.
    return AbsolutePath("/proc/self/exe");
}
