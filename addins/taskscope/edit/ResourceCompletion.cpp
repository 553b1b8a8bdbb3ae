#include "addins/taskscope/edit/ResourceCompletion.h"

#include "addins/taskscope/edit/ItemWords.h"
#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "platform/controls/CommonControls.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"

#include <functional>
#include <string_view>

namespace rux::taskscope {

namespace {

std::wstring Text(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

bool IsSheetEditor(HWND window)
{
    wchar_t name[64] = {};
    return window != nullptr && GetClassNameW(window, name, 64) > 0 && std::wstring_view(name) == kSheetEditorClass;
}

// The index of the character at the editor's caret.
long CaretIndex(HWND editor)
{
    POINT caret{};
    GetCaretPos(&caret);
    const LRESULT result = SendMessageW(editor, EM_CHARFROMPOS, 0, MAKELPARAM(WORD(caret.x), WORD(caret.y)));
    return result < 0 ? 0 : static_cast<long>(LOWORD(result));
}

bool IsNavigationKey(short key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP || key == VK_DOWN;
}

// The word at the caret gives way to the name: the one the list moves to by a key, or the one clicked.
// The operation cell is the active cell.
void ReplaceWord(SheetContext& context, EditState& state, const std::function<std::wstring()>& nameOf)
{
    IGrid* sheet = context.sheet;
    state.navigating = true;
    CComBSTR text;
    sheet->get_Text(&text);
    state.itemText = Text(text);
    const long caret = CaretIndex(state.editWindow);
    const auto start = static_cast<std::size_t>(FindItemStart(state.itemText, caret - 1, true));
    const auto end = static_cast<std::size_t>(std::max(FindItemEnd(state.itemText, caret), static_cast<long>(start)));
    const std::wstring name = nameOf();
    const std::wstring replaced = state.itemText.substr(0, start) + name + state.itemText.substr(end);
    state.list.SelectItem(-1);
    sheet->put_Text(CComBSTR(replaced.c_str()));
    LONG length = 0;
    if (SUCCEEDED(sheet->get_SelLength(&length)))
        sheet->put_SelStart(length);
    state.navigating = false;
}

// Points the operation cell at the active cell, the one being edited.
void PointAtActiveCell(IGrid* sheet)
{
    LONG row = 0;
    LONG col = 0;
    sheet->get_ActiveRow(&row);
    sheet->get_ActiveCol(&col);
    sheet->put_Col(col);
    sheet->put_Row(row);
}

// A name clicked in the list is entered as the keys enter one; the edit stays open in its cell.
void EnterClickedName(SheetContext& context, EditState& state, const std::wstring& name)
{
    if (context.sheet == nullptr || state.editWindow == nullptr || name.empty())
        return;
    CellPositionScope keep(context.sheet);
    PointAtActiveCell(context.sheet);
    ReplaceWord(context, state, [&] { return name; });
    if (IsWindow(state.editWindow))
        SetFocus(state.editWindow);
}

} // namespace

void CloseCompletionList(EditState& state)
{
    state.list.Hide();
    state.editWindow = nullptr;
    state.listClosed = true;
    state.list.picked = nullptr;
    state.list.Destroy();
}

void FillResourceList(SheetContext& context, DropListWnd& list)
{
    std::vector<std::wstring>& names = list.AllItems();
    names.clear();
    list.ClearShownItems();
    CComPtr<IResources> resources;
    LONG count = 0;
    if (FAILED(context.document->get_Resources(&resources)) || resources == nullptr ||
        FAILED(resources->get_Count(&count)))
        return;
    names.reserve(static_cast<std::size_t>(std::max<LONG>(0, count)));
    for (LONG at = 0; at < count; ++at) {
        CComPtr<IResource> resource;
        CComBSTR name;
        if (FAILED(resources->Item(at, &resource)) || resource == nullptr || FAILED(resource->get_Name(&name)))
            return;
        names.push_back(Text(name));
    }
    SortItems(names);
}

HRESULT OnEditChange(SheetContext& context, EditState& state, LONG col, LONG row)
{
    if (context.sheet == nullptr || col != ColumnOf(context.sheet, L"Resources"))
        return S_OK;
    const HWND focus = GetFocus();
    if (!IsSheetEditor(focus))
        return S_OK;
    CellPositionScope keep(context.sheet);
    // A cell left by Enter alone keeps no list: the list of an editor that is gone starts again.
    if (!state.listClosed && state.editWindow != focus)
        CloseCompletionList(state);
    if (state.listClosed) {
        state.editWindow = focus;
        if (!state.list.Create(focus))
            return S_FALSE;
        state.list.picked = [&context, &state](const std::wstring& name) { EnterClickedName(context, state, name); };
        FillResourceList(context, state.list);
        SetFocus(state.list.Handle());
        state.listClosed = false;
        return S_OK;
    }
    CComBSTR text;
    HRESULT hr = context.sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = context.sheet->put_Row(row);
    if (SUCCEEDED(hr))
        hr = context.sheet->get_Text(&text);
    if (FAILED(hr))
        return hr;
    state.itemText = Text(text);
    if (state.navigating)
        return S_OK;
    const long caret = CaretIndex(state.editWindow);
    const long start = FindItemStart(state.itemText, caret - 1, false);
    const long end = std::max(FindItemEnd(state.itemText, caret), start);
    state.list.ShowMatches(
        -1, state.itemText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), false);
    return S_OK;
}

HRESULT OnHandleKeyDown(SheetContext& context, EditState& state, short key, VARIANT_BOOL* handled)
{
    if (handled == nullptr)
        return E_POINTER;
    *handled = VARIANT_FALSE;
    state.lastKey = key;
    if (context.sheet == nullptr || !state.list.Visible())
        return S_OK;
    CellPositionScope keep(context.sheet);
    PointAtActiveCell(context.sheet);
    if (key == VK_RETURN) {
        // Enter closes the list and goes on to the cell, which takes the names as typed and picked.
        CloseCompletionList(state);
    } else if (key == VK_ESCAPE) {
        CloseCompletionList(state);
        *handled = VARIANT_TRUE;
    } else if (IsNavigationKey(key)) {
        ReplaceWord(context, state, [&] { return state.list.Navigate(key); });
        *handled = VARIANT_TRUE;
    }
    // A key the list took goes no further: it ends no edit.
    if (*handled == VARIANT_TRUE)
        state.lastKey = 0;
    return S_OK;
}

} // namespace rux::taskscope
