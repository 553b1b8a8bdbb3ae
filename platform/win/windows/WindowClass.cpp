/*
 * Keeps the window classes in one map under lower-cased names, so "EDIT" and "Edit" meet at the
 * same entry. A mutex guards both registering and finding, and callers share ownership of the
 * class they find.
 */
#include "platform/win/windows/WindowClass.h"

#include <cwctype>

namespace rux::win {

WindowClassRegistry& WindowClassRegistry::Instance()
{
    static WindowClassRegistry registry;
    return registry;
}

WindowClassRegistry::WindowClassRegistry()
{
    // This runs while Instance is still initializing its static, so the registry is passed along;
    // calling Instance from there would re-enter that initialization.
    RegisterStandardControls(*this);
}

std::wstring WindowClassRegistry::Key(const std::wstring& name)
{
    std::wstring key = name;
    for (wchar_t& c : key)
        c = wchar_t(std::towlower(std::wint_t(c)));
    return key;
}

bool WindowClassRegistry::Register(std::shared_ptr<WindowClass> windowClass)
{
    if (!windowClass || windowClass->name.empty() || !windowClass->procedure)
        return false;
    std::lock_guard lock(mutex_);
    // For a name already taken, emplace keeps the earlier class and reports false.
    return classes_.emplace(Key(windowClass->name), std::move(windowClass)).second;
}

std::shared_ptr<WindowClass> WindowClassRegistry::Find(const std::wstring& name) const
{
    std::lock_guard lock(mutex_);
    auto found = classes_.find(Key(name));
    return found == classes_.end() ? nullptr : found->second;
}

} // namespace rux::win
