/*
 * Stands between an add-in and the running program: the interface methods go through Call, which
 * records the name and then either forwards to inner or returns E_FAIL. The application and the
 * document each need inner and calls set before use; pointing both at one HostCalls puts their
 * calls in a single ordered list. get_DocumentData hands out the ForwardingDocument, so that calls
 * on the document are recorded as well. Objects that inner returns, such as the task tree, are
 * handed on as they are, and calls on them are not recorded.
 */
#pragma once
// A host that passes every call of an add-in on to the program's own
// application and document, writing down the name of each call in order and
// failing the one named in failing with E_FAIL, so tests see what an add-in
// asks of the host, in which order, and what it does when a step fails.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <string>
#include <vector>

namespace rux::shell::testing {

// The forwarding objects only point to this, so it has to outlive them, including any reference an
// add-in still holds.
struct HostCalls {
    // One entry for each call, repeats included, so counts can be checked as well as order.
    // Arguments are not kept.
    std::vector<std::wstring> names;
    // Compared with the whole name, so "Save" does not fail SaveAs. The method fails at each call
    // while its name stands here; a text that equals none of the names lets all calls through.
    std::wstring failing;
};

template <class Interface>
class ForwardingBase : public ComObject<DispatchImpl<Interface>> {
public:
    // Has to be set before the first forwarded call; only QueryInterface allows for its absence.
    CComPtr<Interface> inner;
    // Not owned. It has to be set before the first call, since Call writes the name through it
    // whatever the outcome.
    HostCalls* calls = nullptr;

    // The document's events: advised on the program's own document.
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        // The container given out belongs to inner, so events go from the program straight to the
        // sink and leave no entry in names. Without inner the request is answered by the base
        // class like any other.
        if (riid == IConnectionPointContainer::iid && inner)
            return inner->QueryInterface(riid, object);
        return ComObject<DispatchImpl<Interface>>::QueryInterface(riid, object);
    }

protected:
    // Runs forward at most once and before returning, which is why the lambdas can capture the
    // parameters of their method by reference.
    template <class Forward>
    HRESULT Call(const wchar_t* name, Forward forward)
    {
        // Recorded before the outcome is decided, so a call that is made to fail is in the list
        // too.
        calls->names.push_back(name);
        // With failing set to "get_Resources", that call returns E_FAIL without reaching inner,
        // and the caller's pointer keeps the value it had.
        return calls->failing == name ? E_FAIL : forward();
    }
};

