#pragma once
// The base of every undo unit: one edit of the model that can be performed
// (Do, on execution and on every redo) and reversed (Undo). A unit never holds
// a model object; it keeps IDs and finds its objects again on every call.

#include "platform/oleaut/ComBstr.h"

class RuxUndoUnit {
public:
    virtual ~RuxUndoUnit() = default;
    RuxUndoUnit(const RuxUndoUnit&) = delete;
    RuxUndoUnit& operator=(const RuxUndoUnit&) = delete;

    // Writes a byte copy of the caption (null while none is set); nothing for a null pointer.
    virtual void GetCaption(BSTR* caption) const;
    // Stores the translation of the caption key (the key itself when it has none); null counts as "".
    virtual void SetCaption(const OLECHAR* captionKey);
    // Performs the edit.
    virtual HRESULT Do() = 0;
    // Reverses the edit.
    virtual HRESULT Undo() = 0;

protected:
    RuxUndoUnit() = default;

private:
    CComBSTR caption_;
};
