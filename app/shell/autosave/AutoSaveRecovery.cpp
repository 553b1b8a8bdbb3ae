/*
 * Finds the autosave copies whose instance has died and opens them, hands them to new processes or
 * deletes them. The constructor collects them from the subkeys of kAutoSaveKey, and Apply later
 * walks that list in the same order with the user's choices. A subkey's name is the instance id,
 * from which the copy's path, the lock file and the check for a living owner are all derived.
 */
#include "app/shell/autosave/AutoSaveRecovery.h"

#include "app/shell/autosave/AutoSaveService.h"
#include "app/shell/host/DocumentSite.h"
#include "app/shell/host/ProcessState.h"
#include "app/shell/host/RegistryKeys.h"

#include "common/files/WidePath.h"
#include "common/settings/Translator.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ClassRegistration.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ShellLauncher.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/services/NamedMutex.h"

#include <filesystem>

using rux::common::PathFromWide;
using rux::common::Translator;

namespace rux::shell {

namespace {

constexpr DWORD kMaxKeyChars = 260;
constexpr DWORD kMaxNameChars = 512;

// The "FileName" text of an instance's key; false when it cannot be read.
bool ReadDocumentName(HKEY autoSave, const std::wstring& id, std::wstring& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(autoSave, id.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    wchar_t text[kMaxNameChars] = {};
    // Registry text need not end in a null. One character of the zeroed buffer is held back, so at
    // most 511 are read and a terminator always follows; longer text makes the query fail instead
    // of being cut.
    DWORD type = 0, bytes = sizeof text - sizeof(wchar_t);
    const bool read = RegQueryValueExW(key, L"FileName", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) ==
                          ERROR_SUCCESS &&
                      (type == REG_SZ || type == REG_EXPAND_SZ);
    RegCloseKey(key);
    // The byte count includes a stored terminator, where wcsnlen stops: "ab" stored with its null
    // counts as three characters and gives a name of two.
    if (read)
        name.assign(text, wcsnlen(text, bytes / sizeof(wchar_t)));
    return read;
}

// The description of the thread's error object, taken from it; empty when there is none.
std::wstring TakeErrorText()
{
    CComPtr<IErrorInfo> error;
    CComBSTR description;
    if (GetErrorInfo(0, &error) == S_OK && error)
        error->GetDescription(&description);
    return description ? std::wstring(description) : std::wstring();
}

// Collects all subkey names before returning, so callers never work inside an enumeration by
// index, which deletions would shift. A missing key gives an empty list.
std::vector<std::wstring> InstanceIds()
{
    std::vector<std::wstring> ids;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kAutoSaveKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ids;
    for (DWORD index = 0;; ++index) {
        wchar_t name[kMaxKeyChars + 1] = {};
        // RegEnumKeyExW takes the buffer size with the terminator and returns the length without
        // it, so this is set anew for each key.
        DWORD chars = kMaxKeyChars + 1;
        if (RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        ids.emplace_back(name, chars);
    }
    RegCloseKey(key);
    return ids;
}

// The name a recovered copy takes: the path of the document it was made from,
// so that its first Save offers that name and folder; a document that was
// never saved (no absolute path) is named "Recovered document".
std::wstring RecoveredDocumentName(const std::wstring& instanceId)
{
    std::wstring original;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kAutoSaveKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        if (!ReadDocumentName(key, instanceId, original))
            original.clear();
        RegCloseKey(key);
    }
    // "/home/plan.rux3" is kept as it is, while "Plan" or an unreadable name gives the translated
    // text.
    if (!original.empty() && original.front() == L'/')
        return original;
    return Translator::Translate(L"sRecovered");
}

} // namespace

// Keeps a reference to the service, which has to outlive this object. The list is a snapshot, so
// OpenCopy checks again that the owner is dead.
AutoSaveRecovery::AutoSaveRecovery(const AutoSaveService& service) : service_(service)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kAutoSaveKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    for (const std::wstring& id : InstanceIds()) {
        // Only names of the program's own form are taken: they become file names.
        if (!AutoSaveService::IsInstanceId(id) || AutoSaveService::IsInstanceAlive(id))
            continue;
        std::wstring name;
        if (ReadDocumentName(key, id, name))
            entries_.push_back({name, id});
    }
    RegCloseKey(key);
}

// With three entries, open {true, false, true} and a free slot, the first opens here, the second
// is discarded and the third goes to a new instance. If the first fails to open, the slot stays
// free and the third is tried here.
void AutoSaveRecovery::Apply(IDocumentData& document, const std::vector<bool>& open, bool documentSlotTaken)
{
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const std::wstring& id = entries_[index].instanceId;
        // A missing choice counts as do nothing, which deletes the copy: an empty vector discards
        // every entry. A caller without the user's answer therefore has to skip Apply.
        if (index >= open.size() || !open[index]) {
            Discard(service_, id);
        } else if (!documentSlotTaken) {
            documentSlotTaken = OpenCopy(document, service_, id);
        } else {
            // The new instance removes the copy once it has opened it.
            StartInstance(id);
        }
    }
}

