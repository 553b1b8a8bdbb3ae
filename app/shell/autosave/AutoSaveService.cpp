#include "app/shell/autosave/AutoSaveService.h"

#include "app/shell/opening/DocTypeLookup.h"

#include "app/shell/host/DocumentSite.h"
#include "app/shell/host/ProcessState.h"
#include "app/shell/host/RegistryKeys.h"
#include "app/shell/host/ShellHost.h"

#include "common/files/WidePath.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/Translator.h"
#include "platform/com/interfaces/Guid.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/files/UserFolders.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/registry/Registry.h"
#include "platform/shell/WaitCursor.h"
#include "platform/win/services/DialogServices.h"

#include <cstdio>
#include <cwctype>
#include <filesystem>

namespace SettingsStore = rux::common::SettingsStore;
using rux::common::PathFromWide;
using rux::common::Translator;
using rux::common::WideFromPath;

namespace rux::shell {

namespace {

AutoSaveService* g_current = nullptr;

// Seconds between two tries of a copy that could not be written.
constexpr std::int64_t kRetrySeconds = 60;

std::wstring NewInstanceId()
{
    GUID guid{};
    wchar_t text[39] = {};
    if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, 39) != 39)
        return {};
    return text;
}

// A REG_DWORD of the autosave settings into value; value unchanged when there is none.
void ReadAutoSaveSetting(const wchar_t* name, std::int32_t& value)
{
    DWORD data = 0;
    if (SettingsStore::ReadDword(name, data, kAutoSaveSettingsKey))
        value = static_cast<std::int32_t>(data);
}

bool IsTrue(IGanttAdapter* adapter, HRESULT (IGanttAdapter::*read)(VARIANT_BOOL*))
{
    VARIANT_BOOL value = VARIANT_FALSE;
    return SUCCEEDED((adapter->*read)(&value)) && value == VARIANT_TRUE;
}

// Sets the central object's indicator for as long as the copy is being written.
class IndicatorScope {
public:
    explicit IndicatorScope(DocumentSite& central) : central_(central) { central_.SetAutoSaveIndicator(true); }
    ~IndicatorScope() { central_.SetAutoSaveIndicator(false); }
    IndicatorScope(const IndicatorScope&) = delete;
    IndicatorScope& operator=(const IndicatorScope&) = delete;

private:
    DocumentSite& central_;
};

} // namespace

AutoSaveService::AutoSaveService() : instanceId_(NewInstanceId())
{
    // The lock is held, never waited for: a fresh GUID has no other holder.
    lock_ = std::make_unique<NamedMutex>(instanceId_, true);
    const std::string localData = UserFolders::LocalApplicationData();
    const std::filesystem::path folder = std::filesystem::path(localData) / "Kestrelway" / "RuxGanttPro2" / "AutoSave";
    UserFolders::CreateFolderPath(folder.string());
    folder_ = WideFromPath(folder);
    ReadSettings();
    g_current = this;
}

AutoSaveService::~AutoSaveService()
{
    if (g_current == this)
        g_current = nullptr;
    // The lock file goes with a clean exit; a crash leaves it free, which tells the same.
    const std::string lockFile = NamedMutex::LockFilePath(instanceId_);
    if (!lockFile.empty())
        std::remove(lockFile.c_str());
    lock_.reset();
}

AutoSaveService* AutoSaveService::Current()
{
    return g_current;
}

void AutoSaveService::ReadSettings()
{
    ReadAutoSaveSetting(L"AutoSaveMinutes", minutes_);
    ReadAutoSaveSetting(L"EnabledAutoSave", enabled_);
}

std::int64_t AutoSaveService::TicksPerCopy() const
{
    // An interval of 0 or less makes every tick eligible.
    return std::int64_t(minutes_) * 60;
}

void AutoSaveService::Tick(bool force)
{
    ++ticks_;
    if ((ticks_ < TicksPerCopy() && !force) || enabled_ == 0)
        return;
    ticks_ = 0;
    DocumentSite* central = CurrentDocumentSite();
    if (!central || !central->CurrentAdapter())
        return;
    CComPtr<IGanttAdapter> adapter(central->CurrentAdapter());
    if (!IsTrue(adapter, &IGanttAdapter::get_IsNeedAutoSave) || !IsTrue(adapter, &IGanttAdapter::get_DocIsOpened))
        return;
    // Cleared before writing, so that a change made meanwhile asks for the next copy.
    adapter->put_IsNeedAutoSave(VARIANT_FALSE);
    if (!Write(FileName())) {
        // A copy that could not be written (a full disk, say) is tried again a
        // minute later, or at the next interval when that comes sooner: a write of
        // a large project every second would keep the window busy.
        adapter->put_IsNeedAutoSave(VARIANT_TRUE);
        ticks_ = std::max<std::int64_t>(TicksPerCopy() - kRetrySeconds, 0);
        ReportFailure(*central);
        return;
    }
    failureReported_ = false;
    CComBSTR name;
    adapter->get_FileName(&name);
    const std::wstring documentName = name ? std::wstring(name) : std::wstring();
    RecordCopy(documentName.empty() ? documentName : Translator::Translate(documentName));
}

