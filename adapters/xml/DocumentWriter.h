#pragma once
// Generates the document XML of the open project, as the package's
// "Document.xml" or as a plain XML document (which also carries the workbook
// and the attachment files as base64 text).

#include "adapters/xml/AttachmentStore.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/xml/SaxWriter.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rux::xmladapter {

class DocumentWriter {
public:
    DocumentWriter(IDocumentData* document, const AttachmentStore& attachments, bool package);

    // The whole document, or only the selected tasks with their subtrees and
    // the resources and allocations they use. The first failing call stops it.
    HRESULT Write(bool selectedOnly, rux::xml::SaxWriter& out);
    // Why the last Write failed when a text was too long to be read back; empty otherwise.
    const std::wstring& RefusedText() const { return refusedText_; }

private:
    HRESULT WriteHeader(ITaskTree* tree);
    HRESULT WriteCustomNames();
    HRESULT WriteGrids();
    HRESULT WriteAttributes(IAttributes* attributes);
    HRESULT WriteTasks(ITaskTree* tree, bool selectedOnly);
    struct OpenList;
    HRESULT WriteSubtree(ITasks* tasks);
    HRESULT WriteTaskWithSubtree(ITask* task);
    HRESULT PushList(ITasks* tasks, bool closesTask, std::vector<OpenList>& open);
    HRESULT OpenTask(ITask* task, std::vector<OpenList>& open);
    HRESULT WriteOpenLists(std::vector<OpenList>& open);
    HRESULT WriteTask(ITask* task);
    HRESULT WriteTaskAttachments(ITask* task);
    HRESULT WriteDepends(ITask* task);
    HRESULT WriteResources(IEnumTasks* tasks);
    HRESULT WriteResource(IResource* resource);
    HRESULT WriteAllocations(IEnumTasks* tasks);
    HRESULT WriteTextElement(std::wstring_view name, std::wstring_view text);
    // Starts an element with the attributes in the list, once each value is
    // found short enough for the reader to take.
    HRESULT StartWithList(std::wstring_view element);
    HRESULT RefuseLongText(std::wstring_view name);
    // An empty element carrying a name and a value as its two attributes.
    HRESULT WriteNamedValue(const wchar_t* element, const wchar_t* nameKey, BSTR name, const wchar_t* valueKey,
                            BSTR value);
    HRESULT CollectWrittenTasks(IEnumTasks* tasks);

    IDocumentData* document_;
    const AttachmentStore& attachments_;
    bool package_;
    rux::xml::SaxWriter* out_ = nullptr;
    rux::xml::SaxAttributes list_;
    // In an export of selected tasks, the IDs written: links to other tasks are left out.
    bool filterLinks_ = false;
    std::set<long> writtenTasks_;
    // The task whose element is being written, 0 outside the tasks.
    long currentTask_ = 0;
    std::wstring refusedText_;
};

} // namespace rux::xmladapter
