// Loading, making current and unloading the document adapters named under
// the Adapters key, and reporting their failures.

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/host/AdapterErrorText.h"
#include "app/shell/host/RegistryKeys.h"

#include "common/settings/TraceLog.h"
#include "platform/com/activation/Activation.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/registry/Registry.h"
#include "platform/win/services/DialogServices.h"

using rux::common::WriteLogLine;

namespace rux::shell {

// Fails only when the key cannot be opened. An adapter that cannot be loaded is logged, shown to
// the user and skipped, so S_OK does not mean that every listed adapter is present.
HRESULT RuxGanttDisplayApplication::LoadAdapters()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAdaptersKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        ShowMessage(L"Faild to open register key", MB_OK | MB_ICONERROR);
        return E_FAIL;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        // RegEnumKeyExW takes the buffer size here and overwrites it with the name's length, so it
        // has to be set again for each subkey.
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        CLSID clsid{};
        CComPtr<IGanttAdapter> adapter;
        // The subkey's name is the adapter's ProgID. The steps stop at the first failure, and only
        // a connected adapter reaches the list; otherwise the smart pointer releases it at the end
        // of the pass.
        if (FAILED(CLSIDFromProgID(name, &clsid)) ||
            FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, uuidof<IGanttAdapter>(),
                                    reinterpret_cast<void**>(&adapter))) ||
            FAILED(adapter->Connect(static_cast<IDocumentData*>(this)))) {
            WriteLogLine(L"Adapter %ls could not be loaded", name);
            ShowMessage(L"Failed to load adapter", MB_OK | MB_ICONERROR);
            continue;
        }
        adapters_.push_back(adapter);
    }
    RegCloseKey(key);
    return S_OK;
}

// Each adapter is told to disconnect while the list still holds its reference; clearing the list
// then releases them.
HRESULT RuxGanttDisplayApplication::UnloadAdapters()
{
    for (auto& adapter : adapters_)
        adapter->Disconnect();
    adapters_.clear();
    return S_OK;
}

// Without an adapter the type index is forced to 0, whatever was passed.
void RuxGanttDisplayApplication::SetCurrentAdapter(IGanttAdapter* adapter, long docTypeIndex)
{
    currentAdapter_ = adapter;
    currentDocType_ = adapter ? docTypeIndex : 0;
}

// No adapter, a failed call and a closed document all count as not open.
bool RuxGanttDisplayApplication::IsDocumentOpen()
{
    VARIANT_BOOL open = VARIANT_FALSE;
    return currentAdapter_ && SUCCEEDED(currentAdapter_->get_DocIsOpened(&open)) && open == VARIANT_TRUE;
}

// An adapter that left no text gets the translated general message instead.
void RuxGanttDisplayApplication::ReportAdapterError()
{
    const std::wstring text = TakeAdapterErrorText();
    ShowMessage(text.empty() ? Tr(L"sFaildOperation") : text, MB_OK | MB_ICONERROR);
}

} // namespace rux::shell
