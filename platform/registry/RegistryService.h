#pragma once
// The process-wide registry: the two hives, the merged classes view and the
// table of open handles. The Reg* calls hold Mutex() while they use it.

#include "platform/registry/Hive.h"
#include "platform/registry/OpenedKey.h"

#include "platform/registry/Registry.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace rux::registry {

// The subkeys of an opened key, by index, without copying them.
class SubKeyList {
public:
    SubKeyList() = default;
    explicit SubKeyList(const std::vector<std::shared_ptr<KeyNode>>& nodes) : nodes_(&nodes) {}
    explicit SubKeyList(const std::vector<std::wstring>& names) : names_(&names) {}

    std::size_t Count() const { return nodes_ ? nodes_->size() : names_ ? names_->size() : 0; }
    const std::wstring& NameAt(std::size_t index) const { return nodes_ ? (*nodes_)[index]->Name() : (*names_)[index]; }

private:
    const std::vector<std::shared_ptr<KeyNode>>* nodes_ = nullptr;
    const std::vector<std::wstring>* names_ = nullptr;
};

class RegistryService {
public:
    using ValueChange = std::function<LONG(KeyNode& key, bool& changed)>;

    static RegistryService& Instance();
    std::mutex& Mutex() { return mutex_; }

    // The opened key behind a handle; null for a handle never issued or already closed.
    OpenedKey* Find(HKEY key);
    HKEY Issue(OpenedKey key);
    bool Close(HKEY key);

    // Brings the hives behind the key up to date with their files.
    LONG Refresh(const OpenedKey& key);

    LONG OpenSubKey(const OpenedKey& parent, std::wstring_view subKey, REGSAM access, OpenedKey& result);
    LONG CreateSubKey(const OpenedKey& parent, std::wstring_view subKey, REGSAM access, OpenedKey& result,
                      DWORD& disposition);
    LONG DeleteSubKey(const OpenedKey& parent, std::wstring_view subKey, bool withSubKeys);

    // The key whose values a read sees.
    LONG ValuesOf(const OpenedKey& key, std::shared_ptr<KeyNode>& values);
    LONG SubKeysOf(OpenedKey& key, SubKeyList& list);
    // Runs the change on the key that writes through this handle go to.
    LONG ChangeValues(const OpenedKey& key, const ValueChange& change);

    // Opens the calling thread's write batch, or nests in it; false, opening
    // nothing, while another thread's batch is open.
    bool BeginWriteBatch();
    // Ends a level of the calling thread's batch; the outermost writes the
    // batch's changes and returns the first failure among its writes.
    LONG EndWriteBatch();

private:
    RegistryService();

    std::vector<std::wstring> ClassesPath(const std::vector<std::wstring>& below) const;
    std::shared_ptr<KeyNode> FindIn(const Hive& hive, const std::vector<std::wstring>& path) const;
    std::shared_ptr<KeyNode> FindClasses(const Hive& hive, const std::vector<std::wstring>& below) const;
    bool MergedKeyExists(const std::vector<std::wstring>& below) const;
    bool WantsWrite(REGSAM access, const OpenedKey& target) const;
    LONG DeleteBelow(Hive& hive, const std::shared_ptr<KeyNode>& base, const std::vector<std::wstring>& names,
                     bool withSubKeys);
    // Runs the change on the hive, deferred while the calling thread has a batch open.
    LONG ModifyHive(Hive& hive, const Hive::Change& change);
    // Writes the hive's waiting batch changes, keeping the batch's first failure.
    void WriteBatchOf(Hive& hive);

    std::mutex mutex_;
    Hive user_;
    Hive machine_;
    OpenedKey userRoot_;
    OpenedKey machineRoot_;
    OpenedKey classesRoot_;
    std::unordered_map<std::uintptr_t, OpenedKey> handles_;
    std::uintptr_t nextHandle_ = 1;
    std::thread::id batchOwner_;
    int batchDepth_ = 0;
    // The first failure among the open batch's writes.
    LONG batchResult_ = ERROR_SUCCESS;
};

} // namespace rux::registry
