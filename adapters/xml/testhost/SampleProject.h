#pragma once
// A small project that uses everything a document stores: three levels of
// tasks with every field set, links of the four types (one naming a later
// task), notes with markup characters, blanks and line breaks, attributes
// everywhere, custom names, two resources with allocations, two sheets and
// three attachments, two of them under the same name.

#include "adapters/xml/testhost/ControlDocumentHost.h"

#include <filesystem>

namespace rux::xmladapter {

// Builds the project into the host's empty document; the attached files are
// made in sourceFolder first. False when the model refused a step.
bool BuildSampleProject(ControlDocumentHost& host, const std::filesystem::path& sourceFolder);

} // namespace rux::xmladapter
