// Add-ins listed under the Addins keys of the user and the machine: loaded
// and connected at start-up, written back per user, disconnected at the end.

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/dialogs/AddinsDialog.h"
#include "app/shell/host/RegistryKeys.h"
#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "platform/oleaut/variant/SafeArray.h"

#include "platform/com/activation/Activation.h"
#include "platform/dialogs/Dialog.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryWriteBatch.h"
#include "platform/win/services/DialogServices.h"

#include <algorithm>

namespace rux::shell {

namespace {

// Gives an empty text for a missing value, for one that is not plain REG_SZ and for one longer
// than 1023 characters, which the query refuses as too large.
std::wstring ReadText(HKEY key, const wchar_t* name)
{
    wchar_t buffer[1024] = {};
    // Holds back one character, since registry strings need not be stored with a terminator.
    DWORD bytes = sizeof(buffer) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    // The byte count becomes a character index. "Ab" stored with its terminator is 6 bytes, so the
    // extra zero goes to index 3, behind the text.
    buffer[std::min<DWORD>(bytes / sizeof(wchar_t), 1023)] = L'\0';
    return buffer;
}

// A missing value, or one that is not a DWORD, reads as 0, which LoadAddins takes as "list but do
// not load".
DWORD ReadNumber(HKEY key, const wchar_t* name)
{
    DWORD value = 0;
    DWORD bytes = sizeof(value);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return 0;
    return value;
}

// Writes to the user's hive even for an add-in found under the machine key. LoadAddins reads the
// user's hive first, so from then on this record decides. An add-in that failed to connect is
// stored with 0 and is not loaded at the next start.
void SaveAddinRecord(const AddinRecord& record)
{
    HKEY key = nullptr;
    const std::wstring path = std::wstring(kAddinsKey) + L"\\" + record.progId;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    auto writeText = [&](const wchar_t* name, const std::wstring& text) {
        // The size is in bytes and includes the terminating zero, as REG_SZ data should.
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    };
    writeText(L"FriendlyName", record.friendlyName);
    writeText(L"Description", record.description);
    const DWORD load = record.connected ? 1 : 0;
    RegSetValueExW(key, L"LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&load), sizeof(load));
    RegCloseKey(key);
}

} // namespace

// Lists the add-ins of both hives, connects those with a non-zero LoadBehavior and then saves the
// new records. A failing add-in does not stop the others, and the result is S_OK in every case.
HRESULT RuxGanttDisplayApplication::LoadAddins()
{
    // Marks where this call's records begin, so that only those are saved below.
    const std::size_t listedBefore = addins_.size();
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        // A hive without the key simply has no add-ins.
        if (RegOpenKeyExW(hive, kAddinsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        for (DWORD index = 0;; ++index) {
            wchar_t name[256] = {};
            // Set again for each name, because the call overwrites it with the length of the name
            // it returned.
            DWORD length = 256;
            if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            HKEY addinKey = nullptr;
            if (RegOpenKeyExW(key, name, 0, KEY_READ, &addinKey) != ERROR_SUCCESS)
                continue;
            const DWORD load = ReadNumber(addinKey, L"LoadBehavior");
            const std::wstring friendly = ReadText(addinKey, L"FriendlyName");
            const std::wstring description = ReadText(addinKey, L"Description");
            RegCloseKey(addinKey);
            // An add-in under both keys is taken once, from the user's hive. If the user has it at
            // 0 and the machine at 1, it stays unloaded.
            const bool listed = std::any_of(addins_.begin(), addins_.end(),
                                            [&](const AddinRecord& record) { return record.progId == name; });
            if (!listed)
                ConnectAddin(name, friendly, description, load != 0);
        }
        RegCloseKey(key);
    }
    // The per-user records of the start-up's add-ins reach the user's hive in one write, after every add-in
    // has connected: a write a record would cost a start-up a flushed file each.
    registry::RegistryWriteBatch batch;
    for (std::size_t index = listedBefore; index < addins_.size(); ++index)
        SaveAddinRecord(addins_[index]);
    return S_OK;
}

// Records the add-in whether or not it connects, so a failed one still appears in the add-ins
// dialog. With load false nothing is created and the result is S_OK.
HRESULT RuxGanttDisplayApplication::ConnectAddin(const std::wstring& progId, const std::wstring& friendlyName,
                                                 const std::wstring& description, bool load)
{
    AddinRecord record{progId, nullptr, friendlyName, description, false, false};
    HRESULT result = S_OK;
    if (load) {
        CLSID clsid{};
        CComPtr<_IDTExtensibility2> addin;
        result = CLSIDFromProgID(progId.c_str(), &clsid);
        if (SUCCEEDED(result))
            result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, _IDTExtensibility2::iid,
                                      reinterpret_cast<void**>(&addin));
        if (SUCCEEDED(result)) {
            // The add-in may hand back an array through this pointer; it is then destroyed here,
            // whatever the call returned.
            SAFEARRAY* custom = nullptr;
            result = addin->OnConnection(static_cast<IApplication*>(this), ext_cm_Startup, addin, &custom);
            if (custom)
                SafeArrayDestroy(custom);
            // The message is shown only when the add-in itself refuses the connection. An unknown
            // ProgID or a failed creation shows none and is known only by the result.
            if (FAILED(result)) {
                ShowMessage(L"Failed to load addon", MB_OK | MB_ICONERROR);
            } else {
                record.addin = static_cast<IUnknown*>(addin.p);
                record.connected = true;
            }
        }
    }
    // Replacing in place keeps each record's index, which OnViewAddins relies on while it walks
    // the list.
    auto listed = std::find_if(addins_.begin(), addins_.end(),
                               [&](const AddinRecord& existing) { return existing.progId == progId; });
    if (listed != addins_.end())
        *listed = record;
    else
        addins_.push_back(record);
    return result;
}

// Tells connected add-ins that the host is closing. Nothing is saved, so they load again at the
// next start. Releasing the pointer makes a second call skip them.
void RuxGanttDisplayApplication::DisconnectAddins()
{
    for (AddinRecord& record : addins_) {
        if (!record.connected || !record.addin)
            continue;
        CComQIPtr<_IDTExtensibility2> addin(record.addin);
        SAFEARRAY* custom = nullptr;
        if (addin)
            addin->OnDisconnection(ext_dm_HostShutdown, &custom);
        if (custom)
            SafeArrayDestroy(custom);
        record.addin.Release();
    }
}

// Shows the list and switches each marked add-in to its opposite state. Entries are built in the
// order of addins_, so an index means the same add-in in both.
HRESULT RuxGanttDisplayApplication::OnViewAddins()
{
    std::vector<AddinsDialog::Entry> entries;
    for (const AddinRecord& record : addins_)
        entries.push_back({record.friendlyName, record.description, record.connected, false});
    AddinsDialog dialog(std::move(entries));
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    if (dialog.DoModal(frame ? dialogs::OwnerWidget(frame->Handle()) : nullptr) == IDOK) {
        // All marks are copied before the first add-in is switched, and the shorter of the two
        // lists sets the bound.
        for (std::size_t index = 0; index < addins_.size() && index < dialog.Entries().size(); ++index)
            addins_[index].toggle = dialog.Entries()[index].toggle;
        for (std::size_t index = 0; index < addins_.size(); ++index) {
            if (!addins_[index].toggle)
                continue;
            AddinRecord& record = addins_[index];
            if (record.connected) {
                CComQIPtr<_IDTExtensibility2> addin(record.addin);
                SAFEARRAY* custom = nullptr;
                if (addin)
                    addin->OnDisconnection(ext_dm_UserClosed, &custom);
                // Released only after the add-in has been told, then saved as not connected, so
                // that it stays off at the next start.
                record.addin.Release();
                record.connected = false;
                SaveAddinRecord(record);
                if (custom)
                    SafeArrayDestroy(custom);
            } else {
                // The record is listed: connecting it again replaces it in place.
                const AddinRecord copy = record;
                ConnectAddin(copy.progId, copy.friendlyName, copy.description, true);
                // Read from the list again, since ConnectAddin has replaced the entry. If
                // connecting failed, this saves it as not loaded.
                SaveAddinRecord(addins_[index]);
            }
            addins_[index].toggle = false;
        }
    }
    // A disconnected add-in may have taken away the sheet that was shown.
    if (chart_)
        chart_->put_CurrentView(gcTasksView);
    return S_OK;
}

// The command is always available and never shown as checked. Both pointers are tested before
// either is written.
HRESULT RuxGanttDisplayApplication::OnUpdateViewAddins(VARIANT_BOOL* enabled, RuxCheckState* check)
{
    if (enabled == nullptr || check == nullptr)
        return E_POINTER;
    *enabled = VARIANT_TRUE;
    *check = csUnchecked;
    return S_OK;
}

} // namespace rux::shell
