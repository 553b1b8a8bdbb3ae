/*
 * Reads a dialog box's text as a whole number, tells a blank box from a filled one, and reports a
 * refused text to the user. The sign of the number is left to the caller to judge.
 */
#include "app/options/printsetup/WholeNumberBox.h"

#include "common/text/WideFormat.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ShownNumbers.h"
#include "platform/win/services/DialogServices.h"

#include <cstdint>

namespace rux::options {

std::optional<LONG> WholeNumberIn(const dialogs::Dialog& page, int id)
{
    if (const std::optional<std::int32_t> number = ReadTypedWholeNumber(page.ItemText(id)))
        return LONG(*number);
    return std::nullopt;
}

bool IsBlankBox(const dialogs::Dialog& page, int id)
{
    // An empty text has no character other than blanks either, so it gives npos too and counts as
    // blank.
    return page.ItemText(id).find_first_not_of(L" \t") == std::wstring::npos;
}

void RefuseWholeNumber(dialogs::Dialog& page, int id, const wchar_t* labelKey, const wchar_t* messageKey)
{
    const std::wstring message =
        common::FillMessage(dialogs::TranslateText(messageKey), dialogs::TranslateText(labelKey), page.ItemText(id));
    MessageBoxW(nullptr, message.c_str(), nullptr, MB_OK | MB_ICONERROR);
    // The focus goes only where the user can type.
    if (page.IsItemEnabled(id))
        page.FocusItem(id);
}

} // namespace rux::options