bool AutoSaveRecovery::OpenCopy(IDocumentData& document, const AutoSaveService& service, const std::wstring& instanceId)
{
    // A running instance's copy is its own.
    if (!AutoSaveService::IsInstanceId(instanceId) || AutoSaveService::IsInstanceAlive(instanceId))
        return false;
    const std::wstring path = service.FileNameFor(instanceId);
    // Looked up before Discard, which removes the key holding the name.
    const CComBSTR name(RecoveredDocumentName(instanceId).c_str());
    // Success codes other than S_OK also count as not opened.
    if (document.OpenAsNew(CComBSTR(path.c_str()), name) != S_OK) {
        std::error_code ignored;
        // Without a file only the key is removed and nothing is asked; with one, the copy stays
        // unless the user agrees to discard it.
        if (!std::filesystem::exists(PathFromWide(path), ignored))
            AutoSaveService::DeleteKey(instanceId); // no copy left to offer
        else if (AskToDiscardUnreadable(instanceId, TakeErrorText()))
            Discard(service, instanceId);
        return false;
    }
    Discard(service, instanceId);
    return true;
}

bool AutoSaveRecovery::AskToDiscardUnreadable(const std::wstring& instanceId, const std::wstring& reason)
{
    // Stays empty when the name cannot be read; the question is asked all the same.
    std::wstring documentName;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kAutoSaveKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ReadDocumentName(key, instanceId, documentName);
        RegCloseKey(key);
    }
    std::wstring text = Translator::Translate(L"sRecoveredCopyUnreadable");
    // The markers are optional: a translation without one is shown without that detail.
    if (const std::size_t at = text.find(L"%c"); at != std::wstring::npos)
        text.replace(at, 2, reason.empty() ? Translator::Translate(L"sFaildOperation") : reason);
    if (const std::size_t at = text.find(L"%s"); at != std::wstring::npos)
        text.replace(at, 2, documentName);
    DocumentSite* site = CurrentDocumentSite();
    const UINT type = MB_YESNO | MB_ICONWARNING;
    const int answer = site ? site->ShowMessage(text, type)
                            : MessageBoxW(nullptr, text.c_str(), Translator::Translate(L"sAppTitle").c_str(), type);
    // Any answer but Yes keeps the copy.
    return answer == IDYES;
}

// The id becomes part of a registry path and of file names, so text that is not a GUID in registry
// form is refused before anything is deleted.
void AutoSaveRecovery::Discard(const AutoSaveService& service, const std::wstring& instanceId)
{
    if (!AutoSaveService::IsInstanceId(instanceId))
        return;
    // Entries are listed from the keys, so once the key is gone the copy is not offered again,
    // even if removing its file fails.
    AutoSaveService::DeleteKey(instanceId);
    std::error_code ignored;
    std::filesystem::remove(PathFromWide(service.FileNameFor(instanceId)), ignored);
    const std::string lockFile = NamedMutex::LockFilePath(instanceId);
    if (!lockFile.empty())
        std::filesystem::remove(lockFile, ignored);
}

bool AutoSaveRecovery::StartInstance(const std::wstring& instanceId)
{
    // The switch and the id are separate arguments, "--recover" followed by the id with its
    // braces.
    const QStringList arguments{QStringLiteral("--") + QString::fromWCharArray(kRecoverSwitchName),
                                QString::fromStdWString(instanceId)};
    // The result tells only that the program started, not that it opened the copy.
    return ShellLauncher().StartProgram(QString::fromStdWString(ProgramPath()), arguments, QString());
}

} // namespace rux::shell