// Recording and failing go by the string given to Call, not by the method itself, so the two have
// to be kept the same. No method name here occurs in ForwardingApplication, so an entry in a
// shared list also tells which object was called.
class ForwardingDocument final : public ForwardingBase<IDocumentData> {
public:
    HRESULT get_TaskTree(ITaskTree** ppTaskTree) override
    {
        return Call(L"get_TaskTree", [&] { return inner->get_TaskTree(ppTaskTree); });
    }
    HRESULT get_Resources(IResources** ppResources) override
    {
        return Call(L"get_Resources", [&] { return inner->get_Resources(ppResources); });
    }
    HRESULT get_Properties(IDocumentProperties** ppProperties) override
    {
        return Call(L"get_Properties", [&] { return inner->get_Properties(ppProperties); });
    }
    HRESULT get_IsModified(VARIANT_BOOL* pvbIsModified) override
    {
        return Call(L"get_IsModified", [&] { return inner->get_IsModified(pvbIsModified); });
    }
    // Reading and writing a property have separate names, so setting the flag can be made to fail
    // while get_IsModified still works.
    HRESULT put_IsModified(VARIANT_BOOL vbIsModified) override
    {
        return Call(L"put_IsModified", [&] { return inner->put_IsModified(vbIsModified); });
    }
    // Forwarding changes the program's real document. Whatever inner calls on itself meanwhile is
    // not recorded, as only calls made on this object pass through Call.
    HRESULT DeleteContents(VARIANT_BOOL vbCreateNew) override
    {
        return Call(L"DeleteContents", [&] { return inner->DeleteContents(vbCreateNew); });
    }
    HRESULT GetCustomNamesMap(ICustomNamesMap** ppCustomNamesMap) override
    {
        return Call(L"GetCustomNamesMap", [&] { return inner->GetCustomNamesMap(ppCustomNamesMap); });
    }
    HRESULT TranslateString(BSTR bsString, BSTR* pbsTranslation) override
    {
        return Call(L"TranslateString", [&] { return inner->TranslateString(bsString, pbsTranslation); });
    }
    HRESULT RefreshTasks() override
    {
        return Call(L"RefreshTasks", [&] { return inner->RefreshTasks(); });
    }
    HRESULT InitGridPages() override
    {
        return Call(L"InitGridPages", [&] { return inner->InitGridPages(); });
    }
    // Each step adds its own entry: an add-in that steps through three tasks leaves this name
    // three times. Named in failing, it fails at every one of them, not just the first.
    HRESULT ProgressNextTask() override
    {
        return Call(L"ProgressNextTask", [&] { return inner->ProgressNextTask(); });
    }
    HRESULT ShowProgress(LONG nCount) override
    {
        return Call(L"ShowProgress", [&] { return inner->ShowProgress(nCount); });
    }
    HRESULT HideProgress() override
    {
        return Call(L"HideProgress", [&] { return inner->HideProgress(); });
    }
    HRESULT get_PointerToCellVector(LONG nIDSheet, BSTR* pbsVector) override
    {
        return Call(L"get_PointerToCellVector", [&] { return inner->get_PointerToCellVector(nIDSheet, pbsVector); });
    }
    HRESULT put_PointerToCellVector(LONG nIDSheet, BSTR bsVector) override
    {
        return Call(L"put_PointerToCellVector", [&] { return inner->put_PointerToCellVector(nIDSheet, bsVector); });
    }
    HRESULT AdjustTimeRange() override
    {
        return Call(L"AdjustTimeRange", [&] { return inner->AdjustTimeRange(); });
    }
    HRESULT ResetTimeRange() override
    {
        return Call(L"ResetTimeRange", [&] { return inner->ResetTimeRange(); });
    }
    HRESULT get_CurrentViewSettings(BSTR* pbsSettings) override
    {
        return Call(L"get_CurrentViewSettings", [&] { return inner->get_CurrentViewSettings(pbsSettings); });
    }
    HRESULT put_CurrentViewSettings(BSTR bsSettings) override
    {
        return Call(L"put_CurrentViewSettings", [&] { return inner->put_CurrentViewSettings(bsSettings); });
    }
    HRESULT SaveDocumentState() override
    {
        return Call(L"SaveDocumentState", [&] { return inner->SaveDocumentState(); });
    }
    HRESULT DocumentLoaded() override
    {
        return Call(L"DocumentLoaded", [&] { return inner->DocumentLoaded(); });
    }
    HRESULT GetCurrentGanttBitmap(LONG* phBitmap) override
    {
        return Call(L"GetCurrentGanttBitmap", [&] { return inner->GetCurrentGanttBitmap(phBitmap); });
    }
    HRESULT ShowSubHelp(BSTR bsFolder, BSTR bsFile) override
    {
        return Call(L"ShowSubHelp", [&] { return inner->ShowSubHelp(bsFolder, bsFile); });
    }
    HRESULT ShowTabletHelp(VARIANT_BOOL vbShow) override
    {
        return Call(L"ShowTabletHelp", [&] { return inner->ShowTabletHelp(vbShow); });
    }
    // The argument is not part of the name, so "SetRedraw" in failing refuses both switching off
    // and switching on, and the list shows two equal entries for such a pair.
    HRESULT SetRedraw(VARIANT_BOOL vbRedraw) override
    {
        return Call(L"SetRedraw", [&] { return inner->SetRedraw(vbRedraw); });
    }
    HRESULT SetGuid(BSTR bsGUID) override
    {
        return Call(L"SetGuid", [&] { return inner->SetGuid(bsGUID); });
    }
    // When this is made to fail, inner begins no transaction, yet an EndTransaction that the
    // add-in still calls is forwarded.
    HRESULT BeginTransaction(BSTR bsUndoCaption) override
    {
        return Call(L"BeginTransaction", [&] { return inner->BeginTransaction(bsUndoCaption); });
    }
    // When this is made to fail, inner does not hear of the end, so a transaction begun through
    // this object is not ended by the call.
    HRESULT EndTransaction() override
    {
        return Call(L"EndTransaction", [&] { return inner->EndTransaction(); });
    }
    HRESULT get_Grids(IGrids** ppGrids) override
    {
        return Call(L"get_Grids", [&] { return inner->get_Grids(ppGrids); });
    }
    HRESULT Open(BSTR bsFileName) override
    {
        return Call(L"Open", [&] { return inner->Open(bsFileName); });
    }
    HRESULT OpenAsNew(BSTR bsFileName, BSTR bsCustomName) override
    {
        return Call(L"OpenAsNew", [&] { return inner->OpenAsNew(bsFileName, bsCustomName); });
    }
    HRESULT Save() override
    {
        return Call(L"Save", [&] { return inner->Save(); });
    }
    HRESULT SaveAs(BSTR bsFileName) override
    {
        return Call(L"SaveAs", [&] { return inner->SaveAs(bsFileName); });
    }
    HRESULT Close() override
    {
        return Call(L"Close", [&] { return inner->Close(); });
    }
    HRESULT get_UndoRedoInProgress(VARIANT_BOOL* pvbInProgress) override
    {
        return Call(L"get_UndoRedoInProgress", [&] { return inner->get_UndoRedoInProgress(pvbInProgress); });
    }
    // The collection is the program's own: the list shows that it was asked for, not which
    // calendars were then added or deleted.
    HRESULT get_Calendars(ICalendars** ppCalendars) override
    {
        return Call(L"get_Calendars", [&] { return inner->get_Calendars(ppCalendars); });
    }
    HRESULT get_DefaultCalendar(ICalendar** ppCalendar) override
    {
        return Call(L"get_DefaultCalendar", [&] { return inner->get_DefaultCalendar(ppCalendar); });
    }
    // Calendars are handed out unwrapped, so the pointer that comes back can go to inner as it is.
    HRESULT put_DefaultCalendar(ICalendar* pCalendar) override
    {
        return Call(L"put_DefaultCalendar", [&] { return inner->put_DefaultCalendar(pCalendar); });
    }
    HRESULT get_ParametersMap(IParametersMap** ppParametersMap) override
    {
        return Call(L"get_ParametersMap", [&] { return inner->get_ParametersMap(ppParametersMap); });
    }
    HRESULT get_ResourcesPoolPath(BSTR* pbsPoolPath) override
    {
        return Call(L"get_ResourcesPoolPath", [&] { return inner->get_ResourcesPoolPath(pbsPoolPath); });
    }
    HRESULT put_ResourcesPoolPath(BSTR bsPoolPath) override
    {
        return Call(L"put_ResourcesPoolPath", [&] { return inner->put_ResourcesPoolPath(bsPoolPath); });
    }
    HRESULT LoadResourcesPool(BSTR bsPoolPath) override
    {
        return Call(L"LoadResourcesPool", [&] { return inner->LoadResourcesPool(bsPoolPath); });
    }
    HRESULT UnlinkResourcesPool() override
    {
        return Call(L"UnlinkResourcesPool", [&] { return inner->UnlinkResourcesPool(); });
    }
    HRESULT get_DefaultCurrencySymbol(BSTR* pbsSymbol) override
    {
        return Call(L"get_DefaultCurrencySymbol", [&] { return inner->get_DefaultCurrencySymbol(pbsSymbol); });
    }
    HRESULT get_DefaultDateFormat(LONG* pnDateFormat) override
    {
        return Call(L"get_DefaultDateFormat", [&] { return inner->get_DefaultDateFormat(pnDateFormat); });
    }
    HRESULT get_Sortable(VARIANT_BOOL* pvbSortable) override
    {
        return Call(L"get_Sortable", [&] { return inner->get_Sortable(pvbSortable); });
    }
    // When made to fail, it writes none of the seven results, so the caller is left with its own
    // starting values.
    HRESULT GetGroupTaskFont(BSTR* pbsFontName, LONG* pnFontSize, VARIANT_BOOL* pvbBold, VARIANT_BOOL* pvbItalic,
                             VARIANT_BOOL* pvbUnderline, OLE_COLOR* pclrBackColor, OLE_COLOR* pclrForeColor) override
    {
        return Call(L"GetGroupTaskFont", [&] {
            // The three flags share one type, as do the two colours, so the compiler would accept
            // them in the wrong order.
            return inner->GetGroupTaskFont(pbsFontName, pnFontSize, pvbBold, pvbItalic, pvbUnderline, pclrBackColor,
                                           pclrForeColor);
        });
    }
    // Fails separately from GetGroupTaskFont, because names are compared whole.
    HRESULT GetNonGroupTaskFont(BSTR* pbsFontName, LONG* pnFontSize, VARIANT_BOOL* pvbBold, VARIANT_BOOL* pvbItalic,
                                VARIANT_BOOL* pvbUnderline, OLE_COLOR* pclrBackColor, OLE_COLOR* pclrForeColor) override
    {
        return Call(L"GetNonGroupTaskFont", [&] {
            return inner->GetNonGroupTaskFont(pbsFontName, pnFontSize, pvbBold, pvbItalic, pvbUnderline, pclrBackColor,
                                              pclrForeColor);
        });
    }
    HRESULT get_DocumentVersion(BSTR* pbsVersion) override
    {
        return Call(L"get_DocumentVersion", [&] { return inner->get_DocumentVersion(pbsVersion); });
    }
    HRESULT put_DocumentVersion(BSTR bsVersion) override
    {
        return Call(L"put_DocumentVersion", [&] { return inner->put_DocumentVersion(bsVersion); });
    }
    HRESULT get_IsInkMode(VARIANT_BOOL* pvbInkMode) override
    {
        return Call(L"get_IsInkMode", [&] { return inner->get_IsInkMode(pvbInkMode); });
    }
};

