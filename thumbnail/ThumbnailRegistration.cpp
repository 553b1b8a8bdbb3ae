/*
 * Writes and removes the keys that lead a file manager to the thumbnail handler, together with the
 * desktop's thumbnailer files. Key changes are grouped in Steps objects, and a group that fails
 * keeps the next group from running. The desktop files are handled after the keys whether those
 * succeeded or not, and when both fail the keys' result is the one returned.
 */
#include "thumbnail/ThumbnailRegistration.h"

#include "common/desktop/DesktopFiles.h"
#include "common/files/WidePath.h"
#include "interfaces/RuxThumbnail/RuxThumbnailLibDispatch.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/dispatch/TypeLibraryRegistration.h"
#include "platform/shell/ExtractImage.h"

namespace rux::thumbnail {

namespace {

using namespace ClassesRootKeys;

// Registering and unregistering both walk this list, so an extension dropped from it would also
// keep its key when the handler is unregistered.
constexpr const wchar_t* kExtensions[] = {L".rux2", L".rux3"};

std::wstring AppIdKey()
{
    return L"AppID\\" + GuidToString(AppId_RuxThumbnail);
}

// Where the file manager looks up a file type's thumbnail extractor.
std::wstring HandlerKey(const wchar_t* extension)
{
    // For L".rux3" this is ".rux3\ShellEx\" followed by the interface's GUID.
    return std::wstring(extension) + L"\\ShellEx\\" + GuidToString(IID_IExtractImage);
}

HRESULT RegisterAppId()
{
    Steps steps;
    steps.Text(AppIdKey(), nullptr, L"RuxThumbnail");
    steps.Text(L"AppID\\RuxThumbnail.DLL", L"AppID", GuidToString(AppId_RuxThumbnail));
    return steps.Result();
}

HRESULT RegisterHandlerClass(const std::wstring& modulePath)
{
    const std::wstring clsid = GuidToString(CLSID_RuxThumbnailHandler);
    const std::wstring progId = ThumbnailProgId;
    const std::wstring independent = ThumbnailVersionIndependentProgId;
    const std::wstring classKey = ClassKeyPath(CLSID_RuxThumbnailHandler);
    Steps steps;
    steps.Text(progId, nullptr, ThumbnailClassDescription);
    steps.Text(progId + L"\\CLSID", nullptr, clsid);
    steps.Text(independent, nullptr, ThumbnailClassDescription);
    steps.Text(independent + L"\\CLSID", nullptr, clsid);
    // CurVer leads from the ProgID without a version to the one with it.
    steps.Text(independent + L"\\CurVer", nullptr, progId);
    // The old class key goes before the new values are written, so nothing from an earlier
    // registration lingers. Moved further down, this step would take away what was just written.
    steps.Delete(classKey);
    steps.Text(classKey, nullptr, ThumbnailClassDescription);
    steps.Text(classKey + L"\\ProgID", nullptr, progId);
    steps.Text(classKey + L"\\VersionIndependentProgID", nullptr, independent);
    steps.EmptyKey(classKey + L"\\Programmable");
    steps.Text(classKey + L"\\InprocServer32", nullptr, modulePath);
    // COM calls an apartment-threaded object on the thread of the apartment it lives in, so the
    // handler's fields do without a lock.
    steps.Text(classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    steps.Text(classKey, L"AppID", GuidToString(AppId_RuxThumbnail));
    steps.Text(classKey + L"\\TypeLib", nullptr, GuidToString(LIBID_RuxThumbnailLib));
    for (const wchar_t* extension : kExtensions)
        steps.Text(HandlerKey(extension), nullptr, clsid);
    return steps.Result();
}

HRESULT RegisterKeys(const std::wstring& modulePath)
{
    // A failure returns at once, and the groups written before it are not taken back.
    if (HRESULT hr = RegisterAppId(); FAILED(hr))
        return hr;
    if (HRESULT hr = RegisterHandlerClass(modulePath); FAILED(hr))
        return hr;
    return RegisterTypeLibrary(RuxThumbnailLibTypeLibrary(), modulePath);
}

HRESULT UnregisterKeys()
{
    Steps handler;
    for (const wchar_t* extension : kExtensions)
        handler.Delete(HandlerKey(extension));
    handler.Delete(ThumbnailProgId);
    handler.Delete(ThumbnailVersionIndependentProgId);
    handler.Delete(ClassKeyPath(CLSID_RuxThumbnailHandler));
    // A failure here leaves the type library and the AppID keys in place.
    if (FAILED(handler.Result()))
        return handler.Result();
    if (HRESULT hr = UnregisterTypeLibrary(RuxThumbnailLibTypeLibrary()); FAILED(hr))
        return hr;
    Steps appId;
    appId.Delete(AppIdKey());
    appId.Delete(L"AppID\\RuxThumbnail.DLL");
    return appId.Result();
}

} // namespace

HRESULT RegisterThumbnailHandler(const std::wstring& modulePath)
{
    const HRESULT registered = RegisterKeys(modulePath);
    // The command is looked for in the module's own folder: a module at /opt/rux/handler.so gives
    // /opt/rux/ruxthumbnailer.
    const std::filesystem::path command = rux::common::PathFromWide(modulePath).parent_path() / ThumbnailerCommandName;
    // The desktop's change notice: the thumbnailer entry and the MIME database, whatever the keys' result.
    const bool installed = rux::common::InstallThumbnailer(command, nullptr);
    if (FAILED(registered))
        return registered;
    // The desktop step tells only success or failure, so its failure is given this general code.
    return installed ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterThumbnailHandler()
{
    const HRESULT unregistered = UnregisterKeys();
    const bool removed = rux::common::RemoveThumbnailer(nullptr);
    if (FAILED(unregistered))
        return unregistered;
    return removed ? S_OK : SELFREG_E_CLASS;
}

} // namespace rux::thumbnail
