#pragma once
// The base of every undo unit: one edit of the model that can be performed
// (Do, on execution and on every redo) and reversed (Undo). A unit never holds
// a model object; it keeps IDs and finds its objects again on every call.

#include "platform/oleaut/text/ComBstr.h"

namespace rux::model {

class RuxUndoUnit {
public:
    virtual ~RuxUndoUnit() = default;
    RuxUndoUnit(const RuxUndoUnit&) = delete;
    RuxUndoUnit& operator=(const RuxUndoUnit&) = delete;

    // Writes a byte copy of the caption (null while none is set); nothing for a null pointer.
    virtual void GetCaption(BSTR* caption) const;
    // Stores a copy of the caption key (null counts as ""); it is translated when the unit is recorded as a step.
    virtual void SetCaption(const OLECHAR* captionKey);
    // Replaces the key by its translation (the key itself when it has none), once.
    void TranslateCaption();
    // Performs the edit.
    virtual HRESULT Do() = 0;
    // Performs the edit for a unit that runs once and is never undone (nothing
    // records it): a unit may then skip what only Undo needs. Do by default.
    virtual HRESULT DoOnce() { return Do(); }
    // Reverses the edit.
    virtual HRESULT Undo() = 0;

protected:
    RuxUndoUnit() = default;
    // A unit whose caption key is a string literal: most units run without
    // ever being recorded, so the caption's text is made only when it is
    // recorded or asked for.
    explicit RuxUndoUnit(const OLECHAR* literalCaptionKey) noexcept : literalKey_(literalCaptionKey) {}

private:
    // The key of a unit made with a literal, until a caption text replaces it.
    const OLECHAR* literalKey_ = nullptr;
    CComBSTR caption_;
    bool translated_ = false;
};

} // namespace rux::model
