#include "peers/mindmanager/addins/AddinLoader.h"

#include "interfaces/RuxExtensibility/RuxExtensibilityDispatch.h"
#include "platform/com/activation/Activation.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/registry/Registry.h"

#include <cwchar>

namespace rux::mindmap {

namespace {

constexpr DWORD kLoadAtStart = 2;

// The add-ins' keys that ask for loading at start, in the registry's order.
std::vector<std::wstring> AddinsToLoad()
{
    std::vector<std::wstring> names;
    HKEY addins = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVersion5AddinsKey, 0, KEY_READ, &addins) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        DWORD chars = 256;
        if (RegEnumKeyExW(addins, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY addin = nullptr;
        if (RegOpenKeyExW(addins, name, 0, KEY_READ, &addin) != ERROR_SUCCESS)
            continue;
        DWORD behavior = 0, type = REG_NONE, size = sizeof behavior;
        const LONG read =
            RegQueryValueExW(addin, L"LoadBehavior", nullptr, &type, reinterpret_cast<BYTE*>(&behavior), &size);
        RegCloseKey(addin);
        if (read == ERROR_SUCCESS && type == REG_DWORD && (behavior & kLoadAtStart) != 0)
            names.emplace_back(name, chars);
    }
    RegCloseKey(addins);
    return names;
}

// A SAFEARRAY of VARIANTs holding the elements, destroyed with the holder.
class CustomArray {
public:
    explicit CustomArray(const std::vector<CComVariant>& elements)
        : array_(SafeArrayCreateVector(VT_VARIANT, 0, ULONG(elements.size())))
    {
        for (LONG index = 0; array_ && index < LONG(elements.size()); ++index)
            SafeArrayPutElement(array_, &index, const_cast<CComVariant*>(&elements[std::size_t(index)]));
    }
    ~CustomArray()
    {
        if (array_)
            SafeArrayDestroy(array_);
    }
    CustomArray(const CustomArray&) = delete;
    CustomArray& operator=(const CustomArray&) = delete;
    SAFEARRAY** Pointer() { return &array_; }

private:
    SAFEARRAY* array_;
};

std::wstring Failure(const std::wstring& progId, const wchar_t* what, HRESULT hr)
{
    wchar_t code[16];
    std::swprintf(code, 16, L"0x%08X", unsigned(hr));
    return L"The add-in " + progId + L" " + what + L" (" + code + L").";
}

} // namespace

AddinLoader::AddinLoader(IDispatch* application) : application_(application) {}

AddinLoader::~AddinLoader()
{
    UnloadAll();
}

std::size_t AddinLoader::LoadAll(const std::vector<CComVariant>& custom)
{
    std::size_t loaded = 0;
    for (const std::wstring& progId : AddinsToLoad())
        loaded += Load(progId, custom) ? 1 : 0;
    return loaded;
}

bool AddinLoader::Load(const std::wstring& progId, const std::vector<CComVariant>& custom)
{
    CLSID clsid{};
    if (HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid); FAILED(hr)) {
        errors_.push_back(Failure(progId, L"is not registered", hr));
        return false;
    }
    CComPtr<_IDTExtensibility2> addin;
    if (HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, _IDTExtensibility2::iid,
                                      reinterpret_cast<void**>(&addin));
        FAILED(hr) || !addin) {
        errors_.push_back(Failure(progId, L"cannot be made", FAILED(hr) ? hr : E_NOINTERFACE));
        return false;
    }
    CustomArray array(custom);
    if (HRESULT hr = addin->OnConnection(application_, ext_cm_Startup, nullptr, array.Pointer()); FAILED(hr)) {
        errors_.push_back(Failure(progId, L"refused the connection", hr));
        return false;
    }
    addins_.push_back(CComPtr<IDispatch>(addin.p));
    progIds_.push_back(progId);
    return true;
}

void AddinLoader::UnloadAll()
{
    // The last connected goes first.
    while (!addins_.empty()) {
        CComQIPtr<_IDTExtensibility2> addin(addins_.back());
        addins_.pop_back();
        progIds_.pop_back();
        if (addin) {
            CustomArray none({});
            addin->OnDisconnection(ext_dm_HostShutdown, none.Pointer());
        }
    }
}

} // namespace rux::mindmap
