#pragma once
// Stand-ins for the attachment tests: a task that holds an attachment list,
// a sink that keeps working copies of attached files the way the document
// adapter does, and small file helpers.

#include "chart/model/attachments/IAttachmentsHost.h"
#include "chart/model/attachments/RuxAttachments.h"
#include "chart/model/core/IAttachmentsSink.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace rux::model {

// The task side of an attachment list; lives on the stack, counts references only.
class FakeTask : public IUnknown, public IAttachmentsHost {
public:
    FakeTask();

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }

    LONG AttachmentsTaskId() override { return id; }
    IAttachmentsSink* AttachmentsSink() override { return sink; }
    void AttachmentsChanged() override { ++changes; }

    // The list as clients see it.
    CComPtr<IAttachments> List() const;

    LONG id = 7;
    IAttachmentsSink* sink = nullptr;
    int changes = 0;
    ULONG references = 1;
    std::unique_ptr<RuxAttachments> attachments;
};

// Keeps a working copy of each attached file in its folder, by attachment ID,
// as the document adapter does; save-as copies it, rename moves it, delete
// removes it. Like the adapter it reports a failed save-as copy as success.
class FileKeepingSink : public IAttachmentsSink {
public:
    FileKeepingSink(FakeTask& task, std::filesystem::path folder);

    HRESULT AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name) override;
    HRESULT OpenAttachment(LONG taskId, LONG index) override;
    HRESULT RenameAttachment(LONG taskId, LONG index, BSTR newName) override;
    HRESULT AttachmentSaveAs(LONG taskId, LONG index, BSTR targetPath) override;
    HRESULT DeleteAttachment(LONG taskId, LONG index) override;

    // The working copy of the attachment at index; empty when it has none.
    std::filesystem::path WorkingCopy(LONG index) const;

    // When false, save-as writes nothing but still answers S_OK.
    bool writeCopies = true;
    // The answer to AddAttachment when it is not S_OK.
    HRESULT addResult = S_OK;

private:
    std::wstring IdAt(LONG index) const;

    FakeTask& task_;
    std::filesystem::path folder_;
    std::map<std::wstring, std::filesystem::path> workingCopies_;
};

// A fresh folder, removed with its contents at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::filesystem::path PathOf(BSTR text);
std::wstring WideText(BSTR text);
void WriteTextFile(const std::filesystem::path& path, const std::string& content);
std::string ReadTextFile(const std::filesystem::path& path);

} // namespace rux::model
