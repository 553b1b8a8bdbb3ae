#pragma once
// The user-sheets add-in: free sheets of the user's own, tagged "Userlists",
// added, deleted and switched through its command's menu, whose cells take
// values typed in the user's locale and formulas over cells, custom names and
// the chart's sheet functions. Formulas come with documents: they are
// evaluated as expressions only, never run as code.

#include "addins/sheets/folioset/UserSheetFormulas.h"
#include "addins/sheets/formulas/EnteredValueTypes.h"
#include "addins/sheets/formulas/FormulaCellEditor.h"
#include "addins/sheets/formulas/FormulaEvaluator.h"
#include "addins/sheets/frame/SheetListFrame.h"
#include "addins/skeleton/AddinObject.h"

#include <memory>

namespace rux::sheets {

inline constexpr const wchar_t* kUserlistsTag = L"Userlists";

class UserlistGrid final : public rux::addin::AddinObject, private SheetListOwner {
public:
    UserlistGrid();
    ~UserlistGrid() override;

    HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst,
                         SAFEARRAY** custom) override;
    HRESULT OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override;

    // Adds and selects a new user sheet (menu item 0).
    HRESULT AddUserSheet();
    // Copies every custom name of the document into the current sheet.
    void ApplyCustomNames();
    // Evaluates every formula cell of the current sheet again.
    void RecalculateFormulaCells();

    // For tests.
    SheetListFrame& Frame() { return frame_; }
    IGrid* CurrentSheet() const { return currentSheet_; }
    _IGridEventsHandler& SheetEventsForTests() { return sheetHandler_; }
    rux::formulas::FormulaCellList& FormulasOf(IGrid* sheet) { return formulas_.ListOf(sheet); }

private:
    class SheetEventsHandler : public _IGridEventsHandler {
    public:
        explicit SheetEventsHandler(UserlistGrid& addin) : addin_(addin) {}
        HRESULT SelectSheet(LONG id) override { return addin_.OnSelectSheet(id); }
        HRESULT DeselectSheet() override { return addin_.OnDeselectSheet(); }
        HRESULT EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL) override
        {
            return addin_.EditMode(col, row, mode);
        }
        HRESULT CustomFunction(BSTR, SHORT, LONG col, LONG row, ValueStatusConstants* status) override
        {
            return addin_.CustomFunction(col, row, status);
        }
        HRESULT KeyDown(SHORT* key, SHORT shift) override { return addin_.KeyDown(key, shift); }

    private:
        UserlistGrid& addin_;
    };

    // The frame's calls.
    HRESULT AddSheet() override { return AddUserSheet(); }
    HRESULT OnSelectSheet(LONG id) override;
    HRESULT OnDeselectSheet() override;
    bool SheetSelected() const override { return currentSheet_ != nullptr && frame_.currentSheetId != -1; }
    _IGridEventsHandler& SheetEvents() override { return sheetHandler_; }
    HRESULT OnFileSave() override;
    void OnSheetsUnbound() override { formulas_.Clear(); }

    HRESULT EditMode(LONG col, LONG row, SHORT mode);
    HRESULT CustomFunction(LONG col, LONG row, ValueStatusConstants* status);
    HRESULT KeyDown(SHORT* key, SHORT shift);

    HRESULT Connect(IDispatch* application);
    void SetUpSelectedSheet();

    SheetListFrame frame_;
    SheetEventsHandler sheetHandler_{*this};
    CComPtr<IScriptControl> script_;
    CComPtr<ICustomNamesMap> customNames_;
    CComPtr<IGrid> currentSheet_;
    bool namesPending_ = false;
    UserSheetFormulas formulas_;
    std::unique_ptr<rux::formulas::FormulaEvaluator> evaluator_;
    std::unique_ptr<rux::formulas::EnteredValueTypes> valueTypes_;
    std::unique_ptr<rux::formulas::FormulaCellEditor> editor_;
};

} // namespace rux::sheets
