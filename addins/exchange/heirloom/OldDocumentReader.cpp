/*
 * Handles the parser's events for a first-version document and writes what it reads into the open
 * document. A state says which element is open, and StartElement and EndElement move between
 * states; unknown elements are skipped with all they contain. Tasks and resources are found again
 * through maps from the file's ids to the model's. Links are collected during the parse and made
 * in EndDocument, when all tasks are known. A handler that refuses the file leaves an error report
 * on the thread, which FatalError takes up and completes with the position.
 */
#include "addins/exchange/heirloom/OldDocumentReader.h"

#include "addins/exchange/heirloom/HeirloomStrings.h"

#include "common/files/DocumentBounds.h"
#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cwchar>
#include <iterator>

namespace rux::heirloom {

using rux::common::kMaxTextLength;
using rux::xml::SaxAttributes;

OldDocumentReader::OldDocumentReader(IDocumentData* document) : document_(document) {}

HRESULT OldDocumentReader::StartDocument()
{
    // Everything left from an earlier parse is dropped, so a reader can be used again after one
    // that stopped halfway.
    skipDepth_ = 0;
    state_ = stBeforeProject;
    projectEnded_ = false;
    descriptionRead_ = false;
    reportedFatal_ = false;
    tasks_.clear();
    links_.clear();
    taskIds_.clear();
    resourceIds_.clear();
    currentResource_.Release();
    text_.clear();
    return S_OK;
}

HRESULT OldDocumentReader::EndDocument()
{
    CComPtr<ITaskTree> tree;
    if (links_.empty())
        return S_OK;
    if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr))
        return hr;
    // A link may name a task that stands later in the file, which is why none is made before the
    // end. An id the file did not define is passed on as 0. The first refused link ends the loop,
    // and links made before it stay.
    for (const Link& link : links_)
        if (HRESULT hr = tree->DependencyLink(TaskIdFor(link.source), TaskIdFor(link.dependent), link.type); FAILED(hr))
            return RefuseLink(link);
    return S_OK;
}

// The user learns which link of the file stopped the import, and the model's reason when it gave one.
HRESULT OldDocumentReader::RefuseLink(const Link& link)
{
    // The model's reason has to be fetched before Fail, which puts a new report in its place. The
    // numbers shown are the file's own ids, so a link from 3 to 7 reads "The link from task 3 to
    // task 7 was refused", followed by the reason or just a full stop.
    std::wstring reason;
    CComPtr<IErrorInfo> modelError;
    CComBSTR description;
    if (GetErrorInfo(0, &modelError) == S_OK && modelError && SUCCEEDED(modelError->GetDescription(&description)) &&
        description.Length() > 0)
        reason = static_cast<const wchar_t*>(description);
    wchar_t text[160];
    std::swprintf(text, 160, HeirloomString(sLinkRefused).c_str(), long(link.source), long(link.dependent));
    return Fail(std::wstring(text) + (reason.empty() ? L"." : L": " + reason) + L"\n");
}

HRESULT OldDocumentReader::StartElement(std::wstring_view, std::wstring_view, std::wstring_view name,
                                        const SaxAttributes& attributes)
{
    // The bounds of every document, also for the elements that are skipped.
    for (int index = 0; index < attributes.Length(); ++index)
        if (attributes.At(index).value.size() > kMaxTextLength)
            return RefuseLongText();
    // Inside a skipped element only the depth is counted. Each child adds one and its end takes
    // one away, so the state machine resumes only after the skipped element's own end.
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return S_OK;
    }
    switch (state_) {
    case stBeforeProject:
        // Only the first project element is read; once it has ended, another one is skipped.
        if (name == L"project" && !projectEnded_)
            return ReadProject(attributes);
        break;
    case stProject: return StartInProject(name, attributes);
    case stTasks:
        if (name == L"task")
            return ReadTask(attributes);
        break;
    case stTask: return StartInTask(name, attributes);
    case stResources: return StartInResources(name, attributes);
    case stAllocations:
        if (name == L"allocation")
            return ReadAllocation(attributes);
        break;
    default: break;
    }
    Skip();
    return S_OK;
}

HRESULT OldDocumentReader::StartInProject(std::wstring_view name, const SaxAttributes& attributes)
{
    if (name == L"attributes") {
        CComPtr<ITaskTree> tree;
        CComPtr<IAttributes> treeAttributes;
        HRESULT hr = document_->get_TaskTree(&tree);
        if (SUCCEEDED(hr))
            hr = tree->get_Attributes(&treeAttributes);
        if (SUCCEEDED(hr))
            hr = ApplyAttribute(treeAttributes, attributes);
        // Skipped even when applying failed. The state is still stProject, so without this the end
        // of this element would be taken for the end of the project.
        Skip();
        return hr;
    }
    if (name == L"TaskColsVector")
        CollectText(stTaskColumns);
    else if (name == L"ResourcesColsVector")
        CollectText(stResourceColumns);
    else if (name == L"CustomName")
        return ReadCustomName(attributes);
    else if (name == L"description" && !descriptionRead_)
        CollectText(stDescription);
    else if (name == L"tasks")
        return ReadTasks(attributes);
    else if (name == L"resources")
        state_ = stResources;
    else if (name == L"allocations")
        state_ = stAllocations;
    else
        Skip();
    return S_OK;
}

