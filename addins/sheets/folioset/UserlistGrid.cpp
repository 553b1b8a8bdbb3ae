/*
 * Connects user sheets to the main program and keeps their formula cells evaluated. Connecting
 * holds the host, makes the script host and then the evaluator, value types and editor that every
 * edit goes through. Selecting a sheet makes it current, and the grid events that follow act on
 * that sheet alone, answering S_FALSE when there is none. CustomFunction puts cells on the sheet's
 * formula list, edits and keys change it, and saving or disconnecting writes the lists to the
 * document.
 */
#include "addins/sheets/folioset/UserlistGrid.h"

#include "addins/sheets/folioset/UserSheetKeys.h"
#include "addins/sheets/formulas/ScriptHost.h"
#include "addins/sheets/frame/HelpPage.h"
#include "addins/sheets/frame/SheetAttributes.h"

#include <memory>
#include <string>

using rux::formulas::CreateScriptHost;
using rux::formulas::CurrentEnteredValueLocale;
using rux::formulas::EnteredValueTypes;
using rux::formulas::FormulaCellEditor;
using rux::formulas::FormulaCellList;
using rux::formulas::FormulaEvaluator;

namespace rux::sheets {

namespace {

const SheetListTexts kUserSheetTexts{kUserlistsTag,        L"miAddUserSheet",      L"sAddUserSheetTip",
                                     L"miDeleteUserSheet", L"sDeleteUserSheetTip", L"sDeleteUserSheet"};

} // namespace

UserlistGrid::UserlistGrid() : frame_(kUserSheetTexts, *this) {}

UserlistGrid::~UserlistGrid() = default;

HRESULT UserlistGrid::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**)
{
    // A failure takes back what the connection made.
    const HRESULT hr = Connect(application);
    if (FAILED(hr))
        OnDisconnection(ext_dm_HostShutdown, nullptr);
    return hr;
}

HRESULT UserlistGrid::Connect(IDispatch* application)
{
    SheetAddinHost& host = frame_.host;
    if (HRESULT hr = host.Hold(application); FAILED(hr))
        return hr;
    // The evaluator first: without it the add-in does not connect at all.
    if (!script_) {
        // The script host survives a disconnection, so a later connection uses the same one.
        if (FAILED(CreateScriptHost(host.Window(), &script_)) || !script_)
            return E_FAIL;
    }
    if (HRESULT hr = frame_.AddCommand(L"sUserListView", L"Userlist"); FAILED(hr))
        return hr;
    if (HRESULT hr = host.HoldSheets(); FAILED(hr))
        return hr;
    host.document->GetCustomNamesMap(&customNames_);
    // Needs the sheets and custom names obtained above, and must itself exist before the editor,
    // which is handed it by reference.
    evaluator_ = std::make_unique<FormulaEvaluator>(script_, host.sheets, customNames_);
    valueTypes_ = std::make_unique<EnteredValueTypes>(CurrentEnteredValueLocale());
    editor_ = std::make_unique<FormulaCellEditor>(*evaluator_, *valueTypes_);
    frame_.BindOwnSheets();
    return frame_.AdviseDocument();
}

HRESULT UserlistGrid::OnDisconnection(ext_DisconnectMode, SAFEARRAY**)
{
    // The sheets stay in the document, their formula lists written for its next save.
    formulas_.WriteAll();
    // Must come after the write, since clearing drops the lists without saving them.
    formulas_.Clear();
    for (const CComPtr<IGrid>& sheet : frame_.ownSheets) {
        sheet->put_EnableEdit(VARIANT_FALSE);
        sheet->put_EnableFormatingBar(VARIANT_FALSE);
        frame_.UnadviseSheet(sheet);
    }
    frame_.ownSheets.clear();
    currentSheet_.Release();
    customNames_.Release();
    // Released in the reverse order of their making, so the editor goes before the two objects it
    // was given by reference.
    editor_.reset();
    valueTypes_.reset();
    evaluator_.reset();
    // The clean-up goes on whatever this returns; its result is the one reported at the end.
    const HRESULT hr = frame_.host.RemoveCommand();
    frame_.ReleaseMenu();
    frame_.host.UnadviseDocument();
    frame_.host.Forget();
    return hr;
}

HRESULT UserlistGrid::AddUserSheet()
{
    SheetAddinHost& host = frame_.host;
    // With no sheets held there is nothing to add to, and the command ends quietly with success.
    if (!host.sheets)
        return S_OK;
    const CComBSTR caption = host.Translate(L"sUserSheetCaption");
    // The number is one more than the add-in's sheets at present: with two sheets and the caption
    // "Sheet" the new one is named "Sheet 3".
    const std::wstring name = (caption.m_str != nullptr ? std::wstring(caption.m_str, caption.Length()) : L"") + L" " +
                              std::to_wstring(frame_.ownSheets.size() + 1);
    CComPtr<IGrid> sheet;
    if (HRESULT hr = host.sheets->Add(CComBSTR(name), &sheet); FAILED(hr) || !sheet)
        return FAILED(hr) ? hr : E_FAIL;
    sheet->put_EnableEdit(VARIANT_TRUE);
    sheet->put_EnableFormatingBar(VARIANT_TRUE);
    WriteSheetAttribute(sheet, kProgIdAttribute, kUserlistsTag);
    frame_.AdviseSheet(sheet);
    frame_.ownSheets.push_back(sheet);
    sheet->put_SheetName(CComBSTR(name));
    sheet->put_Active(VARIANT_TRUE);
    host.MarkModified();
    if (currentSheet_) {
        currentSheet_->put_Col(-1);
        currentSheet_->put_Row(-1);
        CComBSTR font;
        currentSheet_->get_DefaultFontName(&font);
        currentSheet_->put_FontName(font);
    }
    return S_OK;
}

