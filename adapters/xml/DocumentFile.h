#pragma once
// Saving the project to a document file and opening one into it, as a package
// or as plain XML by the file's name. A save replaces the file only once the
// whole new document is on disk, so the old file survives any failure.

#include "adapters/xml/AttachmentStore.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::xmladapter {

struct DocumentFileResult {
    HRESULT result = S_OK;
    std::wstring errorText;      // what to report; empty when there is nothing to say
    bool allRestored = true;     // opening: every attachment was restored
    unsigned replacedValues = 0; // opening: values outside their range read as their defaults
    std::wstring notice;         // opening: what was left out or replaced, for the user
};

DocumentFileResult SaveDocumentFile(IDocumentData* document, const AttachmentStore& attachments,
                                    const std::wstring& fileName, bool selectedOnly);

// Reads the file into the project the host has cleared; on failure the project is cleared again.
DocumentFileResult OpenDocumentFile(IDocumentData* document, AttachmentStore& attachments,
                                    const std::wstring& fileName);

} // namespace rux::xmladapter
