#pragma once
// The reason an adapter gave for its last failed call: the description of the
// thread's error object, which every report of an adapter's failure takes.

#include <string>

namespace rux::shell {

// Takes the thread's error object and returns its description; empty when
// there is none or it says nothing.
std::wstring TakeAdapterErrorText();

} // namespace rux::shell
