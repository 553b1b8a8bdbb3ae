#pragma once
// A task's attachment list for the dialog tests: attachments with a name, a
// size and a time, every call recorded, and any call made to fail.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <memory>
#include <string>
#include <vector>

namespace rux::taskui::testing {

struct FakeLog {
    std::vector<std::wstring> calls; // "Open a.pdf", "Rename a.pdf b.pdf", "Remove 2", "Add /p/x.pdf x.pdf", ...
    std::wstring failing;            // a call whose text starts with this fails (empty: none)
    bool Fails(const std::wstring& call) const { return !failing.empty() && call.rfind(failing, 0) == 0; }
};

class FakeAttachment : public ComObject<DispatchImpl<IAttachment>> {
public:
    void Set(std::shared_ptr<FakeLog> log, std::wstring name, LONG size, ULONGLONG modified);
    const std::wstring& Name() const { return name_; }

    HRESULT get_FileName(BSTR* fileName) override;
    HRESULT put_FileName(BSTR) override { return E_NOTIMPL; }
    HRESULT get_TimeModified(ULONGLONG* time) override;
    HRESULT put_TimeModified(ULONGLONG) override { return E_NOTIMPL; }
    HRESULT get_FileSize(LONG* size) override;
    HRESULT put_FileSize(LONG) override { return E_NOTIMPL; }
    HRESULT get_TimeCreated(ULONGLONG* time) override { return get_TimeModified(time); }
    HRESULT put_TimeCreated(ULONGLONG) override { return E_NOTIMPL; }
    HRESULT get_ID(BSTR* id) override;
    HRESULT Open() override;
    HRESULT SaveAs(BSTR path) override;
    HRESULT Rename(BSTR newName) override;

private:
    HRESULT Record(const std::wstring& call);
    std::shared_ptr<FakeLog> log_;
    std::wstring name_;
    LONG size_ = 0;
    ULONGLONG modified_ = 0;
};

class FakeAttachments : public ComObject<DispatchImpl<IAttachments>> {
public:
    void SetLog(std::shared_ptr<FakeLog> log) { log_ = std::move(log); }
    void Append(const std::wstring& name, LONG size = 1024, ULONGLONG modified = 0);
    std::vector<std::wstring> Names() const;

    HRESULT get__NewEnum(IUnknown**) override { return E_NOTIMPL; }
    HRESULT Item(LONG index, IAttachment** attachment) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT Add(BSTR path, BSTR displayName, IAttachment** attachment) override;
    HRESULT Remove(LONG index) override;
    HRESULT RemoveByID(BSTR) override { return E_NOTIMPL; }
    HRESULT get_TempFolder(BSTR*) override { return E_NOTIMPL; }

private:
    std::shared_ptr<FakeLog> log_ = std::make_shared<FakeLog>();
    std::vector<CComPtr<FakeAttachment>> items_;
};

// A new list holding the names (1 KB each), recording into the log.
CComPtr<FakeAttachments> MakeAttachments(std::shared_ptr<FakeLog> log, const std::vector<std::wstring>& names);

} // namespace rux::taskui::testing
