/*
 * Turns a message number into its English text. Some texts are printf patterns, and the caller
 * must pass arguments of the matching types: %u takes unsigned, %ld long and %llu unsigned long
 * long. Those that end in a line feed let a position follow on a line of its own.
 */
#include "addins/exchange/heirloom/HeirloomStrings.h"

namespace rux::heirloom {

std::wstring HeirloomString(HeirloomStringId id)
{
    switch (id) {
    case sHeirloomName: return L"Heirloom";
    case sLoadFailed: return L"Failed to load document.";
    case sLineColumn: return L"(Line %u, Col. %u)";
    case sInvalidTaskId: return L"Invalid task ID\n";
    case sMissingTaskId: return L"Missing task ID\n";
    case sInvalidResourceId: return L"Invalid resource ID\n";
    case sMissingResourceId: return L"Missing resource ID\n";
    case sLinkRefused: return L"The link from task %ld to task %ld was refused";
    case sTextTooLong: return L"A text in the document is longer than %llu characters, the most one text may hold.\n";
    case sDocumentTooLarge: return L"The document is larger than %llu MB, the most a document may hold.\n";
    case sTooDeep: return L"Tasks are nested more than %llu levels deep, the most a document may hold.\n";
    }
    // A number outside the table gives an empty text, not an error.
    return {};
}

} // namespace rux::heirloom
