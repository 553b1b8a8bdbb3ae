#pragma once
// Task dates in the document's date format, as the add-ins show them: 1
// "dd.mm.yyyy", 2 "mm.dd.yyyy", 3 "yyyy.mm.dd", 99 (also 0 or an unreadable
// setting) the user's locale's short date; any other format gives an empty
// text. A date that cannot be converted gives "Invalid DateTime".

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/oleaut/text/ComBstr.h"

#include <optional>
#include <string_view>

namespace rux::addin {

CComBSTR FormatTaskDate(IDocumentData* document, DATE date);
// The document's date format as FormatDateAs takes it: what FormatTaskDate formats with.
LONG TaskDateFormat(IDocumentData* document);
CComBSTR FormatDateAs(LONG dateFormat, DATE date);

// A date typed in the form FormatDateAs shows for the format: day, month and year, all three, in the order
// the format writes them (the locale's short date for 99), each after the last separated by one of "./-" or
// the locale's date separator, blanks allowed around them. A year of one or two digits is one of 1930 to
// 2029. A time of day may follow and is cut off. None for any other text and for a day that is not in the
// calendar, so that "2,5" or "5.3." is no date, and "05.03.2030" is 5 March under format 1 whatever the
// locale's order.
std::optional<DATE> ReadDateAs(LONG dateFormat, std::wstring_view text);
// A date typed as FormatTaskDate shows the document's dates.
std::optional<DATE> ReadTaskDate(IDocumentData* document, std::wstring_view text);

// The text FormatDateAs gives for formats 1 to 3, in a buffer of its own: for a caller writing many
// dates, which need no string each.
struct FixedDateText {
    wchar_t chars[16];
    unsigned length = 0;
};
// False, with nothing written, for a format other than 1 to 3.
bool FormatFixedDate(LONG dateFormat, DATE date, FixedDateText& text);

} // namespace rux::addin
