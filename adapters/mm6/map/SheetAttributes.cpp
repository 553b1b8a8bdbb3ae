/*
 * Carries the attributes of sheets between the document's grids and the lists kept in the map,
 * addressing each sheet by its page number, counted from 1. Reading adds one entry per page and
 * applying writes entry n - 1 to page n, so the order of the list is all that ties an entry to its
 * sheet. The older form is organised by attribute name instead: its comma-separated values are cut
 * up here and spread over the pages they mention. When writing, a page whose attributes cannot be
 * reached is passed over, while a failing attribute call ends the work and leaves earlier writes
 * in place.
 */
#include "adapters/mm6/map/SheetAttributes.h"

#include "common/text/TextValues.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <map>
#include <string_view>

using rux::common::ParseInteger;

namespace rux::mm6adapter {

namespace {

std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

// The leading decimal number of a piece; 0 without digits.
LONG LeadingInteger(std::wstring_view piece)
{
    // A view need not end in a null character, which the c_str() parser relies on, hence the copy.
    const std::wstring copy(piece);
    LONG value = 0;
    ParseInteger(copy.c_str(), value);
    return value;
}

// The pieces are views into text, which must outlive them. "1,,2" gives "1", "" and "2", or just
// "1" and "2" with skipEmpty.
std::vector<std::wstring_view> CommaPieces(std::wstring_view text, bool skipEmpty)
{
    std::vector<std::wstring_view> pieces;
    std::size_t start = 0;
    // The "<=" lets a last empty piece through: "a," yields "a" and "", and an empty text yields
    // one empty piece unless skipEmpty is set.
    while (start <= text.size()) {
        std::size_t comma = text.find(L',', start);
        if (comma == std::wstring_view::npos)
            comma = text.size();
        if (!skipEmpty || comma > start)
            pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

// Joins both steps into one result, so that callers writing to pages can skip a page on either
// failure.
HRESULT PageAttributes(IGrids* grids, LONG page, CComPtr<IAttributes>& attributes)
{
    CComPtr<IGrid> grid;
    HRESULT hr = grids->Item(page, &grid);
    if (SUCCEEDED(hr))
        hr = grid->get_Attributes(&attributes);
    return hr;
}

// The sheet is filled only once name, attributes and count are all there. If a single attribute
// fails later, those read before it remain.
HRESULT ReadOneSheet(IGrid* grid, GridsInfoSheet& sheet)
{
    CComBSTR name;
    CComPtr<IAttributes> attributes;
    LONG count = 0;
    HRESULT hr = grid->get_SheetName(&name);
    if (SUCCEEDED(hr))
        hr = grid->get_Attributes(&attributes);
    if (SUCCEEDED(hr))
        hr = attributes->get_Count(&count);
    if (FAILED(hr))
        return hr;
    sheet.name = Text(name);
    for (LONG index = 0; index < count; ++index) {
        CComBSTR attribute, value;
        if (FAILED(hr = attributes->Item(index, &attribute, &value)))
            return hr;
        sheet.attributes.emplace_back(Text(attribute), Text(value));
    }
    return S_OK;
}

// "Formulas": threes of page, first and second number; an incomplete three is
// ignored. Each page's text is gathered first and put once, so a long list
// costs no more than its length.
HRESULT RestoreFormulas(IGrids* grids, std::wstring_view value)
{
    // Empty pieces are kept because position gives meaning: "2,,5" is page 2 with the numbers 0
    // and 5, and dropping the gap would shift all later threes.
    const std::vector<std::wstring_view> numbers = CommaPieces(value, false);
    std::map<LONG, std::pair<CComPtr<IAttributes>, std::wstring>> pages;
    for (std::size_t at = 0; at + 3 <= numbers.size(); at += 3) {
        const LONG page = LeadingInteger(numbers[at]);
        auto found = pages.find(page);
        if (found == pages.end()) {
            CComPtr<IAttributes> attributes;
            if (FAILED(PageAttributes(grids, page, attributes)))
                continue;
            // The page's present text is the starting point, so the restored pairs are added to it
            // and do not replace it.
            CComBSTR formulas;
            if (const HRESULT hr = attributes->GetAttribute(CComBSTR(L"Formulas"), &formulas); FAILED(hr))
                return hr;
            found = pages.emplace(page, std::pair{attributes, Text(formulas)}).first;
        }
        // With "1,3,4,2,5,6,1,7,8" and "9,9" already on page 1, page 1 becomes "9,9,3,4,7,8" and
        // page 2, if empty before, "5,6".
        std::wstring& text = found->second.second;
        if (!text.empty())
            text += L',';
        text +=
            std::to_wstring(LeadingInteger(numbers[at + 1])) + L',' + std::to_wstring(LeadingInteger(numbers[at + 2]));
    }
    // Writing starts only after the whole value is parsed, so a failure while gathering changes no
    // page.
    for (const auto& [page, entry] : pages)
        if (const HRESULT hr = entry.first->SetAttribute(CComBSTR(L"Formulas"), CComBSTR(entry.second)); FAILED(hr))
            return hr;
    return S_OK;
}

// A tag with the value "1,3" becomes the "ProgID" of pages 1 and 3. A later tag naming the same
// page overwrites it.
HRESULT RestoreTag(IGrids* grids, const std::wstring& tag, std::wstring_view pages)
{
    for (std::wstring_view page : CommaPieces(pages, false)) {
        CComPtr<IAttributes> attributes;
        if (FAILED(PageAttributes(grids, LeadingInteger(page), attributes)))
            continue;
        if (const HRESULT hr = attributes->SetAttribute(CComBSTR(L"ProgID"), CComBSTR(tag)); FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

HRESULT ReadSheetAttributes(IDocumentData* document, std::vector<GridsInfoSheet>& sheets)
{
    CComPtr<IGrids> grids;
    LONG count = 0;
    HRESULT hr = document->get_Grids(&grids);
    if (SUCCEEDED(hr))
        hr = grids->get_Count(&count);
    // The task and resource views count as pages without a sheet object of
    // their own: they stay in the list, empty, so that the pages keep their numbers.
    for (LONG page = 1; SUCCEEDED(hr) && page <= count; ++page) {
        CComPtr<IGrid> grid;
        // The entry is added before the page is asked for, so a page without a sheet still takes
        // its place. Entries are appended; the vector must come in empty for positions to match
        // pages.
        GridsInfoSheet& sheet = sheets.emplace_back();
        if (SUCCEEDED(grids->Item(page, &grid)) && grid)
            hr = ReadOneSheet(grid, sheet);
    }
    return hr;
}

HRESULT ApplySheetAttributes(IDocumentData* document, const std::vector<SheetAttributeList>& sheets)
{
    CComPtr<IGrids> grids;
    LONG count = 0;
    HRESULT hr = document->get_Grids(&grids);
    if (SUCCEEDED(hr))
        hr = grids->get_Count(&count);
    if (FAILED(hr))
        return hr;
    // A negative count is raised to 0 before the conversion, which would otherwise make it huge.
    // Five entries for three pages write three.
    const std::size_t pages = std::min<std::size_t>(sheets.size(), std::size_t(std::max<LONG>(count, 0)));
    for (std::size_t n = 0; n < pages; ++n) {
        CComPtr<IAttributes> attributes;
        if (FAILED(PageAttributes(grids, LONG(n + 1), attributes)))
            continue;
        for (const auto& [name, value] : sheets[n])
            if (FAILED(hr = attributes->SetAttribute(CComBSTR(name), CComBSTR(value))))
                return hr;
    }
    return S_OK;
}

HRESULT RestoreNamesOfAttributes(IDocumentData* document, const std::wstring& names,
                                 const std::function<std::wstring(const std::wstring&)>& readAttribute)
{
    CComPtr<IGrids> grids;
    HRESULT hr = document->get_Grids(&grids);
    if (FAILED(hr))
        return hr;
    for (std::wstring_view piece : CommaPieces(names, true)) {
        const std::wstring name(piece);
        const std::wstring value = readAttribute(name);
        // The name must match exactly, case and blanks included; " Formulas" would be treated as a
        // tag.
        hr = name == L"Formulas" ? RestoreFormulas(grids, value) : RestoreTag(grids, name, value);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace rux::mm6adapter
