/*
 * Writes and removes the registry entries through which COM finds the grid. Registration first
 * checks the length of the module path, then writes the AppID, the ProgIDs with the class key, and
 * last the type library, and it stops at the first part that fails. Nothing is rolled back, so the
 * parts already written stay. Removal takes the control's keys first, then the type library, then
 * the AppID, and stops in the same way. Within a part a Steps object takes the single operations,
 * and its result is read once at the end.
 */
#include "controls/simplegrid/SimpleGridRegistration.h"

#include "interfaces/RuxSimpleGrid/RuxSimpleGridLibDispatch.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/dispatch/TypeLibraryRegistration.h"

#include <initializer_list>

namespace rux::simplegrid {

namespace {

using namespace ClassesRootKeys;

// Facility 7 is Win32, and code 0x7A is 122, ERROR_INSUFFICIENT_BUFFER.
constexpr HRESULT STRSAFE_E_INSUFFICIENT_BUFFER = MakeHResult(0x8007007A);
// The limit counts the terminating null: 259 characters pass and 260 are refused.
constexpr std::size_t MaxModulePath = 260;
constexpr const wchar_t* ClassDescription = L"RuxSimpleGrid2 Control Class";

std::wstring AppIdKey()
{
    return L"AppID\\" + GuidToString(AppId_RuxSimpleGrid);
}

HRESULT RegisterAppId()
{
    Steps steps;
    steps.Text(AppIdKey(), nullptr, L"RuxSimpleGrid");
    // The key named after the library file leads back to the AppID through a named value, not
    // through its default value.
    steps.Text(L"AppID\\RuxSimpleGrid.DLL", L"AppID", GuidToString(AppId_RuxSimpleGrid));
    return steps.Result();
}

HRESULT RegisterControl(const std::wstring& modulePath)
{
    const std::wstring clsid = GuidToString(CLSID_RuxSimpleGridControl);
    const std::wstring progId = SimpleGridProgId;
    const std::wstring independent = SimpleGridVersionIndependentProgId;
    const std::wstring classKey = ClassKeyPath(CLSID_RuxSimpleGridControl);
    Steps steps;
    steps.Text(progId, nullptr, ClassDescription);
    steps.Text(progId + L"\\CLSID", nullptr, clsid);
    steps.EmptyKey(progId + L"\\Insertable");
    steps.Text(independent, nullptr, ClassDescription);
    steps.Text(independent + L"\\CLSID", nullptr, clsid);
    // CurVer leads from the name without a version to the versioned one, so both ProgIDs must
    // change together.
    steps.Text(independent + L"\\CurVer", nullptr, progId);
    // The class key is replaced whole.
    steps.Delete(classKey);
    // All writes under the class key must follow its deletion, or they would be lost with it.
    steps.Text(classKey, nullptr, ClassDescription);
    steps.Text(classKey + L"\\ProgID", nullptr, progId);
    steps.Text(classKey + L"\\VersionIndependentProgID", nullptr, independent);
    // These keys count by being present, so they carry no value.
    for (const wchar_t* mark : {L"Programmable", L"Control", L"Insertable"})
        steps.EmptyKey(classKey + L"\\" + mark);
    steps.Text(classKey + L"\\InprocServer32", nullptr, modulePath);
    // The Apartment model has COM create and call the control on a single-threaded apartment's
    // thread, which its window needs.
    steps.Text(classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    steps.Text(classKey, L"AppID", GuidToString(AppId_RuxSimpleGrid));
    steps.Text(classKey + L"\\ToolboxBitmap32", nullptr, modulePath + L", 102");
    steps.Text(classKey + L"\\MiscStatus", nullptr, L"0");
    // The subkey 1 is for DVASPECT_CONTENT; the 0 above it is the answer for the other aspects.
    steps.Text(classKey + L"\\MiscStatus\\1", nullptr, SimpleGridMiscStatus);
    steps.Text(classKey + L"\\TypeLib", nullptr, GuidToString(LIBID_RuxSimpleGridLib));
    steps.Text(classKey + L"\\Version", nullptr, L"1.0");
    return steps.Result();
}

} // namespace

HRESULT RegisterSimpleGrid(const std::wstring& modulePath)
{
    // Checked before the first write, so a path that is too long leaves the registry as it was.
    if (modulePath.size() >= MaxModulePath)
        return STRSAFE_E_INSUFFICIENT_BUFFER;
    if (HRESULT hr = RegisterAppId(); FAILED(hr))
        return hr;
    if (HRESULT hr = RegisterControl(modulePath); FAILED(hr))
        return hr;
    return RegisterTypeLibrary(RuxSimpleGridLibTypeLibrary(), modulePath);
}

HRESULT UnregisterSimpleGrid()
{
    Steps control;
    control.Delete(SimpleGridProgId);
    control.Delete(SimpleGridVersionIndependentProgId);
    control.Delete(ClassKeyPath(CLSID_RuxSimpleGridControl));
    // A failure here leaves the type library and the AppID registered.
    if (FAILED(control.Result()))
        return control.Result();
    if (HRESULT hr = UnregisterTypeLibrary(RuxSimpleGridLibTypeLibrary()); FAILED(hr))
        return hr;
    Steps appId;
    appId.Delete(AppIdKey());
    appId.Delete(L"AppID\\RuxSimpleGrid.DLL");
    return appId.Result();
}

} // namespace rux::simplegrid
