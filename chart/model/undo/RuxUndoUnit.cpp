/*
 * Keeps a unit's caption either as a borrowed literal key or as an owned string, and turns a key
 * into its translation at most once per SetCaption.
 */
#include "chart/model/undo/RuxUndoUnit.h"

#include "chart/model/undo/UndoCaptionTranslation.h"
#include "platform/oleaut/text/Bstr.h"

namespace rux::model {

void RuxUndoUnit::GetCaption(BSTR* caption) const
{
    if (caption == nullptr)
        return;
    *caption = literalKey_ != nullptr ? SysAllocString(literalKey_) : caption_.Copy();
}

void RuxUndoUnit::SetCaption(const OLECHAR* captionKey)
{
    caption_ = captionKey != nullptr ? captionKey : L"";
    literalKey_ = nullptr;
    translated_ = false;
}

void RuxUndoUnit::TranslateCaption()
{
    if (translated_)
        return;
    // Only SetCaption clears this flag, so a text already translated is not looked up as a key.
    translated_ = true;
    if (literalKey_ != nullptr) {
        caption_ = TranslateUndoCaption(literalKey_);
        literalKey_ = nullptr;
    } else if (caption_.m_str != nullptr) {
        caption_ = TranslateUndoCaption(caption_.m_str);
    }
}

} // namespace rux::model
