/*
 * Keeps the subkeys and values of a key in sorted vectors. Lookups, insertions and removals by
 * name start from a binary search for the first entry not less than the wanted name, then test for
 * equality, since that entry may be a different name or the end. Inserting at the position found
 * keeps the order that the next search and the merge in AdoptContents rely on.
 */
#include "platform/registry/KeyNode.h"

#include "platform/registry/KeyName.h"

#include <algorithm>

namespace rux::registry {

std::vector<std::shared_ptr<KeyNode>>::const_iterator KeyNode::ChildPosition(std::wstring_view name) const
{
    return std::lower_bound(children_.begin(), children_.end(), name,
                            [](const std::shared_ptr<KeyNode>& child, std::wstring_view wanted) {
                                return KeyName::Compare(child->Name(), wanted) < 0;
                            });
}

std::vector<RegistryValue>::const_iterator KeyNode::ValuePosition(std::wstring_view name) const
{
    return std::lower_bound(
        values_.begin(), values_.end(), name,
        [](const RegistryValue& value, std::wstring_view wanted) { return KeyName::Compare(value.name, wanted) < 0; });
}

std::shared_ptr<KeyNode> KeyNode::FindChild(std::wstring_view name) const
{
    const auto position = ChildPosition(name);
    if (position != children_.end() && KeyName::Equal((*position)->Name(), name))
        return *position;
    return nullptr;
}

std::shared_ptr<KeyNode> KeyNode::AddChild(std::wstring_view name, bool* created)
{
    const auto position = ChildPosition(name);
    const bool exists = position != children_.end() && KeyName::Equal((*position)->Name(), name);
    if (created)
        *created = !exists;
    if (exists)
        return *position;
    return *children_.insert(position, std::make_shared<KeyNode>(std::wstring(name)));
}

bool KeyNode::RemoveChild(std::wstring_view name)
{
    const auto position = ChildPosition(name);
    if (position == children_.end() || !KeyName::Equal((*position)->Name(), name))
        return false;
    (*position)->MarkDeleted();
    // Marking comes first because the erase invalidates the position and may free the node.
    children_.erase(position);
    return true;
}

const RegistryValue* KeyNode::FindValue(std::wstring_view name) const
{
    // The pointer handed out goes into the vector, so it holds only until a value is added or
    // removed.
    const auto position = ValuePosition(name);
    if (position != values_.end() && KeyName::Equal(position->name, name))
        return &*position;
    return nullptr;
}

void KeyNode::SetValue(RegistryValue value)
{
    const auto position = ValuePosition(value.name);
    if (position != values_.end() && KeyName::Equal(position->name, value.name)) {
        // The first spelling of the name stays, as for keys.
        auto& existing = values_[std::size_t(position - values_.begin())];
        existing.type = value.type;
        existing.data = std::move(value.data);
        return;
    }
    values_.insert(position, std::move(value));
}

bool KeyNode::RemoveValue(std::wstring_view name)
{
    const auto position = ValuePosition(name);
    if (position == values_.end() || !KeyName::Equal(position->name, name))
        return false;
    values_.erase(position);
    return true;
}

void KeyNode::Clear()
{
    for (const auto& child : children_)
        child->MarkDeleted();
    children_.clear();
    values_.clear();
}

void KeyNode::MarkDeleted()
{
    deleted_ = true;
    for (const auto& child : children_)
        child->MarkDeleted();
}

// Merges two sorted lists in one pass. With old subkeys A, C, D and fresh ones B, C: A is marked
// deleted, B is taken over, the old C node stays and adopts the fresh contents, and D is marked by
// the last loop. Both lists must be in folded order, or a key present in both could be missed and
// marked deleted.
void KeyNode::AdoptContents(KeyNode&& fresh)
{
    // A matched subkey can differ only in spelling, so its place in the parent's order holds.
    name_ = std::move(fresh.name_);
    values_ = std::move(fresh.values_);
    std::vector<std::shared_ptr<KeyNode>> merged;
    merged.reserve(fresh.children_.size());
    auto old = children_.begin();
    for (auto& incoming : fresh.children_) {
        while (old != children_.end() && KeyName::Compare((*old)->Name(), incoming->Name()) < 0)
            (*old++)->MarkDeleted();
        if (old != children_.end() && KeyName::Equal((*old)->Name(), incoming->Name())) {
            (*old)->AdoptContents(std::move(*incoming));
            merged.push_back(*old++);
        } else {
            merged.push_back(std::move(incoming));
        }
    }
    for (; old != children_.end(); ++old)
        (*old)->MarkDeleted();
    children_ = std::move(merged);
    // What is left here are null pointers from the moved nodes and matched nodes whose contents
    // are gone.
    fresh.children_.clear();
}

} // namespace rux::registry
