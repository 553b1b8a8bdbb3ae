#include "UndoCaptionTranslation.h"

CComBSTR TranslateUndoCaption(const OLECHAR* key)
{
    return CComBSTR(key);
}