HRESULT OldDocumentReader::StartInTask(std::wstring_view name, const SaxAttributes& attributes)
{
    if (name == L"task")
        return ReadTask(attributes);
    // Only the first notes of a task count. The mark is kept per task, so a nested task can still
    // have notes of its own.
    if (name == L"notes" && !tasks_.back().notesRead) {
        CollectText(stNotes);
        return S_OK;
    }
    if (name == L"depend")
        return ReadDepend(attributes);
    if (name == L"attributes") {
        CComPtr<IAttributes> taskAttributes;
        HRESULT hr = tasks_.back().task->get_Attributes(&taskAttributes);
        if (SUCCEEDED(hr))
            hr = ApplyAttribute(taskAttributes, attributes);
        Skip();
        return hr;
    }
    Skip();
    return S_OK;
}

HRESULT OldDocumentReader::StartInResources(std::wstring_view name, const SaxAttributes& attributes)
{
    if (name == L"resource")
        return ReadResource(attributes);
    HRESULT hr = S_OK;
    // Attributes before any resource belong to none and are left out.
    if (name == L"attributes" && currentResource_) {
        CComPtr<IAttributes> resourceAttributes;
        hr = currentResource_->get_Attributes(&resourceAttributes);
        if (SUCCEEDED(hr))
            hr = ApplyAttribute(resourceAttributes, attributes);
    }
    Skip();
    return hr;
}

void OldDocumentReader::CollectText(State state)
{
    text_.clear();
    state_ = state;
}

HRESULT OldDocumentReader::EndElement(std::wstring_view, std::wstring_view, std::wstring_view)
{
    if (skipDepth_ > 0) {
        --skipDepth_;
        return S_OK;
    }
    switch (state_) {
    case stProject:
        // Going back to the first state alone would let a second project in; the flag set next
        // prevents that.
        state_ = stBeforeProject;
        projectEnded_ = true;
        break;
    case stDescription:
        descriptionRead_ = true;
        // The state is moved on before the text is applied, so it is right whatever ApplyText
        // returns.
        state_ = stProject;
        return ApplyText(false);
    case stTasks:
    case stResources:
    case stAllocations:
    case stTaskColumns:
    case stResourceColumns:
    case stCustomName: state_ = stProject; break;
    case stTask:
        // The stack holds the tasks that are open, outermost first. When a nested task ends, its
        // parent is on top again and the state stays stTask; only the end of the outermost one
        // leads back to stTasks.
        tasks_.pop_back();
        if (tasks_.empty())
            state_ = stTasks;
        break;
    case stNotes:
        tasks_.back().notesRead = true;
        state_ = stTask;
        return ApplyText(true);
    case stDepend: state_ = stTask; break;
    case stResource: state_ = stResources; break;
    case stAllocation: state_ = stAllocations; break;
    default: break;
    }
    return S_OK;
}

// Only the texts that are applied are kept, whole: the parser may hand a text
// over in pieces cut anywhere, and trimming each piece would join words.
HRESULT OldDocumentReader::Characters(std::wstring_view chunk)
{
    if (skipDepth_ != 0 || (state_ != stDescription && state_ != stNotes))
        return S_OK;
    // The limit applies to the whole text, not to a piece: a text of exactly the limit passes, and
    // one more character is refused before it is stored.
    if (text_.size() + chunk.size() > kMaxTextLength)
        return RefuseLongText();
    text_.append(chunk);
    return S_OK;
}

void OldDocumentReader::FatalError(const rux::xml::SaxError& error)
{
    std::wstring message = HeirloomString(sLoadFailed) + L"\n";
    // A report already waiting on the thread, such as one from Fail, says more than the parser's
    // message and is preferred. GetErrorInfo also removes it, so the complete text has to be
    // reported anew below.
    CComPtr<IErrorInfo> pending;
    CComBSTR description;
    if (GetErrorInfo(0, &pending) == S_OK && pending && SUCCEEDED(pending->GetDescription(&description)) &&
        description.Length() > 0)
        message += static_cast<const wchar_t*>(description);
    else
        message += error.message;
    wchar_t position[64];
    std::swprintf(position, 64, HeirloomString(sLineColumn).c_str(), unsigned(error.line), unsigned(error.column));
    message += position;
    ReportError(E_FAIL, kErrorSource, message.c_str(), _IDTExtensibility2::iid);
    reportedFatal_ = true;
}

HRESULT OldDocumentReader::RefuseLongText()
{
    wchar_t text[200];
    std::swprintf(text, std::size(text), HeirloomString(sTextTooLong).c_str(),
                  static_cast<unsigned long long>(kMaxTextLength));
    return Fail(text);
}

HRESULT OldDocumentReader::Fail(const std::wstring& text)
{
    return ReportError(E_FAIL, kErrorSource, text.c_str(), _IDTExtensibility2::iid);
}

// Gives 0 for an id the file did not define, so callers need no separate check before passing the
// result on.
LONG OldDocumentReader::TaskIdFor(LONG fileId) const
{
    const auto found = taskIds_.find(fileId);
    return found == taskIds_.end() ? 0 : found->second;
}

LONG OldDocumentReader::ResourceIdFor(LONG fileId) const
{
    const auto found = resourceIds_.find(fileId);
    return found == resourceIds_.end() ? 0 : found->second;
}

} // namespace rux::heirloom
