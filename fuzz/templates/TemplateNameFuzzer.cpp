// A template package's name read from the bytes of its "Document.xml" through
// the XML layer, whatever their encoding.

#include "app/taskui/templates/TemplateName.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring name;
    (void)rux::templates::ReadTemplateNameFromDocument(std::span<const std::uint8_t>(data, size), &name);
    return 0;
}
