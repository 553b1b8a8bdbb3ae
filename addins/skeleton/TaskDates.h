#pragma once
// Task dates in the document's date format, as the add-ins show them: 1
// "dd.mm.yyyy", 2 "mm.dd.yyyy", 3 "yyyy.mm.dd", 99 (also 0 or an unreadable
// setting) the user's locale's short date; any other format gives an empty
// text. A date that cannot be converted gives "Invalid DateTime".

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::addin {

CComBSTR FormatTaskDate(IDocumentData* document, DATE date);
// The document's date format as FormatDateAs takes it: what FormatTaskDate formats with.
LONG TaskDateFormat(IDocumentData* document);
CComBSTR FormatDateAs(LONG dateFormat, DATE date);

// The text FormatDateAs gives for formats 1 to 3, in a buffer of its own: for a caller writing many
// dates, which need no string each.
struct FixedDateText {
    wchar_t chars[16];
    unsigned length = 0;
};
// False, with nothing written, for a format other than 1 to 3.
bool FormatFixedDate(LONG dateFormat, DATE date, FixedDateText& text);

} // namespace rux::addin
