/*
 * Ties the project view to one sheet of the open document through its opening, creation, saving
 * and closing. Opening looks for a tagged sheet, binds it or has a new one made, then sets it up
 * and starts the fill; closing takes the event sink off, deletes the sheet and empties the rows.
 * The bound sheet, its identifier and the row state live in the context, so the running fill has
 * to be cancelled before the sheet or the rows are let go.
 */
#include "addins/taskscope/sheet/SheetBinding.h"

#include "addins/taskscope/sheet/ColumnsLayout.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "common/files/WidePath.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cwchar>
#include <filesystem>
#include <string>
#include <system_error>

namespace rux::taskscope {

namespace {

HRESULT AdviseSheet(SheetContext& context)
{
    return context.sheetHandler != nullptr ? context.shared.sheetEvents.Advise(context.sheet, *context.sheetHandler)
                                           : S_OK;
}

HRESULT UnadviseSheet(SheetContext& context)
{
    return context.shared.sheetEvents.Unadvise();
}

// The fill is cancelled first, as its later slices would work on the lists emptied here. Clearing
// filledFor makes the next opening fill again, even for the same file.
void ForgetRows(SheetContext& context)
{
    CancelFill(context);
    context.filledFor.clear();
    context.nextRow = -1;
    context.rows.Clear();
    context.pendingRows.Clear();
    context.pendingCosts.Clear();
    context.pendingResources.Clear();
}

// A failed read gives false along with the error; the tag is compared with its case.
HRESULT IsProjectView(IGrid* sheet, bool* found)
{
    CComPtr<IAttributes> attributes;
    CComBSTR value;
    HRESULT hr = sheet->get_Attributes(&attributes);
    if (SUCCEEDED(hr) && attributes)
        hr = attributes->GetAttribute(CComBSTR(L"ProgID"), &value);
    *found = SUCCEEDED(hr) && value.m_str != nullptr && std::wcscmp(value.m_str, kTaskscopeTag) == 0;
    return hr;
}

HRESULT Bind(SheetContext& context, IGrid* sheet)
{
    if (context.sheet) {
        UnadviseSheet(context);
        context.sheet.Release();
    }
    context.sheet = sheet;
    HRESULT hr = AdviseSheet(context);
    if (SUCCEEDED(hr))
        hr = sheet->get_ID(&context.sheetId);
    if (SUCCEEDED(hr))
        hr = sheet->ClearRange(-1, -1, -1, -1, VARIANT_FALSE);
    if (SUCCEEDED(hr))
        hr = sheet->put_SheetName(context.shared.sheetName);
    if (SUCCEEDED(hr))
        hr = sheet->put_EnableEdit(VARIANT_TRUE);
    if (SUCCEEDED(hr))
        hr = sheet->put_GanttChartView(gcTaskscope);
    if (SUCCEEDED(hr))
        hr = sheet->get_ID(&context.sheetId);
    return hr;
}

// Gives no result: callers test context.sheet, which is set before the event sink and the tag, so
// a sheet whose later steps failed still counts as bound.
void CreateTaskscopeSheet(SheetContext& context)
{
    if (context.sheet) {
        if (FAILED(UnadviseSheet(context)))
            return;
        context.sheet.Release();
    }
    CComPtr<IGrid> sheet;
    if (FAILED(context.grids->Add(context.shared.sheetName, &sheet)) || !sheet)
        return;
    context.sheet = sheet;
    if (FAILED(AdviseSheet(context)))
        return;
    CComPtr<IAttributes> attributes;
    if (FAILED(sheet->get_Attributes(&attributes)) || !attributes ||
        FAILED(attributes->SetAttribute(CComBSTR(L"ProgID"), CComBSTR(kTaskscopeTag))) ||
        FAILED(sheet->get_ID(&context.sheetId)) || FAILED(sheet->put_EnableEdit(VARIANT_TRUE)))
        return;
    sheet->put_GanttChartView(gcTaskscope);
}

// The first sheet of the document tagged as the project view; none when no sheet is.
HRESULT FindProjectView(SheetContext& context, LONG count, IGrid** found)
{
    // Sheets count from 1. One that cannot be fetched is passed over, but a failed tag read ends
    // the search with its error, so that OnFileOpen does not create a second sheet beside one that
    // may be the view.
    for (LONG position = 1; position <= count; ++position) {
        CComPtr<IGrid> sheet;
        if (FAILED(context.grids->Item(position, &sheet)) || !sheet)
            continue;
        bool tagged = false;
        if (HRESULT hr = IsProjectView(sheet, &tagged); FAILED(hr))
            return hr;
        if (tagged) {
            *found = sheet.Detach();
            return S_OK;
        }
    }
    return S_OK;
}

// A document's file name as an absolute, normal path, so that the two names one opening is announced
// with compare equal; empty for no name.
std::wstring AbsoluteDocumentPath(const wchar_t* fileName)
{
    if (fileName == nullptr || *fileName == L'\0')
        return {};
    const std::filesystem::path path = common::PathFromWide(fileName);
    std::error_code failed;
    const std::filesystem::path absolute = path.empty() ? path : std::filesystem::absolute(path, failed);
    // C:\Plans\old\..\a.x, for example, becomes C:\Plans\a.x. Case is kept, so names that differ
    // only in case count as two files; when no path can be made, the name is used as given.
    const std::wstring normal = failed || absolute.empty() ? std::wstring()
                                                           : common::WideFromPath(absolute.lexically_normal());
    return normal.empty() ? std::wstring(fileName) : normal;
}

} // namespace

HRESULT OnFileOpen(SheetContext& context, const wchar_t* fileName)
{
    const std::wstring opened = AbsoluteDocumentPath(fileName);
    // Worked out before ForgetRows, which clears filledFor. An unnamed document does not match, so
    // it is filled at each announcement.
    const bool shownBefore = context.documentOpen && !opened.empty() && opened == context.filledFor;
    LONG count = 0;
    HRESULT hr = context.grids->get_Count(&count);
    if (FAILED(hr)) {
        ForgetRows(context);
        context.documentOpen = true;
        return hr;
    }
    CComPtr<IGrid> sheet;
    hr = FindProjectView(context, count, &sheet);
    // The same document announced again while its rows show on the sheet they were filled into.
    if (SUCCEEDED(hr) && shownBefore && sheet && context.sheet && context.sheet.IsEqualObject(sheet))
        return S_OK;
    ForgetRows(context);
    context.documentOpen = true;
    if (FAILED(hr))
        return hr;
    if (sheet) {
        if (hr = Bind(context, sheet); FAILED(hr))
            return hr;
    } else {
        CreateTaskscopeSheet(context);
    }
    if (context.sheet) {
        SetUpTaskscopeSheet(context);
        FillSheetInSlices(context);
        // Set after ForgetRows has emptied it. The fill may still be running in slices; a repeated
        // announcement then returns above without cancelling it.
        context.filledFor = opened;
    }
    return S_OK;
}

HRESULT OnCreateNewDocument(SheetContext& context)
{
    // filledFor stays empty from here, so the next opening fills the sheet whatever file it names.
    ForgetRows(context);
    CreateTaskscopeSheet(context);
    if (context.sheet)
        SetUpTaskscopeSheet(context);
    context.documentOpen = true;
    return S_OK;
}

HRESULT OnFileSave(SheetContext& context)
{
    // The document keeps the sheet as it shows when filled.
    FinishFill(context);
    if (context.sheet)
        WriteColumnsLayout(context.sheet);
    return S_OK;
}

HRESULT ReleaseSheet(SheetContext& context, bool deleteFromDocument)
{
    CancelFill(context);
    if (!context.sheet)
        return S_OK;
    // The sink goes before the sheet is deleted, so the deletion sends no events to the handler;
    // if it cannot be taken off, the sheet stays bound and in the document.
    if (HRESULT hr = UnadviseSheet(context); FAILED(hr))
        return hr;
    if (deleteFromDocument && context.grids)
        context.grids->Delete(context.sheetId);
    context.sheet.Release();
    return S_OK;
}

HRESULT OnFileClose(SheetContext& context)
{
    context.documentOpen = false;
    ReleaseSheet(context, true);
    ForgetRows(context);
    return S_OK;
}

HRESULT OnResetCaptionCells(SheetContext& context)
{
    if (context.sheet)
        WriteCaptionCells(context);
    return S_OK;
}

} // namespace rux::taskscope
