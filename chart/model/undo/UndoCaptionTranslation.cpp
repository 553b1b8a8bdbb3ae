#include "chart/model/undo/UndoCaptionTranslation.h"

#include "common/Translator.h"

using rux::common::Translator;

namespace rux::model {

CComBSTR TranslateUndoCaption(const OLECHAR* key)
{
    return CComBSTR(Translator::Translate(key));
}

} // namespace rux::model
