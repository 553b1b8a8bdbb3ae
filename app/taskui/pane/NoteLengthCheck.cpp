/*
 * Checks a note against the document's text limit and, when it is too long, shows a message box
 * before refusing it.
 */
#include "app/taskui/pane/NoteLengthCheck.h"

#include "common/files/DocumentBounds.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

namespace rux::pane {

std::wstring NoteTooLongText()
{
    std::wstring text = dialogs::TranslateText(L"sNoteTooLong");
    // The number goes in by plain replacement, so a translation without %d stays as it is.
    if (const std::size_t at = text.find(L"%d"); at != std::wstring::npos)
        text.replace(at, 2, std::to_wstring(rux::common::kMaxTextLength));
    return text;
}

bool AcceptNoteLength(std::wstring_view note)
{
    if (rux::common::FitsTextBound(note))
        return true;
    MessageBoxW(nullptr, NoteTooLongText().c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace rux::pane
