#include "chart/model/undo/UndoCaptionTranslation.h"

#include "common/settings/Translator.h"

CComBSTR TranslateUndoCaption(const OLECHAR* key)
{
    return CComBSTR(Translator::Translate(key));
}
