/*
 * Keeps one error object per thread and supplies the object that fills the slot. ErrorObject is
 * written through ICreateErrorInfo and read through IErrorInfo, both working on the same fields.
 * ReportError creates one, sets its source, description and interface, and stores it with
 * SetErrorInfo. GetErrorInfo then moves it out to the caller, so each stored error is read at most
 * once.
 */
#include "platform/dispatch/ErrorInfo.h"

#include "platform/com/objects/ComObject.h"
#include "platform/oleaut/text/Bstr.h"

#include <string>

namespace {

class ErrorObject : public ComObject<IErrorInfo, ICreateErrorInfo> {
public:
    HRESULT GetGUID(GUID* guid) override
    {
        if (guid == nullptr)
            return E_INVALIDARG;
        *guid = guid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return CopyText(source_, source); }
    HRESULT GetDescription(BSTR* description) override { return CopyText(description_, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override { return CopyText(helpFile_, helpFile); }
    HRESULT GetHelpContext(DWORD* helpContext) override
    {
        if (helpContext == nullptr)
            return E_INVALIDARG;
        *helpContext = helpContext_;
        return S_OK;
    }

    HRESULT SetGUID(REFGUID guid) override
    {
        guid_ = guid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR source) override { return KeepText(source, &source_); }
    HRESULT SetDescription(LPOLESTR description) override { return KeepText(description, &description_); }
    HRESULT SetHelpFile(LPOLESTR helpFile) override { return KeepText(helpFile, &helpFile_); }
    HRESULT SetHelpContext(DWORD helpContext) override
    {
        helpContext_ = helpContext;
        return S_OK;
    }

private:
    static HRESULT CopyText(const std::wstring& text, BSTR* copy)
    {
        // Each call allocates a new BSTR, so the caller's copy stays valid after the error object
        // is gone.
        if (copy == nullptr)
            return E_INVALIDARG;
        *copy = SysAllocStringLen(text.data(), UINT(text.size()));
        return *copy != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT KeepText(LPCOLESTR text, std::wstring* kept)
    {
        // A null text is stored as an empty one, because std::wstring cannot be assigned from a
        // null pointer.
        kept->assign(text != nullptr ? text : L"");
        return S_OK;
    }

    GUID guid_ = GUID_NULL;
    std::wstring source_;
    std::wstring description_;
    std::wstring helpFile_;
    DWORD helpContext_ = 0;
};

// The thread's error object. Taken out before it is released, so a release
// that reports an error of its own does not meet a half-cleared slot.
thread_local CComPtr<IErrorInfo> threadErrorInfo;

} // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** errorInfo)
{
    if (errorInfo == nullptr)
        return E_INVALIDARG;
    // The IID must match the type of errorInfo, since the cast to void** removes the compiler's
    // check.
    return CreateComObject<ErrorObject>(IID_ICreateErrorInfo, reinterpret_cast<void**>(errorInfo));
}

HRESULT SetErrorInfo(DWORD, IErrorInfo* errorInfo)
{
    // The local is destroyed only on return, when the slot already holds errorInfo.
    CComPtr<IErrorInfo> previous(std::move(threadErrorInfo));
    threadErrorInfo = errorInfo;
    return S_OK;
}

HRESULT GetErrorInfo(DWORD, IErrorInfo** errorInfo)
{
    if (errorInfo == nullptr)
        return E_INVALIDARG;
    *errorInfo = threadErrorInfo.Detach();
    // Detach passes on the slot's own reference, which the caller must release. S_FALSE also
    // counts as SUCCEEDED, so callers should test for S_OK or a non-null pointer.
    return *errorInfo != nullptr ? S_OK : S_FALSE;
}

HRESULT ReportError(HRESULT result, LPCOLESTR source, LPCOLESTR description, REFIID riid)
{
    CComPtr<ICreateErrorInfo> creator;
    // The method's own failure code matters more than its description: without an error object,
    // result is still returned and the slot keeps what it held.
    if (FAILED(CreateErrorInfo(&creator)))
        return result;
    creator->SetGUID(riid);
    // The setter's signature lacks const, but KeepText only reads the text and copies it, so
    // literals can be passed.
    creator->SetSource(const_cast<LPOLESTR>(source));
    creator->SetDescription(const_cast<LPOLESTR>(description));
    if (CComQIPtr<IErrorInfo> errorInfo = creator.p)
        SetErrorInfo(0, errorInfo);
    return result;
}
