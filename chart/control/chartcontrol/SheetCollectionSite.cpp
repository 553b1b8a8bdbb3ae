/*
 * Guards each call on the sheet collection with a null test, so that before Create and after
 * Release calls do nothing or return E_POINTER.
 */
#include "chart/control/chartcontrol/SheetCollectionSite.h"

using rux::sheets::ISheetsOwner;
using rux::sheets::RuxGrids;

namespace rux::control {

HRESULT SheetCollectionSite::Create()
{
    grids_ = MakeComObject<RuxGrids>();
    return grids_ ? S_OK : E_OUTOFMEMORY;
}

void SheetCollectionSite::SetOwner(ISheetsOwner& owner)
{
    if (grids_)
        grids_->SetOwner(&owner);
}

HRESULT SheetCollectionSite::SetHostSink(IDispatch* spreadsheet)
{
    return grids_ ? grids_->SetHostSink(spreadsheet) : E_POINTER;
}

void SheetCollectionSite::UnadviseGridEvents()
{
    if (grids_)
        grids_->UnadviseGridEvents();
}

void SheetCollectionSite::Release()
{
    if (!grids_)
        return;
    // Others may still hold references, so the events and owner are cut before this one goes.
    grids_->UnadviseGridEvents();
    grids_->SetOwner(nullptr);
    grids_.Release();
}

} // namespace rux::control
