#pragma once
// The message for a document that could not be opened, naming the file and
// the cause: it does not exist, it may not be read, it is a folder or a
// device, no document type has its extension, or it is damaged (with the
// adapter's own account of the damage when it gave one). The one text every
// way of opening a document shows.

#include <string>

namespace rux::shell {

// The error number of opening the file for reading; 0 when it can be read,
// EISDIR for a folder, ENODEV for a pipe or device. Never waits on a pipe.
int FileReadError(const std::wstring& path);
// readError: FileReadError of the path. typeKnown: an adapter offers the
// file's extension. adapterText: what the adapter said of the failure, empty
// when it said nothing.
std::wstring OpenFailureText(const std::wstring& path, int readError, bool typeKnown, const std::wstring& adapterText);
// The same after an adapter of the file's type tried it, looking at the file itself for the cause.
std::wstring OpenFailureText(const std::wstring& path, const std::wstring& adapterText);

} // namespace rux::shell
