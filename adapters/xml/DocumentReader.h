#pragma once
// Reads the document XML into the project through the host's document data:
// a SAX content handler with a small state machine over the elements, which
// hands each section to its reader (tasks, resources and allocations, sheets)
// and reads the project's own elements itself.

#include "adapters/xml/AttachmentStore.h"
#include "adapters/xml/CalendarSection.h"
#include "adapters/xml/DocumentSource.h"
#include "adapters/xml/ResourceSectionReader.h"
#include "adapters/xml/SheetSectionReader.h"
#include "adapters/xml/TaskSectionReader.h"

#include "common/files/LoadProgress.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/xml/SaxHandlers.h"

#include <cstdint>
#include <span>
#include <string>

namespace rux::zip {
class ZipReader;
}

namespace rux::xmladapter {

class DocumentReader : public rux::xml::SaxContentHandler, public rux::xml::SaxErrorHandler {
public:
    // package is the open archive the attachments come from, or null for plain XML.
    DocumentReader(IDocumentData* document, AttachmentStore& attachments, rux::zip::ZipReader* package);

    // Parses the document; on failure the project is cleared and ErrorText
    // says why where the reader knows.
    HRESULT Parse(std::span<const std::uint8_t> bytes);
    // The same, read from the source a part at a time.
    HRESULT Parse(DocumentSource& source);
    const std::wstring& ErrorText() const { return errorText_; }
    // False when an attachment could not be restored.
    bool AllRestored() const { return tasks_.AllRestored(); }
    // How many values the reader could not take (unreadable, or outside their
    // range) and read as their defaults.
    unsigned ReplacedValues() const { return tasks_.ReplacedValues() + resources_.ReplacedValues(); }
    // After a successful parse: what was left out or replaced, for the user; empty when nothing.
    std::wstring Notice() const;

    HRESULT StartDocument() override;
    HRESULT EndDocument() override;
    HRESULT StartElement(std::wstring_view namespaceUri, std::wstring_view localName, std::wstring_view qName,
                         const rux::xml::SaxAttributes& attributes) override;
    HRESULT EndElement(std::wstring_view namespaceUri, std::wstring_view localName, std::wstring_view qName) override;
    HRESULT Characters(std::wstring_view chunk) override;
    void FatalError(const rux::xml::SaxError& error) override;

private:
    enum State : unsigned {
        rsDocument = 1,
        rsProject = 2,
        rsDescription = 4,
        rsTasks = 8,
        rsTask = 16,
        rsNotes = 32,
        rsDepend = 64,
        rsResources = 128,
        rsResource = 256,
        rsAllocations = 512,
        rsAllocation = 1024,
        rsGridBuffer = 0x800,
        rsTaskColsVector = 0x1000,
        rsResourcesColsVector = 0x2000,
        rsCustomName = 0x4000,
        rsGrids = 0x8000,
        rsGrid = 0x10000,
        rsResourcesPoolPath = 0x20000,
        rsAttachments = 0x40000,
        rsCalendars = 0x80000,
        rsCalendar = 0x100000,
        rsWeekTemplate = 0x200000,
    };

    HRESULT StartInProject(std::wstring_view name, const rux::xml::SaxAttributes& attributes);
    HRESULT StartInTask(std::wstring_view name, const rux::xml::SaxAttributes& attributes);
    HRESULT StartTask(const rux::xml::SaxAttributes& attributes);
    HRESULT EndText();
    void BeginText(State state);
    void Skip() { depth_ = 1; }
    HRESULT Refuse(std::wstring text);

    HRESULT ReadProject(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadCustomName(const rux::xml::SaxAttributes& attributes);

    IDocumentData* document_;

    unsigned depth_ = 0;
    State state_ = rsDocument;
    unsigned done_ = 0;
    bool collecting_ = false; // in a text element: its text is kept
    std::wstring text_;
    std::wstring errorText_;
    // Passed for every empty attribute text, instead of a new one each time.
    const CComBSTR emptyText_;
    TaskSectionReader tasks_;
    ResourceSectionReader resources_;
    SheetSectionReader sheets_;
    CalendarSectionReader calendars_;
    // The open's progress while Parse runs.
    rux::common::LoadProgress* progress_ = nullptr;
};

} // namespace rux::xmladapter
