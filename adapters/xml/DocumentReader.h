#pragma once
// Reads the document XML into the project through the host's document data:
// a SAX content handler with a small state machine over the elements, links
// made at the end so that a link may name a later task, and attachments
// restored while their elements are read.

#include "adapters/xml/AttachmentStore.h"
#include "adapters/xml/AttributeSlots.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/ComPtr.h"
#include "platform/oleaut/ComBstr.h"
#include "platform/xml/SaxHandlers.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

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
    const std::wstring& ErrorText() const { return errorText_; }
    // False when an attachment could not be restored.
    bool AllRestored() const { return allRestored_; }

    HRESULT StartDocument() override;
    HRESULT EndDocument() override;
    HRESULT StartElement(std::wstring_view namespaceUri, std::wstring_view localName, std::wstring_view qName,
                         const rux::xml::SaxAttributes& attributes) override;
    HRESULT EndElement(std::wstring_view namespaceUri, std::wstring_view localName,
                       std::wstring_view qName) override;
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
    };
    struct OpenTask {
        long id;
        CComPtr<ITask> task;
        bool notesRead;
    };
    struct PendingLink {
        long source;
        long dependent;
        RuxDependencyType type;
    };

    HRESULT StartInProject(std::wstring_view name, const rux::xml::SaxAttributes& attributes);
    HRESULT StartInTask(std::wstring_view name, const rux::xml::SaxAttributes& attributes);
    HRESULT EndText();
    void BeginText(State state);
    void Skip() { depth_ = 1; }
    HRESULT Fail(unsigned stringId);

    HRESULT ReadProject(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadCustomName(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadTasks(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadTask(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadDepend(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadResource(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadAllocation(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadAttachment(const rux::xml::SaxAttributes& attributes);
    bool RestoreAttachmentFile(const std::wstring& entryId, const rux::xml::SaxAttributes& attributes,
                               const std::filesystem::path& target);
    void ApplyLegacySheetAttribute(const rux::xml::SaxAttributes& attributes);
    HRESULT ApplyAttribute(IAttributes* collection, const rux::xml::SaxAttributes& attributes);
    HRESULT FindResourceByName(IResources* resources, const std::wstring& folded, CComPtr<IResource>& found);

    IDocumentData* document_;
    AttachmentStore& attachments_;
    rux::zip::ZipReader* package_;

    unsigned depth_ = 0;
    State state_ = rsDocument;
    unsigned done_ = 0;
    std::vector<OpenTask> taskStack_;
    CComPtr<ITask> lastTask_;
    std::vector<PendingLink> links_;
    std::map<long, long> resourceIds_;
    CComPtr<IResource> currentResource_;
    // The document's resources by name as the model compares names (letters a to z
    // without regard to case), first of each name: a lookup per resource element
    // stays cheap in documents of many resources.
    std::map<std::wstring, long> resourceNames_;
    bool resourceNamesRead_ = false;
    std::wstring foldedName_;
    // Passed for every empty attribute text, instead of a new one each time.
    const CComBSTR emptyText_;
    AttributeSlots taskAttributes_, resourceAttributes_, allocationAttributes_, dependAttributes_;
    DATE today_ = 0;
    long gridNumber_ = 0;
    std::wstring text_;
    bool allRestored_ = true;
    std::wstring errorText_;
};

} // namespace rux::xmladapter
