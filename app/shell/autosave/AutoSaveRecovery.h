#pragma once
// The autosave copies left by instances that no longer run, and what becomes
// of them once the user chose: a copy chosen for opening opens as a new,
// modified document, the first in this instance when it has no document of
// its own, every further one in a new instance of the program. A copy and its
// key go only once the copy has opened or the user chose to do nothing with
// it, so a copy that fails to open, or a choice never confirmed, is offered
// again at the next start.

#include <string>
#include <vector>

struct IDocumentData;

namespace rux::shell {

class AutoSaveService;

// The command-line switch, followed by an instance id, that opens that instance's copy.
inline constexpr const wchar_t* kRecoverSwitchName = L"recover";

struct RecoveryEntry {
    std::wstring documentName;
    std::wstring instanceId;
    bool operator==(const RecoveryEntry&) const = default;
};

class AutoSaveRecovery {
public:
    // Lists the copies of dead instances that have a readable document name.
    explicit AutoSaveRecovery(const AutoSaveService& service);

    const std::vector<RecoveryEntry>& Entries() const { return entries_; }

    // Carries out the choices, one per entry in order (true: open it).
    // documentSlotTaken: this instance already has a document of its own.
    void Apply(IDocumentData& document, const std::vector<bool>& open, bool documentSlotTaken);

    // Opens the copy of a dead instance as a new document here, then removes
    // the copy and its key; false (keeping both) when it did not open.
    static bool OpenCopy(IDocumentData& document, const AutoSaveService& service, const std::wstring& instanceId);
    // Removes a dead instance's copy, its key and its lock file.
    static void Discard(const AutoSaveService& service, const std::wstring& instanceId);

    // Starts the program (through the shell launcher) with the switch that
    // opens that instance's copy; true when it started.
    static bool StartInstance(const std::wstring& instanceId);

private:
    const AutoSaveService& service_;
    std::vector<RecoveryEntry> entries_;
};

} // namespace rux::shell
