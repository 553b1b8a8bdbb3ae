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
    for (const ColumnLookupScope::Asked& asked : scope->asked_)
        if (asked.id == id && *asked.text == id) {
            *col = asked.col;
            return S_OK;
        }
    HRESULT hr = S_OK;
    auto found = scope->columns_.find(std::wstring_view(id));
    if (found == scope->columns_.end()) {
        if (hr = sheet->GetColFromID(CComBSTR(id), col); FAILED(hr))
            return hr;
        found = scope->columns_.emplace(id, *col).first;
    }
    *col = found->second;
    // Only a few texts are asked for: a caller asking with ever new ones finds them in the map.
    constexpr std::size_t kMostAsked = 32;
    if (scope->asked_.size() < kMostAsked)
        scope->asked_.push_back({id, &found->first, found->second});
    return hr;
}

} // namespace rux::taskscope
