#include "RuxUndoUnit.h"

#include "UndoCaptionTranslation.h"

void RuxUndoUnit::GetCaption(BSTR* caption) const
{
    if (caption != nullptr)
        *caption = caption_.Copy();
}

void RuxUndoUnit::SetCaption(const OLECHAR* captionKey)
{
    caption_ = TranslateUndoCaption(captionKey != nullptr ? captionKey : L"");
}
