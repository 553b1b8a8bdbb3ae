#pragma once
// Captions of undo steps are translation keys, translated once when the step
// is recorded, in the language loaded at that moment.

#include "platform/oleaut/text/ComBstr.h"

namespace rux::model {

// The translation of key, or the key itself when the language has none.
CComBSTR TranslateUndoCaption(const OLECHAR* key);

} // namespace rux::model
