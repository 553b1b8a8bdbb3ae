#pragma once
// The map adapter's string table: its name, its document type, the text of
// its launch error and the namespace of the attributes it keeps in maps.

#include <string>

namespace rux::mm6adapter {

enum StringId : unsigned {
    sAdapterName = 100,
    sAdapterDescription = 101,
    sMapDocType = 102,
    sMapFilter = 103,
    sMapExtension = 104,
    sLaunchFailed = 105,
    sNamespaceUri = 106,
};

// The text of a string id; empty for an id the table does not hold.
std::wstring AdapterString(unsigned id);

} // namespace rux::mm6adapter
