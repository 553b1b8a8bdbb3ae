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
    // Stores the caption key (null counts as ""); it is translated when the unit is recorded as a step.
    virtual void SetCaption(const OLECHAR* captionKey);
    // Replaces the key by its translation (the key itself when it has none), once.
    void TranslateCaption();
    // Performs the edit.
    virtual HRESULT Do() = 0;
    // Reverses the edit.
    virtual HRESULT Undo() = 0;

protected:
    RuxUndoUnit() = default;

private:
    CComBSTR caption_;
    bool translated_ = false;
};