HRESULT UserlistGrid::OnSelectSheet(LONG id)
{
    // Released first, so a failed lookup leaves no current sheet rather than the previous one.
    currentSheet_.Release();
    frame_.currentSheetId = id;
    if (frame_.host.sheets)
        frame_.host.sheets->ItemByID(id, &currentSheet_);
    ShowHelpPage(frame_.host.document, L"UserSheetPage.html");
    if (currentSheet_)
        SetUpSelectedSheet();
    return S_OK;
}

void UserlistGrid::SetUpSelectedSheet()
{
    IGrid* sheet = currentSheet_;
    // Drawing is off until the end of the set-up, so the steps between don't show one by one.
    sheet->put_ReDraw(VARIANT_FALSE);
    sheet->put_Col(-1);
    sheet->put_Row(-1);
    sheet->put_AllowUserFormulas(VARIANT_TRUE);
    sheet->put_AutoCalc(VARIANT_TRUE);
    sheet->put_Protect(VARIANT_FALSE);
    sheet->put_AutoClipboard(VARIANT_FALSE);
    RecalculateFormulaCells();
    sheet->put_EditMode(VARIANT_FALSE);
    ApplyCustomNames();
    // Set after the recalculation, whose own edits could use the flag up. The names are thus
    // applied once more when the user's first edit ends.
    namesPending_ = true;
    sheet->put_ReDraw(VARIANT_TRUE);
}

HRESULT UserlistGrid::OnDeselectSheet()
{
    currentSheet_.Release();
    return S_OK;
}

HRESULT UserlistGrid::OnFileSave()
{
    // The lists stay in memory after the write, as the user goes on working.
    formulas_.WriteAll();
    return S_OK;
}

void UserlistGrid::ApplyCustomNames()
{
    LONG count = 0;
    if (!customNames_ || !currentSheet_ || FAILED(customNames_->get_CustomNamesCount(&count)))
        return;
    for (LONG index = 0; index < count; ++index) {
        CComBSTR name, value;
        // A name that can't be read is skipped and the rest are still applied.
        if (SUCCEEDED(customNames_->GetParameterByIndex(index, &name, &value)))
            currentSheet_->SetCustomName(name, value);
    }
}

void UserlistGrid::RecalculateFormulaCells()
{
    if (!currentSheet_)
        return;
    // The list changes while the cells are evaluated again: the loop works on the cells listed at the start.
    const std::vector<rux::formulas::FormulaCell> cells = formulas_.ListOf(currentSheet_).Cells();
    for (const rux::formulas::FormulaCell& cell : cells) {
        // Entering and leaving edit mode sends the cell down the same path as a user's edit, which
        // evaluates it again.
        EditMode(cell.column, cell.row, 1);
        EditMode(cell.column, cell.row, 0);
    }
}

HRESULT UserlistGrid::EditMode(LONG col, LONG row, SHORT mode)
{
    if (!currentSheet_ || !editor_)
        return S_FALSE;
    // This reference keeps the sheet alive if currentSheet_ is released while the editor runs.
    CComPtr<IGrid> sheet = currentSheet_;
    if (mode == 1) {
        editor_->EnterEditMode(sheet, col, row);
        return S_OK;
    }
    // Any mode other than 1 counts as leaving. The callback clears the flag before applying the
    // names, so they are applied once per selection, not after every edit.
    editor_->LeaveEditMode(sheet, col, row, formulas_.ListOf(sheet), [this] {
        if (namesPending_) {
            namesPending_ = false;
            ApplyCustomNames();
        }
    });
    return S_OK;
}

HRESULT UserlistGrid::CustomFunction(LONG col, LONG row, ValueStatusConstants* status)
{
    if (!currentSheet_)
        return S_FALSE;
    if (status != nullptr)
        *status = ValueStatusOK;
    // This is how a cell gets on the list that RecalculateFormulaCells later works through.
    formulas_.ListOf(currentSheet_).Add({col, row});
    return S_OK;
}

HRESULT UserlistGrid::KeyDown(SHORT* key, SHORT shift)
{
    if (!currentSheet_)
        return S_FALSE;
    // Without a key there is nothing to run, yet the event still counts as handled.
    if (key != nullptr) {
        CComPtr<IGrid> sheet = currentSheet_;
        RunSheetKey(sheet, *key, shift, formulas_.ListOf(sheet));
    }
    return S_OK;
}

} // namespace rux::sheets
