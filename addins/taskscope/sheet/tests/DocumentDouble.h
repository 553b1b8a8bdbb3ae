/*
 * Answers the document interface in three ways: some calls go straight to the chart control and
 * return its result, some are served from the public fields, and the rest are refused. The fields
 * are read anew on each call, so a test can change them between two calls and the next one sees
 * the new value. Both font getters share one helper, which differs only in the field it is given.
 * Strings go out as newly allocated BSTRs that the caller has to free.
 */
#pragma once
// The document as the project view sees it, over a real chart control: the task
// tree, resources, sheets, parameter map and undo transactions are the
// control's; the sortable flag, the two row fonts and the translations are the
// test's to set. Members the project view does not use answer E_NOTIMPL.

#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <map>
#include <string>

namespace rux::taskscope::tests {

// One row font as a test describes it. There is no italic or underline here, because the Font
// helper reports both as off.
struct FontDouble {
    std::wstring name = L"Sans";
    LONG size = 9;
    bool bold = false;
    // An OLE_COLOR holds blue, green and red from the high byte down; this default is white, with
    // black text below.
    OLE_COLOR back = 0xFFFFFF;
    OLE_COLOR fore = 0;
};

class DocumentDouble : public ComObject<DispatchImpl<IDocumentData>> {
public:
    // The control is kept as a plain pointer without a reference of its own, so it must outlive
    // this object.
    explicit DocumentDouble(IGanttChartControl* control) : control_(control) {}

    bool sortable = false;
    LONG dateFormat = 1;
    // Only name, size and bold are given; back and fore keep the defaults of FontDouble, so group
    // rows differ from other rows by bold alone until a test changes them.
    FontDouble groupFont{L"Sans", 9, true};
    FontDouble taskFont;
    // Keyed by the exact string passed to TranslateString, case included.
    std::map<std::wstring, std::wstring> translations;

