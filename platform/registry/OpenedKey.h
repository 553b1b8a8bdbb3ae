#pragma once
// What a registry handle stands for: a key of one hive, or a key of the merged
// classes view, which is a path below "Software\Classes" looked up in the
// user's hive first and in the machine's hive after, on every use.

#include "platform/registry/KeyNode.h"

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rux::registry {

class Hive;

struct OpenedKey {
    Hive* hive = nullptr;          // null for the merged classes view
    std::shared_ptr<KeyNode> node; // the key of a hive
    std::vector<std::wstring> classesPath;
    DWORD access = 0;

    // The merged view's subkey names, kept until either hive changes.
    std::vector<std::wstring> mergedNames;
    std::uint64_t mergedUserGeneration = ~std::uint64_t(0);
    std::uint64_t mergedMachineGeneration = ~std::uint64_t(0);

    bool IsMerged() const { return hive == nullptr; }
};

} // namespace rux::registry
