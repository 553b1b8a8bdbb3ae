#include "adapters/mm6/object/Mm6AdapterStrings.h"

namespace rux::mm6adapter {

std::wstring AdapterString(unsigned id)
{
    switch (id) {
    case sAdapterName: return L"RuxMm6Adapter";
    case sAdapterDescription: return L"MindManager 6 document adapter";
    case sMapDocType: return L"MindManager 6 map";
    case sMapFilter: return L"MindManager 6 map (*.mmap)";
    case sMapExtension: return L"mmap";
    case sLaunchFailed: return L"Failed to launch MindManager 6";
    // The same namespace in the map add-in: both read and write these attributes.
    case sNamespaceUri: return L"http://www.kestrelway.com/RuxGantt";
    default: return {};
    }
}

} // namespace rux::mm6adapter
