#pragma once
// BSTR allocation. A BSTR points at its characters; the 4 bytes before them
// hold the length in bytes, so a BSTR may carry any bytes, odd counts and
// embedded zeros included. Zero bytes follow the data: a zero character for
// text and a zero byte for byte strings. A null BSTR counts as empty.

#include "platform/base/WinTypes.h"

// A copy of the zero-terminated text; null for null text.
BSTR SysAllocString(const OLECHAR* text);
// length characters copied from text, or left zero when text is null.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// length bytes copied from bytes, or left zero when bytes is null.
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
// Replace *target with a new copy of text; FALSE (target untouched) when out of memory.
INT SysReAllocString(BSTR* target, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
// Whole characters (byte length / 4); 0 for null.
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
