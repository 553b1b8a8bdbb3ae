#pragma once
// A text of everything a document stores, for comparing a project before a
// save with the same project opened again: header, custom names, sheets and
// their attributes, the task tree with every field, note, link, attribute and
// attachment (with the bytes of its working copy), resources and allocations.
// Resources and allocations are listed by name, as IDs may change on reading.
// The resources sheet's column layout is left out: the host records what the
// document hands to the sheets (ControlDocumentHost::LastResourceColumnsPut).

#include "adapters/xml/testhost/ControlDocumentHost.h"

#include <string>

namespace rux::xmladapter {

std::wstring DumpDocument(ControlDocumentHost& host);

} // namespace rux::xmladapter
