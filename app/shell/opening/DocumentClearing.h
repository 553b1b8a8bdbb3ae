#pragma once
// Emptying the document before another is read into it or made in its place.
// The document's contents go with DeleteContents, but its resources and its
// calendars live in collections of their own: left there, the resources would
// show beside the next document's and be saved into its file, and the
// calendars, with the days and hours edited in them, would plan the next
// document's tasks.

namespace rux::shell {

class DocumentSite;

// Deletes the document's resources; the rest of the document stays.
void DeleteDocumentResources(DocumentSite& site);

// Puts one standard calendar, as a new document has it, in place of the
// document's calendars and makes it the default calendar.
void StartFromStandardCalendar(DocumentSite& site);

// Clears the document's contents without making a new one, its resources and its calendars.
void ClearForReading(DocumentSite& site);

} // namespace rux::shell
