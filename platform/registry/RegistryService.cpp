/*
 * Serves registry requests over two hives, the user's and the machine's, and over a merged view of
 * their classes. A handle leads to an OpenedKey, and the request walks or changes the tree from
 * there. A plain key holds its hive and node; a merged one holds a path that is looked up in both
 * hives at each use. Changes pass through ModifyHive, which writes them at once or leaves them for
 * the calling thread's batch. Nothing here locks, so callers hold Mutex() throughout.
 */
#include "platform/registry/RegistryService.h"

#include "platform/registry/KeyName.h"
#include "platform/registry/KeyPath.h"
#include "platform/registry/RegistryFolder.h"

namespace rux::registry {

namespace {

constexpr REGSAM DeleteAccess = 0x00010000;
constexpr REGSAM WriteDacAccess = 0x00040000;
constexpr REGSAM WriteOwnerAccess = 0x00080000;
constexpr REGSAM CreateLinkAccess = 0x0020;
constexpr REGSAM MaximumAllowed = 0x02000000;
constexpr REGSAM GenericAll = 0x10000000;
constexpr REGSAM GenericWrite = 0x40000000;
constexpr REGSAM GenericRead = 0x80000000;

constexpr REGSAM ModifyingAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | CreateLinkAccess | DeleteAccess |
                                   WriteDacAccess | WriteOwnerAccess;

// Generic rights stand for the key rights they imply.
REGSAM NormaliseAccess(REGSAM access)
{
    // MaximumAllowed becomes full access, not the most the hive permits, so on a read-only hive it
    // counts as wanting to write.
    if (access & (MaximumAllowed | GenericAll))
        access |= KEY_ALL_ACCESS;
    if (access & GenericRead)
        access |= KEY_READ;
    if (access & GenericWrite)
        access |= KEY_WRITE;
    return access;
}

// Serves as the top of the classes view while neither hive has classes. Reads share it, so it must
// stay empty.
const std::shared_ptr<KeyNode>& EmptyKey()
{
    static const auto empty = std::make_shared<KeyNode>(std::wstring());
    return empty;
}

std::vector<std::wstring> Joined(std::vector<std::wstring> first, const std::vector<std::wstring>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

RegistryService& RegistryService::Instance()
{
    // Never destroyed: static destructors of other modules may still close keys.
    static RegistryService* const instance = new RegistryService();
    return *instance;
}

// The root nodes are fetched once, so a hive has to keep the same root node for life. classesRoot_
// gets neither hive nor node; its empty classesPath means the top of the view.
RegistryService::RegistryService() : user_(RegistryFolder::UserHiveFile), machine_(RegistryFolder::MachineHiveFile)
{
    userRoot_.hive = &user_;
    userRoot_.node = user_.Root();
    userRoot_.access = KEY_ALL_ACCESS;
    machineRoot_.hive = &machine_;
    machineRoot_.node = machine_.Root();
    machineRoot_.access = KEY_ALL_ACCESS;
    classesRoot_.access = KEY_ALL_ACCESS;
}

// A pointer to a table entry survives later Issue calls, as unordered_map does not move its
// elements, but not the Close of that handle.
OpenedKey* RegistryService::Find(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return &userRoot_;
    if (key == HKEY_LOCAL_MACHINE)
        return &machineRoot_;
    if (key == HKEY_CLASSES_ROOT)
        return &classesRoot_;
    const auto found = handles_.find(reinterpret_cast<std::uintptr_t>(key));
    return found == handles_.end() ? nullptr : &found->second;
}

// Values rise in steps of 8: nextHandle_ 1 gives 0x10008, and 2 gives 0x10010.
HKEY RegistryService::Issue(OpenedKey key)
{
    // Handle values are never reused, so a stale handle is always recognised.
    const std::uintptr_t value = 0x10000 + (nextHandle_++ << 3);
    handles_.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

bool RegistryService::Close(HKEY key)
{
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT)
        return true;
    return handles_.erase(reinterpret_cast<std::uintptr_t>(key)) > 0;
}

LONG RegistryService::Refresh(const OpenedKey& key)
{
    if (!key.IsMerged())
        return key.hive->Refresh();
    // Both hives are refreshed even when the first fails; if both fail, the user's error is
    // returned.
    const LONG user = user_.Refresh();
    const LONG machine = machine_.Refresh();
    return user != ERROR_SUCCESS ? user : machine;
}

// CLSID\{A} in the view becomes Software\Classes\CLSID\{A} in a hive.
std::vector<std::wstring> RegistryService::ClassesPath(const std::vector<std::wstring>& below) const
{
    return Joined({L"Software", L"Classes"}, below);
}

std::shared_ptr<KeyNode> RegistryService::FindIn(const Hive& hive, const std::vector<std::wstring>& path) const
{
    std::shared_ptr<KeyNode> node = hive.Root();
    for (const auto& name : path) {
        node = node->FindChild(name);
        if (!node)
            return nullptr;
    }
    return node;
}

std::shared_ptr<KeyNode> RegistryService::FindClasses(const Hive& hive, const std::vector<std::wstring>& below) const
{
    return FindIn(hive, ClassesPath(below));
}

bool RegistryService::MergedKeyExists(const std::vector<std::wstring>& below) const
{
    // The root of the view exists even while neither hive has classes yet.
    return below.empty() || FindClasses(user_, below) || FindClasses(machine_, below);
}

// For a merged key the machine's hive decides, since creation and value writes through the view
// land there.
bool RegistryService::WantsWrite(REGSAM access, const OpenedKey& target) const
{
    if (!(NormaliseAccess(access) & ModifyingAccess))
        return false;
    return target.IsMerged() ? machine_.IsReadOnly() : target.hive->IsReadOnly();
}

// result is overwritten even on failure, so it deserves a handle only after ERROR_SUCCESS.
LONG RegistryService::OpenSubKey(const OpenedKey& parent, std::wstring_view subKey, REGSAM access, OpenedKey& result)
{
    const std::vector<std::wstring> names = KeyPath::Split(subKey);
    result = OpenedKey{};
    result.access = NormaliseAccess(access);
    if (parent.IsMerged()) {
        // A merged key holds no node that could be marked deleted, so its path is looked up again;
        // it is gone once neither hive has it.
        if (!MergedKeyExists(parent.classesPath))
            return ERROR_KEY_DELETED;
        result.classesPath = Joined(parent.classesPath, names);
        if (!MergedKeyExists(result.classesPath))
            return ERROR_FILE_NOT_FOUND;
    } else {
        // A node outlives its removal from the tree while a handle holds it, hence the test before
        // walking down.
        if (parent.node->IsDeleted())
            return ERROR_KEY_DELETED;
        std::shared_ptr<KeyNode> node = parent.node;
        for (const auto& name : names) {
            node = node->FindChild(name);
            if (!node)
                return ERROR_FILE_NOT_FOUND;
        }
        result.hive = parent.hive;
        result.node = std::move(node);
    }
    return WantsWrite(access, result) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

LONG RegistryService::CreateSubKey(const OpenedKey& parent, std::wstring_view subKey, REGSAM access, OpenedKey& result,
                                   DWORD& disposition)
{
    const std::vector<std::wstring> names = KeyPath::Split(subKey);
    if (!KeyPath::NamesFit(names))
        return ERROR_INVALID_PARAMETER;
    result = OpenedKey{};
    result.access = NormaliseAccess(access);
    Hive& hive = parent.IsMerged() ? machine_ : *parent.hive;
    std::shared_ptr<KeyNode> node;
    const LONG status = ModifyHive(hive, [&](bool& changed) -> LONG {
        std::vector<std::wstring> path = names;
        node = parent.node;
        if (parent.IsMerged()) {
            if (!MergedKeyExists(parent.classesPath))
                return ERROR_KEY_DELETED;
            result.classesPath = Joined(parent.classesPath, names);
            // Settled before any key is added, and by both hives: a key only the user has is
            // reported as existing, although the machine's copy is created below.
            disposition = MergedKeyExists(result.classesPath) ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
            // Creation through the merged view goes to the machine's classes.
            path = ClassesPath(result.classesPath);
            node = machine_.Root();
        } else if (node->IsDeleted()) {
            return ERROR_KEY_DELETED;
        }
        bool created = false;
        for (const auto& name : path) {
            node = node->AddChild(name, &created);
            changed = changed || created;
        }
        // created speaks for the last name, because below a new key everything is new: for A\B\C
        // with just A present, B and C are created and the result is REG_CREATED_NEW_KEY. With no
        // names it stays false, and the parent counts as existing.
        if (!parent.IsMerged())
            disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    if (!parent.IsMerged()) {
        result.hive = parent.hive;
        result.node = std::move(node);
    }
    return WantsWrite(access, result) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

LONG RegistryService::DeleteBelow(Hive& hive, const std::shared_ptr<KeyNode>& base,
                                  const std::vector<std::wstring>& names, bool withSubKeys)
{
    return ModifyHive(hive, [&](bool& changed) -> LONG {
        if (base->IsDeleted())
            return ERROR_KEY_DELETED;
        // No names means the base itself, which loses its subkeys and values but stays in place.
        // changed is worked out first, as Clear leaves nothing to tell by.
        if (names.empty()) {
            changed = !base->Children().empty() || !base->Values().empty();
            base->Clear();
            return ERROR_SUCCESS;
        }
        std::shared_ptr<KeyNode> owner = base;
        // Stops one name short to reach the key's parent: for A\B\C the loop visits A and B, and C
        // is looked up last. A missing parent leaves owner null and ends in ERROR_FILE_NOT_FOUND.
        for (std::size_t i = 0; owner && i + 1 < names.size(); ++i)
            owner = owner->FindChild(names[i]);
        const std::shared_ptr<KeyNode> target = owner ? owner->FindChild(names.back()) : nullptr;
        if (!target)
            return ERROR_FILE_NOT_FOUND;
        if (!withSubKeys && !target->Children().empty())
            return ERROR_ACCESS_DENIED;
        owner->RemoveChild(names.back());
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegistryService::DeleteSubKey(const OpenedKey& parent, std::wstring_view subKey, bool withSubKeys)
{
    const std::vector<std::wstring> names = KeyPath::Split(subKey);
    if (!parent.IsMerged())
        return DeleteBelow(*parent.hive, parent.node, names, withSubKeys);
    if (!MergedKeyExists(parent.classesPath))
        return ERROR_KEY_DELETED;
    // Deleting through the merged view removes the machine's key, or the user's
    // when only the user has one.
    const std::vector<std::wstring> below = Joined(parent.classesPath, names);
    // A named key in neither hive falls to the machine's, where DeleteBelow reports
    // ERROR_FILE_NOT_FOUND. A key in both loses only the machine's copy, so the view goes on
    // showing the user's.
    Hive& hive = FindClasses(machine_, below) || !FindClasses(user_, below) ? machine_ : user_;
    // After the check above, this holds only at the top of the view while neither hive has
    // classes, so there is nothing to empty.
    if (names.empty() && !FindClasses(hive, below))
        return ERROR_SUCCESS;
    // Passing the key as the base with no names empties it; starting from the hive's root, as
    // below, would remove it.
    if (names.empty())
        return DeleteBelow(hive, FindClasses(hive, below), {}, withSubKeys);
    return DeleteBelow(hive, hive.Root(), ClassesPath(below), withSubKeys);
}

LONG RegistryService::ValuesOf(const OpenedKey& key, std::shared_ptr<KeyNode>& values)
{
    if (!key.IsMerged()) {
        values = key.node;
        return key.node->IsDeleted() ? ERROR_KEY_DELETED : ERROR_SUCCESS;
    }
    // A key the user has hides the machine's key of that name with all its values.
    values = FindClasses(user_, key.classesPath);
    if (!values)
        values = FindClasses(machine_, key.classesPath);
    // The top of the view always exists, so without classes in either hive a read gets a key with
    // no values, not ERROR_KEY_DELETED.
    if (!values && key.classesPath.empty())
        values = EmptyKey();
    return values ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// list points into the node's children or into key.mergedNames, so it must be used before the key
// changes or its handle is closed.
LONG RegistryService::SubKeysOf(OpenedKey& key, SubKeyList& list)
{
    if (!key.IsMerged()) {
        list = SubKeyList(key.node->Children());
        return key.node->IsDeleted() ? ERROR_KEY_DELETED : ERROR_SUCCESS;
    }
    if (!MergedKeyExists(key.classesPath))
        return ERROR_KEY_DELETED;
    // The merged names stay with the opened key and are rebuilt only when a hive's generation
    // differs, which spares a merge for each index of an enumeration.
    if (key.mergedUserGeneration != user_.Generation() || key.mergedMachineGeneration != machine_.Generation()) {
        const auto userKey = FindClasses(user_, key.classesPath);
        const auto machineKey = FindClasses(machine_, key.classesPath);
        static const std::vector<std::shared_ptr<KeyNode>> none;
        const auto& mine = userKey ? userKey->Children() : none;
        const auto& theirs = machineKey ? machineKey->Children() : none;
        // Both lists are sorted: merge them, the user's spelling first.
        key.mergedNames.clear();
        std::size_t i = 0, j = 0;
        while (i < mine.size() || j < theirs.size()) {
            // An exhausted list loses the comparison, so its end is never read. Equal names give 0
            // and advance both lists, so a shared key appears once: a, c merged with A, B gives a,
            // B, c.
            const int order = i == mine.size()     ? 1
                              : j == theirs.size() ? -1
                                                   : KeyName::Compare(mine[i]->Name(), theirs[j]->Name());
            key.mergedNames.push_back(order <= 0 ? mine[i]->Name() : theirs[j]->Name());
            i += order <= 0 ? 1 : 0;
            j += order >= 0 ? 1 : 0;
        }
        key.mergedUserGeneration = user_.Generation();
        key.mergedMachineGeneration = machine_.Generation();
    }
    list = SubKeyList(key.mergedNames);
    return ERROR_SUCCESS;
}

LONG RegistryService::ChangeValues(const OpenedKey& key, const ValueChange& change)
{
    if (!key.IsMerged()) {
        return ModifyHive(*key.hive, [&](bool& changed) -> LONG {
            return key.node->IsDeleted() ? ERROR_KEY_DELETED : change(*key.node, changed);
        });
    }
    return ModifyHive(machine_, [&](bool& changed) -> LONG {
        if (!MergedKeyExists(key.classesPath))
            return ERROR_KEY_DELETED;
        // Writes through the merged view go to the machine's classes.
        std::shared_ptr<KeyNode> node = machine_.Root();
        bool created = false;
        // A key only the user has gets its machine counterpart here, and the change applies to
        // that one; ValuesOf still reads the user's key.
        for (const auto& name : ClassesPath(key.classesPath)) {
            node = node->AddChild(name, &created);
            changed = changed || created;
        }
        return change(*node, changed);
    });
}

LONG RegistryService::ModifyHive(Hive& hive, const Hive::Change& change)
{
    if (batchDepth_ == 0 || batchOwner_ != std::this_thread::get_id())
        return hive.Modify(change);
    // A batch waits on one hive's lock at a time, so that two processes' batches never wait on each other.
    WriteBatchOf(&hive == &user_ ? machine_ : user_);
    // Within a batch, a machine change after a user change first writes the user's. If that write
    // fails, this change still goes ahead and the failure waits in batchResult_.
    return hive.Modify(change, true);
}

void RegistryService::WriteBatchOf(Hive& hive)
{
    if (const LONG written = hive.WritePending(); written != ERROR_SUCCESS && batchResult_ == ERROR_SUCCESS)
        batchResult_ = written;
}

bool RegistryService::BeginWriteBatch()
{
    if (batchDepth_ > 0 && batchOwner_ != std::this_thread::get_id())
        return false;
    // Only the outermost level takes ownership and resets the result, so a nested batch keeps an
    // earlier failure.
    if (batchDepth_++ == 0) {
        batchOwner_ = std::this_thread::get_id();
        batchResult_ = ERROR_SUCCESS;
    }
    return true;
}

// To be called once for each BeginWriteBatch that returned true. An inner level returns
// ERROR_SUCCESS even after a failed write, which the outermost then returns.
LONG RegistryService::EndWriteBatch()
{
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return ERROR_SUCCESS;
    batchOwner_ = std::thread::id();
    WriteBatchOf(user_);
    WriteBatchOf(machine_);
    return batchResult_;
}

} // namespace rux::registry
