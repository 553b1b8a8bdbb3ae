/*
 * Applies the sheet data of a document to the host's grids as the parser delivers it. The buffer
 * goes to the grids as a whole, while attributes go to the grid whose number StartGrids and
 * StartGrid keep, so those two must be called as the elements open. Only ReadGridBuffer returns a
 * failure; attributes that cannot be applied are passed over.
 */
#include "adapters/xml/SheetSectionReader.h"

#include "adapters/xml/ElementValues.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cwchar>
#include <vector>

namespace rux::xmladapter {

namespace {

using rux::xml::SaxAttributes;

} // namespace

SheetSectionReader::SheetSectionReader(IDocumentData* document) : document_(document) {}

HRESULT SheetSectionReader::ReadGridBuffer(const std::wstring& text)
{
    CComPtr<IGrids> grids;
    if (HRESULT hr = document_->get_Grids(&grids); FAILED(hr) || !grids)
        return FAILED(hr) ? hr : E_FAIL;
    return grids->put_GridBuffer(CComBSTR(text));
}

// The first grid element is number 1, so StartGrid must have run before this call.
void SheetSectionReader::ReadGridAttribute(const SaxAttributes& attributes)
{
    CComPtr<IGrids> grids;
    CComPtr<IGrid> grid;
    CComPtr<IAttributes> collection;
    if (SUCCEEDED(document_->get_Grids(&grids)) && grids && SUCCEEDED(grids->Item(gridNumber_, &grid)) && grid &&
        SUCCEEDED(grid->get_Attributes(&collection)) && collection)
        ApplyAttribute(collection, attributes);
}

void SheetSectionReader::ReadLegacySheetAttribute(const SaxAttributes& attributes)
{
    const std::wstring name = AttributeText(attributes, L"name");
    const std::wstring value = AttributeText(attributes, L"value");
    if (value.empty())
        return;
    CComPtr<IGrids> grids;
    if (FAILED(document_->get_Grids(&grids)) || !grids)
        return;
    std::vector<long> numbers;
    // Empty pieces are skipped: "3,,12" gives 3 and 12.
    for (std::size_t start = 0; start <= value.size();) {
        std::size_t comma = value.find(L',', start);
        if (comma == std::wstring::npos)
            comma = value.size();
        const std::wstring piece = value.substr(start, comma - start);
        if (!piece.empty())
            numbers.push_back(std::wcstol(piece.c_str(), nullptr, 10));
        start = comma + 1;
    }
    if (name == L"Formulas") {
        // The numbers come in threes, a sheet and two values for its list. With "3,1,2,3,4,5" and
        // an empty list, sheet 3 gets "1,2" and then "1,2,4,5". An incomplete three at the end is
        // dropped.
        for (std::size_t index = 0; index + 2 < numbers.size(); index += 3) {
            CComPtr<IGrid> grid;
            CComPtr<IAttributes> sheetAttributes;
            if (FAILED(grids->Item(numbers[index], &grid)) || !grid || FAILED(grid->get_Attributes(&sheetAttributes)) ||
                !sheetAttributes)
                continue;
            CComBSTR formulas;
            sheetAttributes->GetAttribute(CComBSTR(L"Formulas"), &formulas);
            std::wstring updated = formulas.m_str == nullptr ? L"" : std::wstring(formulas.m_str);
            if (!updated.empty())
                updated += L",";
            updated += std::to_wstring(numbers[index + 1]) + L"," + std::to_wstring(numbers[index + 2]);
            if (FAILED(sheetAttributes->SetAttribute(CComBSTR(L"Formulas"), CComBSTR(updated))))
                return;
        }
        return;
    }
    // Under any other name, each listed sheet takes that name as its ProgID.
    for (long number : numbers) {
        CComPtr<IGrid> grid;
        CComPtr<IAttributes> sheetAttributes;
        if (SUCCEEDED(grids->Item(number, &grid)) && grid && SUCCEEDED(grid->get_Attributes(&sheetAttributes)) &&
            sheetAttributes)
            sheetAttributes->SetAttribute(CComBSTR(L"ProgID"), CComBSTR(name));
    }
}

} // namespace rux::xmladapter