    HRESULT get_TaskTree(ITaskTree** tree) override { return control_->get_TaskTree(tree); }
    HRESULT get_Resources(IResources** resources) override { return control_->get_Resources(resources); }
    HRESULT get_Grids(IGrids** grids) override { return control_->get_Grids(grids); }
    HRESULT get_ParametersMap(IParametersMap** parameters) override
    {
        // The map is another interface of the control itself, so it comes from QueryInterface,
        // which adds the reference the caller releases.
        return control_->QueryInterface(IParametersMap::iid, reinterpret_cast<void**>(parameters));
    }
    HRESULT TranslateString(BSTR key, BSTR* text) override
    {
        // A null BSTR is a valid empty string in COM, and building a wstring from a null pointer
        // is not allowed, so null becomes the empty key.
        const std::wstring name = key == nullptr ? L"" : key;
        // A key without an entry comes back as its own text: with an empty map, "Task Name"
        // translates to "Task Name". Detach hands the string to the caller; without it the
        // temporary would free it at the end of the statement.
        const auto found = translations.find(name);
        *text = CComBSTR(found == translations.end() ? name.c_str() : found->second.c_str()).Detach();
        return S_OK;
    }
    HRESULT get_Sortable(VARIANT_BOOL* value) override
    {
        *value = sortable ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_DefaultCurrencySymbol(BSTR* symbol) override
    {
        *symbol = CComBSTR(L"$").Detach();
        return S_OK;
    }
    HRESULT get_DefaultDateFormat(LONG* format) override
    {
        *format = dateFormat;
        return S_OK;
    }
    HRESULT GetGroupTaskFont(BSTR* name, LONG* size, VARIANT_BOOL* bold, VARIANT_BOOL* italic, VARIANT_BOOL* underline,
                             OLE_COLOR* back, OLE_COLOR* fore) override
    {
        return Font(groupFont, name, size, bold, italic, underline, back, fore);
    }
    HRESULT GetNonGroupTaskFont(BSTR* name, LONG* size, VARIANT_BOOL* bold, VARIANT_BOOL* italic,
                                VARIANT_BOOL* underline, OLE_COLOR* back, OLE_COLOR* fore) override
    {
        return Font(taskFont, name, size, bold, italic, underline, back, fore);
    }

    // From here on, refused members leave their out parameters untouched, so a caller that ignores
    // the result sees whatever its variable held before.
    HRESULT get_Properties(IDocumentProperties**) override { return E_NOTIMPL; }
    HRESULT get_IsModified(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_IsModified(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT DeleteContents(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT GetCustomNamesMap(ICustomNamesMap**) override { return E_NOTIMPL; }
    HRESULT RefreshTasks() override { return E_NOTIMPL; }
    HRESULT InitGridPages() override { return E_NOTIMPL; }
    HRESULT ProgressNextTask() override { return E_NOTIMPL; }
    HRESULT ShowProgress(LONG) override { return E_NOTIMPL; }
    HRESULT HideProgress() override { return E_NOTIMPL; }
    HRESULT get_PointerToCellVector(LONG, BSTR*) override { return E_NOTIMPL; }
    HRESULT put_PointerToCellVector(LONG, BSTR) override { return E_NOTIMPL; }
    HRESULT AdjustTimeRange() override { return E_NOTIMPL; }
    HRESULT ResetTimeRange() override { return E_NOTIMPL; }
    HRESULT get_CurrentViewSettings(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_CurrentViewSettings(BSTR) override { return E_NOTIMPL; }
    HRESULT SaveDocumentState() override { return E_NOTIMPL; }
    HRESULT DocumentLoaded() override { return E_NOTIMPL; }
    HRESULT GetCurrentGanttBitmap(LONG*) override { return E_NOTIMPL; }
    HRESULT ShowSubHelp(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT ShowTabletHelp(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT SetRedraw(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT SetGuid(BSTR) override { return E_NOTIMPL; }
    // Transactions are not counted here; the control alone keeps track of them, and its result is
    // passed back as it is.
    HRESULT BeginTransaction(BSTR caption) override { return control_->BeginTransaction(caption); }
    HRESULT EndTransaction() override { return control_->EndTransaction(); }
    HRESULT Open(BSTR) override { return E_NOTIMPL; }
    HRESULT OpenAsNew(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT Save() override { return E_NOTIMPL; }
    HRESULT SaveAs(BSTR) override { return E_NOTIMPL; }
    HRESULT Close() override { return E_NOTIMPL; }
    HRESULT get_UndoRedoInProgress(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT get_Calendars(ICalendars**) override { return E_NOTIMPL; }
    HRESULT get_DefaultCalendar(ICalendar**) override { return E_NOTIMPL; }
    HRESULT put_DefaultCalendar(ICalendar*) override { return E_NOTIMPL; }
    HRESULT get_ResourcesPoolPath(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_ResourcesPoolPath(BSTR) override { return E_NOTIMPL; }
    HRESULT LoadResourcesPool(BSTR) override { return E_NOTIMPL; }
    HRESULT UnlinkResourcesPool() override { return E_NOTIMPL; }
    HRESULT get_DocumentVersion(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_DocumentVersion(BSTR) override { return E_NOTIMPL; }
    HRESULT get_IsInkMode(VARIANT_BOOL*) override { return E_NOTIMPL; }

private:
    // Copies one font into the seven out parameters, all of which are written without a check and
    // so must point to real variables. For the default group font the caller gets "Sans", 9,
    // VARIANT_TRUE for bold, VARIANT_FALSE twice, then 0xFFFFFF and 0.
    static HRESULT Font(const FontDouble& font, BSTR* name, LONG* size, VARIANT_BOOL* bold, VARIANT_BOOL* italic,
                        VARIANT_BOOL* underline, OLE_COLOR* back, OLE_COLOR* fore)
    {
        *name = CComBSTR(font.name.c_str()).Detach();
        *size = font.size;
        *bold = font.bold ? VARIANT_TRUE : VARIANT_FALSE;
        *italic = VARIANT_FALSE;
        *underline = VARIANT_FALSE;
        *back = font.back;
        *fore = font.fore;
        return S_OK;
    }

    // Not owned: neither AddRef nor Release is called on it here.
    IGanttChartControl* control_;
};

} // namespace rux::taskscope::tests
