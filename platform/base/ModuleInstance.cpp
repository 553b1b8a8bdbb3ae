/*
 * Turns module names into handles and back by their position in one shared list, guarded by a
 * mutex. Names are only appended, so a position, and the handle computed from it, keeps its
 * meaning.
 */
#include "platform/base/ModuleInstance.h"

#include <mutex>
#include <vector>

namespace {

std::mutex& NamesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& Names()
{
    static std::vector<std::string> names;
    return names;
}

// Handles are far above the resource numbers, so no handle reads as a resource name.
constexpr std::uintptr_t kFirstHandle = 0x10000;

} // namespace

HINSTANCE ModuleInstance(std::string_view module)
{
    if (module.empty())
        return nullptr;
    std::lock_guard lock(NamesMutex());
    std::vector<std::string>& names = Names();
    std::size_t index = 0;
    while (index < names.size() && names[index] != module)
        ++index;
    if (index == names.size())
        names.emplace_back(module);
    // The first name gets 0x10000 and the second 0x20000; the + 1 keeps position 0 from giving
    // null.
    return reinterpret_cast<HINSTANCE>(kFirstHandle * (index + 1));
}

std::string ModuleNameOf(HINSTANCE instance)
{
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(instance);
    // 0x10001 is refused here, as the division below would round it down to the first module.
    if (value == 0 || value % kFirstHandle != 0)
        return {};
    std::lock_guard lock(NamesMutex());
    const std::size_t index = value / kFirstHandle - 1;
    return index < Names().size() ? Names()[index] : std::string();
}
