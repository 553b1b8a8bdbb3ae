#pragma once
// The project name of a template package: the "name" attribute of the root
// element of its "Document.xml", read through the XML parser whatever the
// document's encoding. The entry is read only within the bounds every
// document keeps, whatever size the archive declares for it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rux::templates {

// False when the file is no archive, has no "Document.xml", that entry is past
// the bound, or the root element has no "name"; true with an empty name when
// the document is not well-formed.
bool ReadTemplateName(const std::filesystem::path& package, std::wstring* name);
// The same for the bytes of "Document.xml".
bool ReadTemplateNameFromDocument(std::span<const std::uint8_t> document, std::wstring* name);

} // namespace rux::templates
