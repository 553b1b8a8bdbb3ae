#include "SheetCollectionSite.h"

HRESULT SheetCollectionSite::Create()
{
    // The sheet collection (RuxGrids) is created here once its code joins the library.
    return S_OK;
}

void SheetCollectionSite::SetOwner(ISheetsOwner&, HWND) {}

HRESULT SheetCollectionSite::SetHostSink(IDispatch* spreadsheet)
{
    return spreadsheet != nullptr ? S_OK : E_POINTER;
}

void SheetCollectionSite::UnadviseGridEvents() {}

void SheetCollectionSite::Release() {}
