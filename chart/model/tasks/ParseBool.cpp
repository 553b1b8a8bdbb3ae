/*
 * Compares the whole counted text, case included, with four literals, so "True" and " 1" are
 * refused just like a null text.
 */
#include "ParseBool.h"

#include <string_view>

bool ParseBool(BSTR text, VARIANT_BOOL& flag)
{
    if (text == nullptr)
        return false;
    const std::wstring_view value(text, SysStringLen(text));
    if (value == L"1" || value == L"true") {
        flag = VARIANT_TRUE;
        return true;
    }
    if (value == L"0" || value == L"false") {
        flag = VARIANT_FALSE;
        return true;
    }
    return false;
}