// All methods but get_DocumentData use inner, which is the program's application.
class ForwardingApplication final : public ForwardingBase<IApplication> {
public:
    // Needs an inner and calls of its own; nothing here copies them from the application.
    CComPtr<ForwardingDocument> document;

    // Does not ask inner: the program's own document would take the add-in's later calls past the
    // recording.
    HRESULT get_DocumentData(IDocumentData** documentData) override
    {
        return Call(L"get_DocumentData", [&] {
            *documentData = document;
            // The caller receives a reference of its own and has to release it. With no document
            // set it receives null, and the result is still S_OK.
            if (document)
                document->AddRef();
            return S_OK;
        });
    }
    // inner gets the same host pointer the add-in passed, not a wrapper, so what the program calls
    // on that host is not recorded.
    HRESULT Connect(IUnknown* pHostApp, BSTR bsHostAppId, LONG hwndHost, VARIANT varAdditional) override
    {
        return Call(L"Connect", [&] { return inner->Connect(pHostApp, bsHostAppId, hwndHost, varAdditional); });
    }
    HRESULT Disconnect() override
    {
        return Call(L"Disconnect", [&] { return inner->Disconnect(); });
    }
    HRESULT get_Visible(VARIANT_BOOL* pvbVisible) override
    {
        return Call(L"get_Visible", [&] { return inner->get_Visible(pvbVisible); });
    }
    // Showing and then hiding the program leaves two equal entries, as the value is not recorded.
    HRESULT put_Visible(VARIANT_BOOL vbVisible) override
    {
        return Call(L"put_Visible", [&] { return inner->put_Visible(vbVisible); });
    }
    HRESULT get_hWnd(LONG* phWnd) override
    {
        return Call(L"get_hWnd", [&] { return inner->get_hWnd(phWnd); });
    }
    // Reaches the real program unless "Quit" is named in failing; then the request is recorded and
    // the program is not asked to end.
    HRESULT Quit() override
    {
        return Call(L"Quit", [&] { return inner->Quit(); });
    }
    HRESULT GetIsDocOpen(VARIANT_BOOL* pvbIsDocOpen) override
    {
        return Call(L"GetIsDocOpen", [&] { return inner->GetIsDocOpen(pvbIsDocOpen); });
    }
    HRESULT AddCommand(BSTR bsName, ICommand** ppCommand) override
    {
        return Call(L"AddCommand", [&] { return inner->AddCommand(bsName, ppCommand); });
    }
    // The id is passed unchanged, which fits because the commands from AddCommand are inner's own.
    HRESULT DeleteCommand(LONG nId) override
    {
        return Call(L"DeleteCommand", [&] { return inner->DeleteCommand(nId); });
    }
    HRESULT CreateMenu(IMenu** ppMenu) override
    {
        return Call(L"CreateMenu", [&] { return inner->CreateMenu(ppMenu); });
    }
    HRESULT get_Panes(IPanes** ppPanes) override
    {
        return Call(L"get_Panes", [&] { return inner->get_Panes(ppPanes); });
    }
    HRESULT get_Version(BSTR* pbsVersion) override
    {
        return Call(L"get_Version", [&] { return inner->get_Version(pbsVersion); });
    }
    HRESULT get_ObjectModelVersion(BSTR* pbsVersion) override
    {
        return Call(L"get_ObjectModelVersion", [&] { return inner->get_ObjectModelVersion(pbsVersion); });
    }
    HRESULT get_ParameterPanes(IParameterPanes** ppParameterPanes) override
    {
        return Call(L"get_ParameterPanes", [&] { return inner->get_ParameterPanes(ppParameterPanes); });
    }
};

} // namespace rux::shell::testing
