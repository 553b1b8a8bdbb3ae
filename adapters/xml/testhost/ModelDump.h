#pragma once
// A text of everything a document stores, for comparing a project before a
// save with the same project opened again: header, custom names, sheets and
// their attributes, the task tree with every field, note, link, attribute and
// attachment (with the bytes of its working copy), resources and allocations.
// Resources and allocations are listed by name, as IDs may change on reading.

#include "ControlDocumentHost.h"

#include <string>

std::wstring DumpDocument(ControlDocumentHost& host);
