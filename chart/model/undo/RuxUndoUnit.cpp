#include "RuxUndoUnit.h"

#include "UndoCaptionTranslation.h"

void RuxUndoUnit::GetCaption(BSTR* caption) const
{
    if (caption != nullptr)
        *caption = caption_.Copy();
}

void RuxUndoUnit::SetCaption(const OLECHAR* captionKey)
{
    caption_ = captionKey != nullptr ? captionKey : L"";
    translated_ = false;
}

void RuxUndoUnit::TranslateCaption()
{
    if (translated_)
        return;
    translated_ = true;
    if (caption_.m_str != nullptr)
        caption_ = TranslateUndoCaption(caption_.m_str);
}
