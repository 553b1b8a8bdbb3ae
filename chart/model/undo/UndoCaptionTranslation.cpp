/*
 * Passes a caption key to the Translator and returns the result as an owned string.
 */
#include "chart/model/undo/UndoCaptionTranslation.h"

#include "common/settings/Translator.h"

using rux::common::Translator;

namespace rux::model {

CComBSTR TranslateUndoCaption(const OLECHAR* key)
{
    return CComBSTR(Translator::Translate(key));
}

} // namespace rux::model