void AutoSaveService::ReportFailure(DocumentSite& central)
{
    // Once per run of failures: the retries go on without a word until a copy is written again.
    if (failure_.empty() || failureReported_)
        return;
    failureReported_ = true;
    if (IShellHost* host = central.Host())
        if (IShellFrame* frame = host->Frame())
            frame->ShowStatusText(Translator::Translate(L"sAutoSaveFailedStatus"));
    std::wstring text = Translator::Translate(L"sAutoSaveFailed");
    if (const std::size_t at = text.find(L"%c"); at != std::wstring::npos)
        text.replace(at, 2, failure_);
    central.ShowMessage(text, MB_OK | MB_ICONWARNING);
}

void AutoSaveService::RecordCopy(const std::wstring& documentName)
{
    SettingsStore::WriteString(L"FileName", documentName, KeyName().c_str());
}

bool AutoSaveService::Write(const std::wstring& path)
{
    WaitCursor wait;
    DocumentSite* central = CurrentDocumentSite();
    if (!central)
        return false;
    LONG typeIndex = 0;
    CComPtr<IGanttAdapter> adapter(FindAdapterOf(central->Adapters(), L"rux2", typeIndex));
    if (!adapter)
        return false;
    IndicatorScope indicator(*central);
    // Add-ins store their state in the document before it is copied.
    central->NotifyFileSave(L"");
    failure_.clear();
    SetErrorInfo(0, nullptr);
    if (adapter->FileExport(typeIndex, CComBSTR(path.c_str()), VARIANT_FALSE) == S_OK)
        return true;
    // The adapter's account of the failure, which names the file and the cause.
    CComPtr<IErrorInfo> error;
    CComBSTR description;
    if (GetErrorInfo(0, &error) == S_OK && error)
        error->GetDescription(&description);
    failure_ = description && *description.m_str ? std::wstring(description)
                                                 : Translator::Translate(L"sFaildOperation");
    return false;
}

void AutoSaveService::DeleteCopy()
{
    DeleteKey(instanceId_);
    std::error_code ignored;
    std::filesystem::remove(PathFromWide(FileName()), ignored);
    ticks_ = 0;
}

void AutoSaveService::SetMinutes(std::int32_t minutes)
{
    minutes_ = minutes;
    SettingsStore::WriteDword(L"AutoSaveMinutes", static_cast<DWORD>(minutes), kAutoSaveSettingsKey);
}

void AutoSaveService::SetEnabled(std::int32_t enabled)
{
    enabled_ = enabled;
    SettingsStore::WriteDword(L"EnabledAutoSave", static_cast<DWORD>(enabled), kAutoSaveSettingsKey);
    if (enabled == 0)
        DeleteCopy();
}

std::wstring AutoSaveService::FileNameFor(const std::wstring& id) const
{
    return folder_ + L"/" + id + L".rux3";
}

std::wstring AutoSaveService::KeyNameFor(const std::wstring& id)
{
    return std::wstring(kAutoSaveKey) + L"\\" + id;
}

void AutoSaveService::DeleteKey(const std::wstring& id)
{
    HKEY key = nullptr;
    if (id.empty() || RegOpenKeyExW(HKEY_CURRENT_USER, kAutoSaveKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RegDeleteTreeW(key, id.c_str());
    RegCloseKey(key);
}

bool AutoSaveService::IsInstanceId(const std::wstring& text)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text.front() != L'{' || text.back() != L'}')
        return false;
    for (std::size_t index = 1; index < 37; ++index) {
        const bool dash = index == 9 || index == 14 || index == 19 || index == 24;
        if (dash ? text[index] != L'-' : !std::iswxdigit(text[index]))
            return false;
    }
    return true;
}

bool AutoSaveService::IsInstanceAlive(const std::wstring& id)
{
    return NamedMutex::IsHeld(id);
}

} // namespace rux::shell
