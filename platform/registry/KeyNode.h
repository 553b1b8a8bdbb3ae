#pragma once
// One key of a hive: its values and subkeys, each kept sorted by folded name so
// that lookups are binary searches and enumeration by index is direct.
// Open handles share nodes; a deleted node stays alive, marked, for them.

#include "platform/base/WinTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rux::registry {

struct RegistryValue {
    std::wstring name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

class KeyNode {
public:
    explicit KeyNode(std::wstring name) : name_(std::move(name)) {}

    const std::wstring& Name() const { return name_; }
    bool IsDeleted() const { return deleted_; }

    const std::vector<std::shared_ptr<KeyNode>>& Children() const { return children_; }
    std::shared_ptr<KeyNode> FindChild(std::wstring_view name) const;
    // The existing child of that name, or a new one; *created tells which.
    std::shared_ptr<KeyNode> AddChild(std::wstring_view name, bool* created = nullptr);
    bool RemoveChild(std::wstring_view name);

    const std::vector<RegistryValue>& Values() const { return values_; }
    const RegistryValue* FindValue(std::wstring_view name) const;
    void SetValue(RegistryValue value);
    bool RemoveValue(std::wstring_view name);

    // Removes every value and subkey; the removed subkeys are marked deleted.
    void Clear();
    // Marks this key and all below it deleted, for the handles still open on them.
    void MarkDeleted();
    // Takes over the contents read afresh from the hive file, keeping the
    // identity of keys present in both (open handles stay valid on them) and
    // marking the keys that are gone as deleted.
    void AdoptContents(KeyNode&& fresh);

private:
    std::vector<std::shared_ptr<KeyNode>>::const_iterator ChildPosition(std::wstring_view name) const;
    std::vector<RegistryValue>::const_iterator ValuePosition(std::wstring_view name) const;

    std::wstring name_;
    bool deleted_ = false;
    std::vector<std::shared_ptr<KeyNode>> children_;
    std::vector<RegistryValue> values_;
};

} // namespace rux::registry
