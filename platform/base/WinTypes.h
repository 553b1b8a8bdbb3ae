#pragma once
// The scalar types of the object model's binary interface. Widths follow the
// 32-bit type libraries: LONG is always 32 bits, even where C++ long is 64.

#include <cstddef>
#include <cstdint>
#include <cwchar>

using BYTE = std::uint8_t;
using CHAR = char;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = int;
using UINT = unsigned int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using FLOAT = float;
using DOUBLE = double;
using BOOL = int;
using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using LCID = DWORD;

using WCHAR = wchar_t;
using OLECHAR = wchar_t;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// A length-prefixed text owned by the SysAllocString family.
using BSTR = OLECHAR*;

using VARIANT_BOOL = std::int16_t;
using DATE = double;
using DISPID = LONG;
using MEMBERID = DISPID;
using VARTYPE = std::uint16_t;
using OLE_COLOR = DWORD;
using COLORREF = DWORD;

// Currency: a 64-bit integer scaled by 10,000.
union CY {
    LONGLONG int64;
};
using CURRENCY = CY;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The longest path the program's fixed buffers hold, terminator included.
inline constexpr int MAX_PATH = 260;

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
