#pragma once
// The grid's two in-place editors, an edit box and a drop-down list, each a
// child window of the grid that it subclasses, with the parameter object the
// container fills before the editor opens and reads when it closes. Both live
// inside the grid: their parameter objects count references on the grid.

#include "interfaces/RuxSimpleGrid/RuxSimpleGridLibDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/win/windows/WindowApi.h"

#include <optional>
#include <string>
#include <vector>

namespace rux::simplegrid {

// What an editor asks of the grid it belongs to.
class GridEditorHost {
public:
    virtual HRESULT CloseEditor(VARIANT_BOOL saveChanges) = 0;

protected:
    ~GridEditorHost() = default;
};

class GridEditor {
public:
    GridEditor(GridEditorHost& host) : host_(host) {}
    virtual ~GridEditor();
    GridEditor(const GridEditor&) = delete;
    GridEditor& operator=(const GridEditor&) = delete;

    // Loads the parameters into the window and shows it over the cell with the focus.
    virtual void ShowAtCell(const RECT& cell);
    virtual void HideEditor();
    virtual bool CreateEditorWindow(HWND parent, int id) = 0;
    virtual _CellEditorType EditorKind() const = 0;
    virtual RECT AdjustEditorRect(const RECT& cell) const = 0;
    // save: the window's state into the parameters; otherwise the parameters into the window.
    virtual void ExchangeParams(bool save) = 0;
    virtual IDispatch* Params() = 0;

    HWND Window() const { return window_; }

protected:
    // Creates the child window and routes its messages through this editor first.
    bool CreateSubclassed(HWND parent, const wchar_t* className, DWORD style, int id);
    // Enter closes with the text saved and Escape without, unless the editor lets the window have them.
    virtual bool TakesEnterAndEscape() const { return true; }

    GridEditorHost& host_;
    HWND window_ = nullptr;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DialogCode(WPARAM wParam, LPARAM lParam);

    WNDPROC classProcedure_ = nullptr;
};

class EditParams : public ComEmbeddedObject<DispatchImpl<ISimpleGridEditParam>> {
public:
    explicit EditParams(IUnknown* owner) : ComEmbeddedObject(owner) {}

    HRESULT get_Text(BSTR* text) override;
    HRESULT put_Text(BSTR text) override;
    HRESULT get_IsNumber(VARIANT_BOOL* isNumber) override;
    HRESULT put_IsNumber(VARIANT_BOOL isNumber) override;
    HRESULT get_MaxLength(LONG* maxLength) override;
    HRESULT put_MaxLength(LONG maxLength) override;

    std::optional<std::wstring> text;
    VARIANT_BOOL isNumber = VARIANT_FALSE;
    LONG maxLength = 0;
};

class ComboParams : public ComEmbeddedObject<DispatchImpl<ISimpleGridComboParam>> {
public:
    explicit ComboParams(IUnknown* owner) : ComEmbeddedObject(owner) {}

    HRESULT AddItem(LONG id, BSTR text) override;
    HRESULT get_Selection(LONG* id) override;
    HRESULT put_Selection(LONG id) override;
    HRESULT get_Text(BSTR* text) override;
    HRESULT put_Text(BSTR text) override;

    struct Item {
        LONG id;
        std::optional<std::wstring> text;
    };
    std::vector<Item> items;
    LONG selection = -1;
    std::optional<std::wstring> text;
};

class EditEditor : public GridEditor {
public:
    EditEditor(GridEditorHost& host, IUnknown* owner) : GridEditor(host), params(owner) {}

    bool CreateEditorWindow(HWND parent, int id) override;
    _CellEditorType EditorKind() const override { return etEdit; }
    RECT AdjustEditorRect(const RECT& cell) const override;
    void ExchangeParams(bool save) override;
    IDispatch* Params() override { return &params; }

    EditParams params;
};

class ComboEditor : public GridEditor {
public:
    ComboEditor(GridEditorHost& host, IUnknown* owner) : GridEditor(host), params(owner) {}

    bool CreateEditorWindow(HWND parent, int id) override;
    _CellEditorType EditorKind() const override { return etCombo; }
    RECT AdjustEditorRect(const RECT& cell) const override;
    void ExchangeParams(bool save) override;
    IDispatch* Params() override { return &params; }

    ComboParams params;

protected:
    bool TakesEnterAndEscape() const override;
};

} // namespace rux::simplegrid
