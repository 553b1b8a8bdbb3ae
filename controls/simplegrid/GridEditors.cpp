/*
 * Moves cell values between parameter objects, which COM callers fill and read, and real edit and
 * combo box child windows. CreateEditorWindow has to succeed first; ShowAtCell then loads the
 * parameters into the window, places it over the cell and focuses it. While it is open, its
 * messages pass through Procedure, which answers WM_GETDLGCODE itself and leaves the rest to the
 * window class. Enter and Escape only call the host's CloseEditor. HideEditor saves nothing, so
 * ExchangeParams(true) has to be called for the parameters to take over what the user entered.
 */
#include "controls/simplegrid/GridEditors.h"

#include "platform/base/TypedHandles.h"
#include "platform/controls/CommonControls.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"

#include <new>

namespace rux::simplegrid {

namespace {

// Takes the length from the BSTR itself, so embedded null characters survive. A null BSTR becomes
// an absent text, an allocated one of length 0 an empty text.
std::optional<std::wstring> CopyOf(BSTR text)
{
    if (text == nullptr)
        return std::nullopt;
    return std::wstring(text, SysStringLen(text));
}

// An absent text goes out as a null BSTR with S_OK, so a null result alone does not mean failure.
// Otherwise the caller receives a new BSTR and has to free it.
HRESULT HandOut(const std::optional<std::wstring>& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (!text)
        return S_OK;
    *out = SysAllocStringLen(text->data(), UINT(text->size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

std::wstring WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(std::size_t(length) + 1, L'\0');
    // The length asked for beforehand may be larger than what is copied, so the string is cut to
    // the copied count, which leaves out the terminator.
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(std::size_t(copied));
    return text;
}

} // namespace

// The editor stands in GWLP_USERDATA of its window.
LRESULT GridEditor::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* editor = reinterpret_cast<GridEditor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The destructor zeroes the pointer but leaves this procedure installed, so a window that
    // outlives its editor ends up here, where classProcedure_ can no longer be reached.
    if (editor == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_GETDLGCODE)
        return editor->DialogCode(wParam, lParam);
    return CallWindowProcW(editor->classProcedure_, window, message, wParam, lParam);
}

// The dialog manager asks this with the key it is about to handle in lParam, or with null for a
// general query. Claiming Enter and Escape keeps it from turning them into the default button or
// Cancel.
LRESULT GridEditor::DialogCode(WPARAM wParam, LPARAM lParam)
{
    const auto* pending = reinterpret_cast<const MSG*>(lParam);
    if (pending == nullptr)
        return DLGC_WANTALLKEYS;
    if (pending->message == WM_KEYDOWN && TakesEnterAndEscape()) {
        if (pending->wParam == WPARAM(VK_RETURN)) {
            host_.CloseEditor(VARIANT_TRUE);
            return DLGC_WANTALLKEYS;
        }
        if (pending->wParam == WPARAM(VK_ESCAPE)) {
            host_.CloseEditor(VARIANT_FALSE);
            return DLGC_WANTALLKEYS;
        }
    }
    return CallWindowProcW(classProcedure_, window_, WM_GETDLGCODE, wParam, lParam);
}

GridEditor::~GridEditor()
{
    // The window may already be gone, destroyed together with its parent.
    if (window_ != nullptr && IsWindow(window_))
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

bool GridEditor::CreateSubclassed(HWND parent, const wchar_t* className, DWORD style, int id)
{
    window_ = CreateWindowExW(0, className, L"", style, 0, 0, 1, 1, parent, HandleFromNumber<HMENU>(std::uint32_t(id)),
                              nullptr, nullptr);
    if (window_ == nullptr)
        return false;
    // The pointer goes in before the procedure is swapped, so that Procedure finds its editor from
    // the first message on.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    classProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GridEditor::Procedure)));
    SendMessageW(window_, WM_SETFONT, SendMessageW(parent, WM_GETFONT, 0, 0), FALSE);
    return true;
}

void GridEditor::ShowAtCell(const RECT& cell)
{
    // Loaded before the window is shown, so it appears with the new cell's content and not the
    // last one's.
    ExchangeParams(false);
    const RECT place = AdjustEditorRect(cell);
    SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_SHOWWINDOW | SWP_NOZORDER);
    SetFocus(window_);
}

void GridEditor::HideEditor()
{
    ShowWindow(window_, SW_HIDE);
}

HRESULT EditParams::get_Text(BSTR* out)
{
    return HandOut(text, out);
}

HRESULT EditParams::put_Text(BSTR value)
{
    text = CopyOf(value);
    return S_OK;
}

HRESULT EditParams::get_IsNumber(VARIANT_BOOL* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = isNumber;
    return S_OK;
}

HRESULT EditParams::put_IsNumber(VARIANT_BOOL value)
{
    isNumber = value;
    return S_OK;
}

HRESULT EditParams::get_MaxLength(LONG* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = maxLength;
    return S_OK;
}

HRESULT EditParams::put_MaxLength(LONG value)
{
    maxLength = value;
    return S_OK;
}

HRESULT ComboParams::AddItem(LONG id, BSTR value)
{
    try {
        // When memory runs out, push_back leaves the list as it was; the exception must not cross
        // the COM call.
        items.push_back(Item{id, CopyOf(value)});
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT ComboParams::get_Selection(LONG* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = selection;
    return S_OK;
}

HRESULT ComboParams::put_Selection(LONG value)
{
    selection = value;
    return S_OK;
}

HRESULT ComboParams::get_Text(BSTR* out)
{
    return HandOut(text, out);
}

HRESULT ComboParams::put_Text(BSTR value)
{
    text = CopyOf(value);
    return S_OK;
}

bool EditEditor::CreateEditorWindow(HWND parent, int id)
{
    if (!CreateSubclassed(parent, WC_EDITW, WS_CHILD | ES_AUTOHSCROLL, id))
        return false;
    SendMessageW(window_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 3));
    return true;
}

RECT EditEditor::AdjustEditorRect(const RECT& cell) const
{
    // Keeps the editor off the grid lines: a cell of {40, 21, 80, 42} gives {42, 22, 79, 40}.
    return RECT{cell.left + 2, cell.top + 1, cell.right - 1, cell.bottom - 2};
}

void EditEditor::ExchangeParams(bool save)
{
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    if (save) {
        params.text = WindowText(window_);
        params.isNumber = (style & ES_NUMBER) ? VARIANT_TRUE : VARIANT_FALSE;
        params.maxLength = LONG(SendMessageW(window_, EM_GETLIMITTEXT, 0, 0));
        return;
    }
    SetWindowTextW(window_, params.text ? params.text->c_str() : L"");
    // Only VARIANT_TRUE (-1) sets the style; another value, even 1, clears it. ES_NUMBER restricts
    // typing, not the text set above.
    const LONG_PTR number = params.isNumber == VARIANT_TRUE ? (style | ES_NUMBER) : (style & ~LONG_PTR(ES_NUMBER));
    SetWindowLongPtrW(window_, GWL_STYLE, number);
    // A limit of 0 means the control's own maximum, so a later save reads that maximum back
    // instead of 0.
    SendMessageW(window_, EM_LIMITTEXT, WPARAM(std::uint32_t(params.maxLength)), 0);
}

bool ComboEditor::CreateEditorWindow(HWND parent, int id)
{
    return CreateSubclassed(parent, WC_COMBOBOXW, WS_CHILD | WS_VSCROLL | CBS_SORT | CBS_DROPDOWNLIST, id);
}

RECT ComboEditor::AdjustEditorRect(const RECT& cell) const
{
    // A combo box's window height includes its dropped list, so the extra 96 pixels are room for
    // the list and not for the closed box.
    return RECT{cell.left, cell.top, cell.right, cell.bottom + 96};
}

bool ComboEditor::TakesEnterAndEscape() const
{
    // While the list is dropped, Enter and Escape belong to it; they close the editor only once
    // the list is up.
    return SendMessageW(window_, CB_GETDROPPEDSTATE, 0, 0) == FALSE;
}

void ComboEditor::ExchangeParams(bool save)
{
    if (save) {
        // Set first, so that a box without a selection saves as -1 and an absent text.
        params.selection = -1;
        params.text.reset();
        const LRESULT current = SendMessageW(window_, CB_GETCURSEL, 0, 0);
        if (current < 0)
            return;
        params.selection = LONG(SendMessageW(window_, CB_GETITEMDATA, WPARAM(current), 0));
        const LRESULT length = SendMessageW(window_, CB_GETLBTEXTLEN, WPARAM(current), 0);
        std::wstring text(std::size_t(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(window_, CB_GETLBTEXT, WPARAM(current), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::size_t(std::max<LRESULT>(length, 0)));
        params.text = std::move(text);
        return;
    }
    SendMessageW(window_, CB_RESETCONTENT, 0, 0);
    for (const ComboParams::Item& item : params.items) {
        const LRESULT index =
            SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text ? item.text->c_str() : L""));
        if (index < 0)
            break;
        // CBS_SORT may put the entry anywhere, so the id is attached at the index the box
        // returned, not at the item's position in params.items.
        SendMessageW(window_, CB_SETITEMDATA, WPARAM(index), LPARAM(item.id));
    }
    if (params.selection == -1) {
        // CB_SELECTSTRING takes the first entry that begins with the text, ignoring case. The text
        // counts only while the selection is -1.
        if (params.text && !params.text->empty())
            SendMessageW(window_, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(params.text->c_str()));
        else
            SendMessageW(window_, CB_SETCURSEL, WPARAM(-1), 0);
        return;
    }
    // Ids have to be searched for because sorting has moved the entries; with duplicate ids the
    // first in sorted order wins, and an unknown id leaves nothing selected.
    const LRESULT count = SendMessageW(window_, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index)
        if (LONG(SendMessageW(window_, CB_GETITEMDATA, WPARAM(index), 0)) == params.selection) {
            SendMessageW(window_, CB_SETCURSEL, WPARAM(index), 0);
            return;
        }
    SendMessageW(window_, CB_SETCURSEL, WPARAM(-1), 0);
}

} // namespace rux::simplegrid
