#pragma once
// The add-in's string table. A string loaded by number goes through the
// module's translator with its English text as the key.

#include <string>

namespace rux::mm5addin {

enum Mm5AddinString : unsigned {
    sAddinName = 100,
    sAddinNameEnglish = 101,
    sAddinError = 102,
    sShowCommandCaption = 103,
    sOptionsTitle = 105,
    sOptionsCaption = 106,
};

// The table's text, untranslated; empty for a number the table does not hold.
std::wstring StringTableText(unsigned id);
// The table's text passed through the module's translator.
std::wstring LoadAddinString(unsigned id);

} // namespace rux::mm5addin
