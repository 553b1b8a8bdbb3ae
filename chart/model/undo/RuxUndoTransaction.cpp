#include "RuxUndoTransaction.h"


HRESULT RuxUndoTransaction::Do()
{
    for (const auto& unit : units_)
        if (HRESULT hr = unit->Do(); FAILED(hr))
            return hr;
    return S_OK;
}

HRESULT RuxUndoTransaction::Undo()
{
    for (auto unit = units_.rbegin(); unit != units_.rend(); ++unit)
        if (HRESULT hr = (*unit)->Undo(); FAILED(hr))
            return hr;
    return S_OK;
}

void RuxUndoTransaction::Add(std::unique_ptr<RuxUndoUnit> unit) { units_.push_back(std::move(unit)); }

std::unique_ptr<RuxUndoUnit> RuxUndoTransaction::Remove(const RuxUndoUnit* unit) { return TakeUnit(units_, unit); }
