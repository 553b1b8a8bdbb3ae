#pragma once
// The message for a document that did not open: what failed, which file, and
// why (it does not exist, it cannot be read, it is no file, or what the
// adapter said of its contents).

#include <string>

namespace rux::shell {

// Why the file cannot be read at all (it does not exist, it cannot be read,
// it is a folder or a device), before any adapter tries it; empty for a
// readable file.
std::wstring UnreadableFileReason(const std::wstring& path);

// The reason the adapter left for the last failed call on this thread, taken
// from the thread's error object; empty when there is none.
std::wstring TakeAdapterErrorText();

// typeKnown: an adapter claims the file's extension. adapterText: the reason
// the adapter gave, empty when it gave none.
std::wstring CannotOpenFileText(const std::wstring& path, bool typeKnown, const std::wstring& adapterText);

} // namespace rux::shell
