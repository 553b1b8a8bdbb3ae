#include "chart/model/undo/RuxUndoTransaction.h"

namespace rux::model {

// A failing unit leaves the project as it was before the call: the units that
// already ran are taken back in reverse order (their own results cannot be
// acted on any further and are not looked at).
HRESULT RuxUndoTransaction::Do()
{
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (HRESULT hr = units_[i]->Do(); FAILED(hr)) {
            while (i-- > 0)
                units_[i]->Undo();
            return hr;
        }
    }
    return S_OK;
}

HRESULT RuxUndoTransaction::Undo()
{
    for (std::size_t i = units_.size(); i-- > 0;) {
        if (HRESULT hr = units_[i]->Undo(); FAILED(hr)) {
            for (++i; i < units_.size(); ++i)
                units_[i]->Do();
            return hr;
        }
    }
    return S_OK;
}

void RuxUndoTransaction::TakeBackAfter(std::size_t kept)
{
    while (units_.size() > kept) {
        units_.back()->Undo();
        units_.pop_back();
    }
}

void RuxUndoTransaction::Add(std::unique_ptr<RuxUndoUnit> unit)
{
    units_.push_back(std::move(unit));
}

std::unique_ptr<RuxUndoUnit> RuxUndoTransaction::Remove(const RuxUndoUnit* unit)
{
    return TakeUnit(units_, unit);
}

} // namespace rux::model
