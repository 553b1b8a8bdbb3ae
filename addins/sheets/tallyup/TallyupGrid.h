#pragma once
// The total-cost add-in: one sheet in the open document, tagged "Tallyup",
// rebuilt from the task tree whenever it is selected, and a tool-bar command
// that shows or rebuilds it. The sheet leaves the document when the document
// is closed and when the add-in is disconnected.

#include "addins/sheets/frame/SheetAddinHost.h"
#include "addins/sheets/tallyup/CostSheetFiller.h"
#include "addins/skeleton/AddinObject.h"

namespace rux::sheets {

inline constexpr const wchar_t* kTallyupTag = L"Tallyup";

class TallyupGrid final : public rux::addin::AddinObject, private _IDocumentEventsHandler {
public:
    TallyupGrid();
    ~TallyupGrid() override;

    HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst,
                         SAFEARRAY** custom) override;
    HRESULT OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override;

    // For tests: the bound sheet (null when none) and the last fill's rows.
    IGrid* CostSheet() const { return costSheet_; }
    LONG CostSheetId() const { return costSheetId_; }
    LONG NextRow() const { return nextRow_; }
    bool SheetConnected() const { return sheetEvents_.IsAdvised(); }

private:
    // Document events.
    HRESULT CreateNewDocument() override { return CreateCostSheet(); }
    HRESULT FileOpen(BSTR) override { return BindCostSheet(); }
    HRESULT FileClose(BSTR) override { return RemoveCostSheet(); }

    class CommandEvents : public _ICommandEventsHandler {
    public:
        explicit CommandEvents(TallyupGrid& addin) : addin_(addin) {}
        HRESULT Click() override { return addin_.CommandClick(); }
        HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;

    private:
        TallyupGrid& addin_;
    };

    // A selection of the sheet rebuilds it.
    class SheetEvents : public _IGridEventsHandler {
    public:
        explicit SheetEvents(TallyupGrid& addin) : addin_(addin) {}
        HRESULT SelectSheet(LONG) override { return addin_.FillCostSheet(); }

    private:
        TallyupGrid& addin_;
    };

    HRESULT CommandClick();

    HRESULT Connect(IDispatch* application);
    HRESULT CreateCostSheet();
    HRESULT BindCostSheet();
    HRESULT FillCostSheet();
    // Deletes the bound sheet from the document and forgets it.
    HRESULT RemoveCostSheet();
    void UnbindCostSheet();
    HRESULT BindSheet(IGrid* sheet);

    SheetAddinHost host_;
    CComPtr<ITaskTree> tree_;
    CComPtr<IGrid> costSheet_;
    LONG costSheetId_ = -1;
    CComBSTR sheetName_;
    CostSheetTexts texts_;
    LONG nextRow_ = 0;
    // Set for the add-in's own refills (the command on the active sheet, a
    // sheet made while a document opens), which show no help page; cleared
    // once the refill has run.
    bool refillRequested_ = false;
    CommandEvents commandHandler_{*this};
    SheetEvents sheetHandler_{*this};
    rux::addin::EventSink<_IGridEvents> sheetEvents_;
};

} // namespace rux::sheets
