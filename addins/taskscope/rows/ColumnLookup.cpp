#include "addins/taskscope/rows/ColumnLookup.h"

#include "platform/oleaut/text/ComBstr.h"

#include <string_view>

namespace rux::taskscope {

namespace {

// The innermost open scope; the sheet's events all run on the user-interface thread.
ColumnLookupScope* g_innermost = nullptr;

} // namespace

ColumnLookupScope::ColumnLookupScope(IGrid* sheet) : sheet_(sheet), outer_(g_innermost)
{
    g_innermost = this;
}

ColumnLookupScope::~ColumnLookupScope()
{
    g_innermost = outer_;
}

HRESULT LookUpColumn(IGrid* sheet, const wchar_t* id, LONG* col)
{
    // The outermost scope of the sheet keeps the answers, so that inner ones share them.
    ColumnLookupScope* scope = nullptr;
    for (ColumnLookupScope* open = g_innermost; open != nullptr; open = open->outer_)
        if (open->sheet_ == sheet)
            scope = open;
    if (scope == nullptr || sheet == nullptr)
        return sheet != nullptr ? sheet->GetColFromID(CComBSTR(id), col) : E_POINTER;
    if (auto found = scope->columns_.find(std::wstring_view(id)); found != scope->columns_.end()) {
        *col = found->second;
        return S_OK;
    }
    const HRESULT hr = sheet->GetColFromID(CComBSTR(id), col);
    if (SUCCEEDED(hr))
        scope->columns_.emplace(id, *col);
    return hr;
}

} // namespace rux::taskscope
