#pragma once
// Emptying the document before another is read into it. The document's
// contents go with DeleteContents, but its resources live in their own
// collection: left there, they would show beside the next document's and be
// saved into its file.

namespace rux::shell {

class DocumentSite;

// Deletes the document's resources; the rest of the document stays.
void DeleteDocumentResources(DocumentSite& site);

// Clears the document's contents without making a new one, and its resources.
void ClearForReading(DocumentSite& site);

} // namespace rux::shell
