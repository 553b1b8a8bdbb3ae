/*
 * Builds the project from the SAX events of a document's XML. state_ tells which element is open
 * and depth_ how deep the parse is inside a skipped one; a start tag moves the state, hands its
 * attributes to the task, resource, sheet or calendar reader, or is skipped with its content, and
 * end tags move the state back. Text gathers in text_ and is used when its element ends. The state
 * values double as bits in done_, which marks elements taken only once. When a handler's failure
 * ends the parse, both Parse methods empty the project.
 */
#include "adapters/xml/DocumentReader.h"

#include "adapters/xml/ElementValues.h"
#include "adapters/xml/ReadBounds.h"
#include "adapters/xml/XmlAdapterStrings.h"

#include "common/text/NewBstr.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/ThreadedSaxReader.h"

#include <cstdio>

using rux::common::CrLfFromLineFeeds;
using rux::common::LoadProgress;
using rux::common::NewBstr;
using rux::common::ParseBool;
using rux::common::ParseDouble;
using rux::common::ParseHtmlColor;
using rux::common::ParseInteger;

namespace rux::xmladapter {

namespace {

using rux::xml::SaxAttributes;

} // namespace

// emptyText_ is handed to tasks_ and resources_, and members initialise in the order the class
// declares them, so it must stay declared ahead of both. The package is null for a plain XML
// document.
DocumentReader::DocumentReader(IDocumentData* document, AttachmentStore& attachments, rux::zip::ZipReader* package)
    : document_(document), emptyText_(NewBstr(L"")), tasks_(document, attachments, package, emptyText_, errorText_),
      resources_(document, emptyText_, errorText_), sheets_(document), calendars_(document)
{
}

HRESULT DocumentReader::Parse(std::span<const std::uint8_t> bytes)
{
    rux::xml::SaxReader reader;
    reader.SetContentHandler(this);
    reader.SetErrorHandler(this);
    // progress_ points at this local only while the parse runs and is cleared before the local
    // goes; StartTask tests it for null.
    LoadProgress progress(document_, bytes);
    progress_ = &progress;
    const HRESULT result = reader.ParseMemory(bytes);
    progress_ = nullptr;
    // Tasks and resources may already have been added when the parse fails, so the project is
    // emptied rather than left half built.
    if (FAILED(result))
        document_->DeleteContents(VARIANT_FALSE);
    return result;
}

HRESULT DocumentReader::Parse(DocumentSource& source)
{
    // The source is read, parsed and converted on a thread of its own while
    // this one builds the project from what it gives.
    rux::xml::ThreadedSaxReader reader;
    reader.SetContentHandler(this);
    reader.SetErrorHandler(this);
    LoadProgress progress(document_, source.Head(), source.DeclaredSize());
    progress_ = &progress;
    // The source may still be reading its package entry on the parse thread while tasks_ works on
    // this one, so tasks_ holds the source's lock for the length of the parse and no longer.
    tasks_.SetPackageLock(&source.PackageLock());
    const HRESULT result = reader.ParseStream(source);
    tasks_.SetPackageLock(nullptr);
    progress_ = nullptr;
    if (FAILED(result))
        document_->DeleteContents(VARIANT_FALSE);
    return result;
}

void DocumentReader::FatalError(const rux::xml::SaxError& error)
{
    wchar_t position[64];
    // The format string has to take two unsigned values, the line first and then the column.
    std::swprintf(position, 64, AdapterString(sLineColumn).c_str(), unsigned(error.line), unsigned(error.column));
    errorText_ = AdapterString(sLoadFailed) + L"\n" + error.message + position;
}

HRESULT DocumentReader::StartDocument()
{
    depth_ = 0;
    state_ = rsDocument;
    done_ = 0;
    collecting_ = false;
    tasks_.Reset();
    resources_.Reset();
    return S_OK;
}

HRESULT DocumentReader::EndDocument()
{
    // A document without its project element holds nothing: it is damaged, not empty.
    if (!(done_ & rsProject)) {
        errorText_ = AdapterString(sNoProject);
        return E_FAIL;
    }
    // Links wait until here because by now every task element has been read, wherever it stood in
    // the document.
    return tasks_.MakeLinks();
}

void DocumentReader::BeginText(State state)
{
    state_ = state;
    // Cleared at the start of a text and not at its end, so that EndText still finds the whole
    // text.
    text_.clear();
    collecting_ = true;
}

// Text inside a skipped child is dropped, but collecting goes on after it: a notes element holding
// "ab", a child with "c", then "d" gives "abd".
HRESULT DocumentReader::Characters(std::wstring_view chunk)
{
    // Kept whole: a text arrives in pieces split anywhere, and trimming is done once at its end.
    // Only the text elements' texts are kept; the sheets' buffer is bounded by the document's size.
    if (depth_ != 0 || !collecting_)
        return S_OK;
    // Tested before the append, so a refused piece is never stored; a text of exactly
    // kMaxTextLength still passes.
    if (state_ != rsGridBuffer && text_.size() + chunk.size() > kMaxTextLength)
        return Refuse(TextTooLongText());
    text_.append(chunk);
    return S_OK;
}

HRESULT DocumentReader::Refuse(std::wstring text)
{
    errorText_ = std::move(text);
    return E_FAIL;
}

HRESULT DocumentReader::StartElement(std::wstring_view, std::wstring_view localName, std::wstring_view,
                                     const SaxAttributes& attributes)
{
    // An attachment's file in a plain document is no text: the attachments' bound holds it.
    const bool attachment = depth_ == 0 && state_ == rsAttachments && localName == L"attachment";
    // This runs ahead of the depth test, so the bound also holds for attributes of skipped
    // elements.
    for (int index = 0; index < attributes.Length(); ++index) {
        const auto& attribute = attributes.At(index);
        if (attribute.value.size() > kMaxTextLength && !(attachment && attribute.qName == L"data"))
            return Refuse(TextTooLongText());
    }
    // Inside a skipped element only the nesting is counted, so that its own end tag is matched: a
    // skipped element with one child takes depth_ through 1, 2, 1, 0.
    if (depth_ > 0) {
        ++depth_;
        return S_OK;
    }
    const std::wstring_view name = localName;
    switch (state_) {
    case rsDocument:
        if (name == L"project" && !(done_ & rsProject)) {
            state_ = rsProject;
            return ReadProject(attributes);
        }
        break;
    case rsProject: return StartInProject(name, attributes);
    case rsTasks:
        if (name == L"task")
            return StartTask(attributes);
        break;
    case rsTask: return StartInTask(name, attributes);
    case rsResources:
        if (name == L"attributes") {
            resources_.ReadAttribute(attributes);
            // Leaving by break reaches Skip() below, so this element's end tag lowers depth_ and
            // does not close the resources element.
            break;
        }
        if (name == L"resource") {
            state_ = rsResource;
            return resources_.ReadResource(attributes);
        }
        break;
    case rsResource:
        if (name == L"attributes")
            resources_.ReadAttribute(attributes);
        break;
    case rsAllocations:
        if (name == L"allocation") {
            state_ = rsAllocation;
            long taskId = 0;
            const HRESULT hr = resources_.ReadAllocation(attributes, taskId);
            // The task id is used only once the allocation was read; a failed read goes straight
            // back to the parser.
            if (SUCCEEDED(hr))
                tasks_.StartByAssignedCalendar(taskId);
            return hr;
        }
        break;
    case rsGrids:
        if (name == L"grid") {
            sheets_.StartGrid();
            state_ = rsGrid;
            return S_OK;
        }
        break;
    case rsGrid:
        if (name == L"attributes")
            sheets_.ReadGridAttribute(attributes);
        break;
    case rsAttachments:
        // Neither skipped nor given a state of its own: its end tag arrives while the state is
        // still rsAttachments, and EndElement tells the two apart by name.
        if (name == L"attachment")
            return tasks_.ReadAttachment(attributes);
        break;
    case rsCalendars:
        if (name == L"Calendar") {
            state_ = rsCalendar;
            return calendars_.StartCalendar(attributes);
        }
        break;
    case rsCalendar:
        if (name == L"WeekTemplate") {
            state_ = rsWeekTemplate;
            calendars_.StartWeek();
            return S_OK;
        }
        // Any child of a calendar other than the week template is read as an exception day. Skip()
        // comes first so that the end tag is counted off whatever the reader returns.
        Skip();
        return calendars_.ReadExceptionDay(attributes);
    case rsWeekTemplate: Skip(); return calendars_.ReadWeekDay(attributes);
    // Children of the text elements, and of allocation and depend, end up here and are skipped.
    default: break;
    }
    Skip();
    return S_OK;
}

HRESULT DocumentReader::StartInProject(std::wstring_view name, const SaxAttributes& attributes)
{
    if (name == L"attributes") {
        sheets_.ReadLegacySheetAttribute(attributes);
    } else if (name == L"TaskColsVector" && !(done_ & rsTaskColsVector)) {
        BeginText(rsTaskColsVector);
        return S_OK;
    } else if (name == L"ResourcesColsVector" && !(done_ & rsResourcesColsVector)) {
        BeginText(rsResourcesColsVector);
        return S_OK;
    } else if (name == L"CustomName") {
        // The values are in the attributes; the state is set so that the end tag leads back to the
        // project, and any text collected is ignored.
        BeginText(rsCustomName);
        return ReadCustomName(attributes);
    } else if (name == L"gridbuffer" && !(done_ & rsGridBuffer)) {
        BeginText(rsGridBuffer);
        return S_OK;
    } else if (name == L"description" && !(done_ & rsDescription)) {
        BeginText(rsDescription);
        return S_OK;
    } else if (name == L"tasks") {
        state_ = rsTasks;
        return tasks_.ReadTasks(attributes);
    } else if (name == L"resources") {
        state_ = rsResources;
        return S_OK;
    } else if (name == L"allocations") {
        state_ = rsAllocations;
        // Held back until the allocations element ends, where EndElement calls ResumeSummaries.
        tasks_.DeferSummaries();
        return S_OK;
    } else if (name == L"grids") {
        state_ = rsGrids;
        sheets_.StartGrids();
        return S_OK;
    } else if (name == L"ResourcesPoolPath") {
        BeginText(rsResourcesPoolPath);
        return S_OK;
    } else if (name == L"calendars" && !(done_ & rsCalendars)) {
        // Marked when it opens, unlike the text elements, which are marked when they end; a second
        // calendars element is skipped and cannot call Begin again.
        done_ |= rsCalendars;
        state_ = rsCalendars;
        calendars_.Begin();
        return S_OK;
    }
    Skip();
    return S_OK;
}

HRESULT DocumentReader::StartTask(const SaxAttributes& attributes)
{
    // A cancelled open stops here, with no error text: the host knows why.
    if (progress_ && FAILED(progress_->TaskRead()))
        return E_ABORT;
    const HRESULT hr = tasks_.ReadTask(attributes);
    if (hr == S_FALSE)
        Skip(); // left out, with everything inside it
    else
        state_ = rsTask;
    // S_FALSE becomes S_OK here, so a task left out does not look like anything special to the
    // parser.
    return SUCCEEDED(hr) ? S_OK : hr;
}

std::wstring DocumentReader::Notice() const
{
    std::wstring notice = tasks_.Notice();
    if (const unsigned replaced = ReplacedValues(); replaced > 0)
        notice += FormatAdapterString(sValuesReplaced, replaced, std::wstring());
    return notice.empty() ? notice : AdapterString(sOpenedWithChanges) + notice;
}

HRESULT DocumentReader::StartInTask(std::wstring_view name, const SaxAttributes& attributes)
{
    // Subtasks are nested task elements, so the state stays rsTask at every level and tasks_ keeps
    // track of the nesting.
    if (name == L"task")
        return StartTask(attributes);
    if (name == L"notes" && !tasks_.NotesRead()) {
        BeginText(rsNotes);
        return S_OK;
    }
    if (name == L"depend") {
        state_ = rsDepend;
        return tasks_.ReadDepend(attributes);
    }
    if (name == L"attachments") {
        state_ = rsAttachments;
        return S_OK;
    }
    if (name == L"attributes")
        tasks_.ReadAttribute(attributes);
    Skip();
    return S_OK;
}

HRESULT DocumentReader::EndElement(std::wstring_view, std::wstring_view localName, std::wstring_view)
{
    if (depth_ > 0) {
        --depth_;
        return S_OK;
    }
    // Stops the white space between elements from being added to the text that just ended.
    collecting_ = false;
    switch (state_) {
    case rsProject:
        done_ |= rsProject;
        state_ = rsDocument;
        return S_OK;
    case rsAllocations: tasks_.ResumeSummaries(); [[fallthrough]];
    case rsTasks:
    case rsResources:
    case rsGrids:
    case rsCustomName: state_ = rsProject; return S_OK;
    // EndTask tells whether an enclosing task is still open: with B inside A, the end of B stays
    // in rsTask and the end of A returns to rsTasks.
    case rsTask: state_ = tasks_.EndTask() ? rsTask : rsTasks; return S_OK;
    case rsDepend: state_ = rsTask; return S_OK;
    case rsResource: state_ = rsResources; return S_OK;
    case rsAllocation: state_ = rsAllocations; return S_OK;
    case rsGrid: state_ = rsGrids; return S_OK;
    case rsCalendars: state_ = rsProject; return calendars_.End();
    case rsCalendar: state_ = rsCalendars; return S_OK;
    case rsWeekTemplate: state_ = rsCalendar; return S_OK;
    case rsAttachments:
        // The end tag of a single attachment also comes here and must leave the state alone; only
        // the list's own end returns to the task.
        if (localName == L"attachments")
            state_ = rsTask;
        return S_OK;
    default: return EndText();
    }
}

HRESULT DocumentReader::EndText()
{
    const State ended = state_;
    // Notes are the one text that belongs to a task; the others sit directly in the project
    // element.
    state_ = ended == rsNotes ? rsTask : rsProject;
    switch (ended) {
    case rsDescription: {
        done_ |= rsDescription;
        CComPtr<IDocumentProperties> properties;
        if (FAILED(document_->get_Properties(&properties)) || !properties)
            return S_OK;
        // A refused description fails the parse, while a document that gives no properties object
        // merely goes without one.
        return properties->put_Description(MultiLineText(text_));
    }
    case rsNotes: tasks_.ReadNotes(text_); return S_OK;
    case rsGridBuffer: done_ |= rsGridBuffer; return sheets_.ReadGridBuffer(text_);
    case rsTaskColsVector: done_ |= rsTaskColsVector; return S_OK;
    case rsResourcesColsVector:
        done_ |= rsResourcesColsVector;
        document_->put_PointerToCellVector(1, CComBSTR(text_));
        return S_OK;
    case rsResourcesPoolPath: {
        const CComBSTR path(TrimWhitespace(text_));
        document_->put_ResourcesPoolPath(path);
        // The result is not checked, so a pool that fails to load does not stop the document from
        // opening.
        document_->LoadResourcesPool(path);
        return S_OK;
    }
    default: return S_OK;
    }
}

HRESULT DocumentReader::ReadProject(const SaxAttributes& attributes)
{
    // Only the name can fail the read; the results of setting the GUID and the version are not
    // looked at.
    HRESULT result = S_OK;
    if (const std::wstring* name = attributes.ValueFromQName(L"name")) {
        CComPtr<IDocumentProperties> properties;
        result = document_->get_Properties(&properties);
        if (SUCCEEDED(result) && properties)
            result = properties->put_Name(CComBSTR(*name));
    }
    if (const std::wstring* guid = attributes.ValueFromQName(L"document-guid"))
        document_->SetGuid(CComBSTR(*guid));
    if (const std::wstring* version = attributes.ValueFromQName(L"DocumentVersion"))
        document_->put_DocumentVersion(CComBSTR(*version));
    return result;
}

HRESULT DocumentReader::ReadCustomName(const SaxAttributes& attributes)
{
    CComPtr<ICustomNamesMap> names;
    // With a success code but no map, the custom name is passed over and the parse goes on.
    if (HRESULT hr = document_->GetCustomNamesMap(&names); FAILED(hr) || !names)
        return hr;
    return names->SetParameter(AttributeBstr(attributes, L"Name"), AttributeBstr(attributes, L"Value"));
}

} // namespace rux::xmladapter
