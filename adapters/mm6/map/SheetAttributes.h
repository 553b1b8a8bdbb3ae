#pragma once
// The attributes of the document's sheets as the map keeps them: gathered for
// "gridsinfo", put back from it, and put back from the "NamesOfAttributes"
// form of maps of version 2 and older.

#include "adapters/mm6/map/GridsInfo.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::mm6adapter {

// Every sheet, in page order, with its name and attributes; the first failure is returned.
HRESULT ReadSheetAttributes(IDocumentData* document, std::vector<GridsInfoSheet>& sheets);

// Entry n - 1 goes to page n; a page the document does not have is skipped, as
// are the entries after its last page. The first failing attribute call ends it.
HRESULT ApplySheetAttributes(IDocumentData* document, const std::vector<SheetAttributeList>& sheets);

// The older form: a comma-separated list of names, each the name of a further
// attribute (read through readAttribute). "Formulas" holds page and two numbers
// in threes, appended as "a,b" to that page's "Formulas"; any other name is an
// add-in's tag, whose value lists the pages whose "ProgID" it becomes.
HRESULT RestoreNamesOfAttributes(IDocumentData* document, const std::wstring& names,
                                 const std::function<std::wstring(const std::wstring&)>& readAttribute);

} // namespace rux::mm6adapter
