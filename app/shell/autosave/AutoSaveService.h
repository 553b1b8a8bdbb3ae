#pragma once
// The spare copy of the open document that every running instance keeps, so
// that work survives a crash. Each instance has an id of its own (a GUID in
// registry form) that names its copy in the per-user AutoSave folder, the
// registry key recording the copy, and a lock the instance holds for its
// whole life: a copy whose lock is free belongs to an instance that died.
//
// The main window's one-second timer ticks the service; a copy is written when
// the interval has passed and the current adapter says the document needs one.
// A copy that cannot be written is tried again; the user hears of it once (status
// bar and message) until a copy is written again.

#include "platform/win/services/NamedMutex.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rux::shell {

class DocumentSite;

class AutoSaveService {
public:
    static constexpr std::int32_t kDefaultMinutes = 5;

    // Makes the instance id, takes its lock, makes the folder and reads the settings.
    AutoSaveService();
    ~AutoSaveService();
    AutoSaveService(const AutoSaveService&) = delete;
    AutoSaveService& operator=(const AutoSaveService&) = delete;

    // The service of this process, set while it lives.
    static AutoSaveService* Current();

    // One timer tick; force writes whatever the time since the last copy.
    void Tick(bool force);
    // Writes the document through the adapter offering "rux2"; true when written.
    bool Write(const std::wstring& path);
    // Removes this instance's copy and its key, and starts the interval again.
    void DeleteCopy();

    void SetMinutes(std::int32_t minutes);
    void SetEnabled(std::int32_t enabled);
    std::int32_t Minutes() const { return minutes_; }
    bool IsEnabled() const { return enabled_ != 0; }

    const std::wstring& InstanceId() const { return instanceId_; }
    const std::wstring& Folder() const { return folder_; }
    std::wstring FileName() const { return FileNameFor(instanceId_); }
    std::wstring FileNameFor(const std::wstring& id) const;
    std::wstring KeyName() const { return KeyNameFor(instanceId_); }
    static std::wstring KeyNameFor(const std::wstring& id);
    static void DeleteKey(const std::wstring& id);

    // Whether the text is an instance id: a GUID in registry form, braces included.
    static bool IsInstanceId(const std::wstring& text);
    // Whether the instance of that id still runs.
    static bool IsInstanceAlive(const std::wstring& id);

private:
    void ReadSettings();
    void RecordCopy(const std::wstring& documentName);
    void ReportFailure(DocumentSite& central);
    std::int64_t TicksPerCopy() const;

    std::wstring instanceId_;
    std::unique_ptr<NamedMutex> lock_;
    std::wstring folder_;
    std::int32_t minutes_ = kDefaultMinutes;
    std::int32_t enabled_ = 1;
    std::int64_t ticks_ = 0;
    std::wstring failure_; // why the last write failed; empty when it did not
    bool failureReported_ = false;
};

} // namespace rux::shell
