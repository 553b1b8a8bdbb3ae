#pragma once
// The message for a document that could not be opened, naming the file and
// the cause: it does not exist, it may not be read, it is a folder, or it is
// damaged (with the adapter's own account of the damage when it gave one).
// The one text every way of opening a document shows.

#include <string>

namespace rux::shell {

// Looks at the file itself for the cause; adapterText is what the adapter
// said of the failure, empty when it said nothing.
std::wstring OpenFailureText(const std::wstring& path, const std::wstring& adapterText);
// The same for a known error number of opening the file for reading (0: it could be read).
std::wstring OpenFailureText(const std::wstring& path, int readError, const std::wstring& adapterText);
// The error number of opening the file for reading; 0 when it can be read, EISDIR for a folder.
int FileReadError(const std::wstring& path);

} // namespace rux::shell
