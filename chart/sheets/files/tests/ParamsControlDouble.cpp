/*
 * Holds the parts of the parameter-test doubles that need more than a one-line accessor: the
 * sheet's property access by DISPID, the creation of the field list and the pool, and the handing
 * out of the sheet.
 */
#include "chart/sheets/files/tests/ParamsControlDouble.h"

#include "chart/model/fields/RuxFields.h"
#include "chart/model/pool/RuxResourcesPool.h"

using rux::model::RuxFields;
using rux::model::RuxResourcesPool;

namespace rux::sheets {

HRESULT SheetPropertiesDouble::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                      EXCEPINFO*, UINT*)
{
    if (flags & DISPATCH_PROPERTYPUT) {
        // Takes exactly one argument and only as VT_BOOL; a number such as 1 in a VT_I4 is refused
        // and the map stays unchanged.
        if (params == nullptr || params->cArgs != 1 || params->rgvarg[0].vt != VT_BOOL)
            return DISP_E_TYPEMISMATCH;
        properties[id] = params->rgvarg[0].boolVal != VARIANT_FALSE;
        return S_OK;
    }
    // A property has to be put before it can be read; a read adds nothing to the map.
    auto found = properties.find(id);
    if (found == properties.end() || result == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_BOOL;
    result->boolVal = found->second ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

ParamsControlDouble::ParamsControlDouble()
{
    RuxFields::Create(&fields);
    pool = MakeComObject<RuxResourcesPool>();
}

HRESULT ParamsControlDouble::GetSpreadSheetControl(IDispatch** v)
{
    *v = nullptr;
    // A missing sheet is success with a null pointer, so callers must test the pointer as well as
    // the result.
    if (!withSheet)
        return S_OK;
    *v = sheet;
    sheet->AddRef();
    return S_OK;
}

} // namespace rux::sheets
