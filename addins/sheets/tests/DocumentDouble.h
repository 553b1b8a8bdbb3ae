/*
 * Answers document queries in two ways. Forwarded calls return the control's own objects, so what
 * an add-in changes through them can be seen by a test using the same control. The others read or
 * write public fields, which a test sets beforehand and inspects afterwards. The control is held
 * by plain pointer, so it must outlive every forwarded call.
 */
#pragma once
// The main program as the sheet add-ins see it, over a real chart control in a
// window of its own. The document's task tree, resources, sheets, parameter map
// and custom names are the control's; its events are fired by the test; the
// modified flag and the help pages shown are written down. The application
// hands out commands and menus that the test clicks. Members the add-ins do not
// use answer E_NOTIMPL.

#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <map>
#include <string>
#include <vector>

namespace rux::sheets::tests {

// The part of a font answer that a test can vary; italic and underline have no field because Font
// reports both as off. The default colours are black on white.
struct FontDouble {
    std::wstring name = L"Sans";
    LONG size = 9;
    bool bold = false;
    OLE_COLOR back = 0xFFFFFF;
    OLE_COLOR fore = 0;
};

class DocumentDouble : public ComObject<DispatchImpl<IDocumentData>, ConnectionPointContainerImpl> {
public:
    // Takes no reference on the control; the owner of both objects has to let go of the document
    // before the control.
    explicit DocumentDouble(IGanttChartControl* control)
        : events(AddConnectionPoint(uuidof<_IDocumentEvents>())), control_(control)
    {
    }

    // Add-ins subscribe here, and the fixture's Fire methods call the sinks found on it.
    ConnectionPoint& events;
    bool modified = false;
    std::vector<std::wstring> helpPages; // folder and file of each ShowSubHelp
    bool sortable = false;
    // The members left out keep their defaults, so this differs from taskFont only in being bold,
    // enough for a test to tell which of the two an add-in applied.
    FontDouble groupFont{L"Sans", 9, true};
    FontDouble taskFont;
    std::map<std::wstring, std::wstring> translations;

    HRESULT get_TaskTree(ITaskTree** tree) override { return control_->get_TaskTree(tree); }
    HRESULT get_Resources(IResources** resources) override { return control_->get_Resources(resources); }
    HRESULT get_Grids(IGrids** grids) override { return control_->get_Grids(grids); }
    HRESULT get_ParametersMap(IParametersMap** parameters) override
    {
        // The parameters map is an interface of the control object itself, so it is asked for by
        // QueryInterface, which also adds the caller's reference. A failure code is passed on
        // unchanged.
        return control_->QueryInterface(IParametersMap::iid, reinterpret_cast<void**>(parameters));
    }
    // A key without an entry comes back as its own text, so tests list only the strings they care
    // about. With an entry from "Total" to "Sum", "Total" gives "Sum", while "Name" gives "Name".
    HRESULT TranslateString(BSTR key, BSTR* text) override
    {
        // A null BSTR means the empty string in COM, but a std::wstring must not be built from a
        // null pointer, hence the check.
        const std::wstring name = key == nullptr ? L"" : key;
        const auto found = translations.find(name);
        *text = CComBSTR(found == translations.end() ? name.c_str() : found->second.c_str()).Detach();
        return S_OK;
    }
    HRESULT get_Sortable(VARIANT_BOOL* value) override
    {
        *value = sortable ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Detach hands the string to the caller, who must free it; without it the temporary would free
    // the text at the end of the statement and leave a dangling pointer.
    HRESULT get_DefaultCurrencySymbol(BSTR* symbol) override
    {
        *symbol = CComBSTR(L"$").Detach();
        return S_OK;
    }
    HRESULT get_DefaultDateFormat(LONG* format) override
    {
        *format = 1;
        return S_OK;
    }
    // All seven pointers are written through without a check, so the caller must supply each of
    // them.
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

    HRESULT get_Properties(IDocumentProperties**) override { return E_NOTIMPL; }
    HRESULT get_IsModified(VARIANT_BOOL* value) override
    {
        *value = modified ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Only VARIANT_TRUE, which is -1, sets the flag; another value, 1 included, clears it. A test
    // can also reset the field directly between steps.
    HRESULT put_IsModified(VARIANT_BOOL value) override
    {
        modified = value == VARIANT_TRUE;
        return S_OK;
    }
    HRESULT DeleteContents(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT GetCustomNamesMap(ICustomNamesMap** map) override
    {
        // As with the parameters map, the custom names map is reached as another interface of the
        // control, with the reference added by QueryInterface.
        return control_->QueryInterface(ICustomNamesMap::iid, reinterpret_cast<void**>(map));
    }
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
    HRESULT ShowSubHelp(BSTR folder, BSTR file) override
    {
        // The two parts are joined without a separator: "help/" and "grid.htm" are stored as
        // "help/grid.htm", so the folder must bring its own slash. Null parts count as empty, and
        // repeated calls are appended, which keeps the order and number of requests.
        helpPages.push_back(std::wstring(folder ? folder : L"") + std::wstring(file ? file : L""));
        return S_OK;
    }
    HRESULT ShowTabletHelp(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT SetRedraw(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT SetGuid(BSTR) override { return E_NOTIMPL; }
    HRESULT BeginTransaction(BSTR) override { return E_NOTIMPL; }
    HRESULT EndTransaction() override { return E_NOTIMPL; }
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
    // Serves both font queries, so group and ordinary tasks differ only in the FontDouble passed
    // in. The name is a fresh BSTR that the caller frees.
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

    // Not owned. The fixture's TearDown releases its document before its control for this reason.
    IGanttChartControl* control_;
};

} // namespace rux::sheets::tests
