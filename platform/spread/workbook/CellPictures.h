#pragma once
// The picture objects a cell holds: the one beside a button's text and the one
// a picture cell shows. They belong to the cell, so they move with its row and
// column and go when its formatting is cleared.

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/variant/Dispatch.h"

namespace rux::spread {

enum class CellPictureKind { Button, Picture };

struct CellPictures {
    CComPtr<IDispatch> button;
    CComPtr<IDispatch> picture;

    bool Empty() const { return !button && !picture; }
    CComPtr<IDispatch>& Of(CellPictureKind kind) { return kind == CellPictureKind::Button ? button : picture; }
    const CComPtr<IDispatch>& Of(CellPictureKind kind) const
    {
        return kind == CellPictureKind::Button ? button : picture;
    }
};

} // namespace rux::spread
