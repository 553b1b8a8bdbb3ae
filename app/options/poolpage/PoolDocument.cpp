/*
 * Answers the pool page's questions through COM calls on the adapter, document and application
 * that the sheet's context holds. A missing object or a failed call gives nullopt, so false and an
 * empty text remain real answers. Nothing is cached: each call goes to the object the context
 * holds at that moment.
 */
#include "app/options/poolpage/PoolDocument.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::poolpage {

namespace {

// A null BSTR stands for the empty string in COM, so after a successful call it gives empty text
// and not nullopt.
std::optional<std::wstring> TextOf(HRESULT hr, const CComBSTR& text)
{
    if (FAILED(hr))
        return std::nullopt;
    return text.m_str ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

} // namespace

std::optional<bool> ContextPoolDocument::FileIsNew()
{
    VARIANT_BOOL isNew = VARIANT_FALSE;
    if (!context_.adapter || FAILED(context_.adapter->get_FileIsNew(&isNew)))
        return std::nullopt;
    // VARIANT_TRUE is -1, and only that value reads as true here.
    return isNew == VARIANT_TRUE;
}

std::optional<bool> ContextPoolDocument::IsModified()
{
    VARIANT_BOOL modified = VARIANT_FALSE;
    if (!context_.document || FAILED(context_.document->get_IsModified(&modified)))
        return std::nullopt;
    return modified == VARIANT_TRUE;
}

void ContextPoolDocument::MarkModified()
{
    if (context_.document)
        context_.document->put_IsModified(VARIANT_TRUE);
}

std::optional<bool> ContextPoolDocument::IsDocOpen()
{
    VARIANT_BOOL open = VARIANT_FALSE;
    if (!context_.application || FAILED(context_.application->GetIsDocOpen(&open)))
        return std::nullopt;
    return open == VARIANT_TRUE;
}

std::optional<std::wstring> ContextPoolDocument::Guid()
{
    CComPtr<ITaskTree> tree;
    if (!context_.document || FAILED(context_.document->get_TaskTree(&tree)) || !tree)
        return std::nullopt;
    CComBSTR guid;
    // The text goes in by reference, so TextOf sees what get_GUID stored whichever argument is
    // evaluated first.
    return TextOf(tree->get_GUID(&guid), guid);
}

std::optional<std::wstring> ContextPoolDocument::FileName()
{
    CComBSTR name;
    if (!context_.adapter)
        return std::nullopt;
    return TextOf(context_.adapter->get_FileName(&name), name);
}

void ContextPoolDocument::UnlinkPool()
{
    // The path is cleared only after the unlink succeeded; a failed unlink leaves the document
    // still naming its pool. Marking the document modified is left to the caller.
    if (context_.document && SUCCEEDED(context_.document->UnlinkResourcesPool()))
        context_.document->put_ResourcesPoolPath(CComBSTR(L""));
}

} // namespace rux::poolpage
