#pragma once
// Reads a version-1 document (".ruxg") into the open document as the parser
// reports it: tasks appended after the root tasks with their notes, links and
// attributes, resources reused by name, assignments, the document's name,
// GUID, description, default task colour and custom names. Elements it does
// not know are skipped with everything inside them; links are made once the
// whole file is read, so a link may name a later task.

#include "common/files/LoadProgress.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/xml/SaxHandlers.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace rux::heirloom {

class OldDocumentReader final : public rux::xml::SaxContentHandler, public rux::xml::SaxErrorHandler {
public:
    explicit OldDocumentReader(IDocumentData* document);
    // Advanced by every task read; a cancelled progress stops the read with E_ABORT.
    void SetProgress(rux::common::LoadProgress* progress) { progress_ = progress; }

    HRESULT StartDocument() override;
    HRESULT EndDocument() override;
    HRESULT StartElement(std::wstring_view namespaceUri, std::wstring_view localName, std::wstring_view qName,
                         const rux::xml::SaxAttributes& attributes) override;
    HRESULT EndElement(std::wstring_view namespaceUri, std::wstring_view localName, std::wstring_view qName) override;
    HRESULT Characters(std::wstring_view chunk) override;

    // The parser's fatal error, raised as the thread's error information:
    // "Failed to load document.", a line feed, the pending error's text (an
    // element's, as "Missing task ID\n") or else the parser's, and the place.
    void FatalError(const rux::xml::SaxError& error) override;
    bool ReportedFatalError() const { return reportedFatal_; }

private:
    enum State : int {
        stBeforeProject = 1,
        stProject = 2,
        stDescription = 4,
        stTasks = 8,
        stTask = 16,
        stNotes = 32,
        stDepend = 64,
        stResources = 128,
        stResource = 256,
        stAllocations = 512,
        stAllocation = 1024,
        stTaskColumns = 4096,
        stResourceColumns = 8192,
        stCustomName = 0x4000,
    };
    struct OpenTask {
        LONG fileId;
        CComPtr<ITask> task;
        bool notesRead;
    };
    struct Link {
        LONG source;
        LONG dependent;
        RuxDependencyType type;
    };

    HRESULT StartInProject(std::wstring_view name, const rux::xml::SaxAttributes& attributes);
    HRESULT StartInTask(std::wstring_view name, const rux::xml::SaxAttributes& attributes);
    HRESULT StartInResources(std::wstring_view name, const rux::xml::SaxAttributes& attributes);
    void Skip() { skipDepth_ = 1; }
    void CollectText(State state);

    // The element readers (OldElementReaders.cpp).
    HRESULT ReadProject(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadTasks(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadTask(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadDepend(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadResource(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadAllocation(const rux::xml::SaxAttributes& attributes);
    HRESULT ReadCustomName(const rux::xml::SaxAttributes& attributes);
    HRESULT ApplyAttribute(IAttributes* attributes, const rux::xml::SaxAttributes& element);
    HRESULT AddResource(const rux::xml::SaxAttributes& attributes, LONG fileId, BSTR name);
    HRESULT ApplyText(bool toNotes);
    enum class IdKind { Task, Resource };
    HRESULT RequireId(const rux::xml::SaxAttributes& attributes, std::wstring_view name, IdKind kind, LONG& id);
    // Raises the element's error text as error information and fails the element.
    HRESULT Fail(const std::wstring& text);
    // A text longer than a document may hold stops the import.
    HRESULT RefuseLongText();
    HRESULT RefuseLink(const Link& link);
    LONG TaskIdFor(LONG fileId) const;
    LONG ResourceIdFor(LONG fileId) const;

    CComPtr<IDocumentData> document_;
    int skipDepth_ = 0;
    int state_ = stBeforeProject;
    bool projectEnded_ = false;
    bool descriptionRead_ = false;
    bool reportedFatal_ = false;
    std::vector<OpenTask> tasks_;
    std::unordered_map<LONG, LONG> taskIds_;
    std::unordered_map<LONG, LONG> resourceIds_;
    std::vector<Link> links_;
    CComPtr<IResource> currentResource_;
    std::wstring text_;
    rux::common::LoadProgress* progress_ = nullptr;
};

} // namespace rux::heirloom
