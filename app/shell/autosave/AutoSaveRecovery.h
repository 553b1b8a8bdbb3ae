#pragma once
// The autosave copies left by instances that no longer run, and what becomes
// of them once the user chose: a copy chosen for opening opens as a new,
// modified document, the first in this instance when it has no document of
// its own, every further one in a new instance of the program. A copy and its
// key go once the copy has opened or the user chose to do nothing with it; a
// copy that cannot be read is reported, with the offer to discard it, and is
// offered again at the next start only when the user keeps it. A choice never
// confirmed leaves every copy for the next start.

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
    // the copy and its key; false when it did not open: a copy that cannot be
    // read is reported and removed when the user agrees.
    static bool OpenCopy(IDocumentData& document, const AutoSaveService& service, const std::wstring& instanceId);
    // Removes a dead instance's copy, its key and its lock file.
    static void Discard(const AutoSaveService& service, const std::wstring& instanceId);

    // Starts the program (through the shell launcher) with the switch that
    // opens that instance's copy; true when it started.
    static bool StartInstance(const std::wstring& instanceId);

private:
    // Says that the instance's copy could not be read and why; true when the user chose to discard it.
    static bool AskToDiscardUnreadable(const std::wstring& instanceId, const std::wstring& reason);

    const AutoSaveService& service_;
    std::vector<RecoveryEntry> entries_;
};

} // namespace rux::shell
