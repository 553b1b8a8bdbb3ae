/*
 * Maps string numbers to English texts and passes those texts to the translator as keys.
 */
#include "peers/mm5addin/Mm5AddinStrings.h"

#include "common/settings/Translator.h"

namespace rux::mm5addin {

std::wstring StringTableText(unsigned id)
{
    switch (id) {
    case sAddinName: return L"RuxMm5GanttDisplay";
    case sAddinNameEnglish: return L"RuxMm5GanttDisplay (English)";
    case sAddinError: return L"RuxMm5GanttDisplay Error";
    case sShowCommandCaption: return L"Show &RuxGanttPro 2";
    // The title and the caption share one text. Numbers without a case, such as 104, give an empty
    // string.
    case sOptionsTitle:
    case sOptionsCaption: return L"RuxGantt Pro Synchronization Options";
    default: return {};
    }
}

std::wstring LoadAddinString(unsigned id)
{
    return rux::common::Translator::Translate(StringTableText(id));
}

} // namespace rux::mm5addin
