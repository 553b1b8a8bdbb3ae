#pragma once
// GUIDs with the Windows memory layout, their registry text form
// ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", 38 characters, upper case) and creation.

#include "platform/base/WinTypes.h"

#include <string>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    friend constexpr bool operator==(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
    friend constexpr bool operator<(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1)
            return a.Data1 < b.Data1;
        if (a.Data2 != b.Data2)
            return a.Data2 < b.Data2;
        if (a.Data3 != b.Data3)
            return a.Data3 < b.Data3;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return a.Data4[i] < b.Data4[i];
        return false;
    }
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    return a == b;
}
inline bool IsEqualIID(REFIID a, REFIID b)
{
    return a == b;
}
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b)
{
    return a == b;
}

// A fresh random (version 4) GUID.
HRESULT CoCreateGuid(GUID* guid);

// Writes the 38-character registry form and its terminator; returns the
// number of characters written including the terminator, 0 when cchMax < 39.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int cchMax);

// The registry form in a new task-memory text (free with CoTaskMemFree).
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
HRESULT StringFromIID(REFIID iid, LPOLESTR* text);

// Parses the registry form with braces; CO_E_CLASSSTRING for anything else.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);

// Conveniences for code that keeps GUIDs as std::wstring (registry keys, files).
std::wstring GuidToString(REFGUID guid);
bool GuidFromString(const std::wstring& text, GUID* guid);

// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" at compile time (with or without braces).
consteval GUID MakeGuid(const char* text)
{
    auto hex = [](char c) -> unsigned {
        if (c >= '0' && c <= '9')
            return unsigned(c - '0');
        if (c >= 'a' && c <= 'f')
            return unsigned(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return unsigned(c - 'A' + 10);
        throw "not a hexadecimal digit";
    };
    if (*text == '{')
        ++text;
    auto read = [&](int digits) -> unsigned long long {
        unsigned long long v = 0;
        for (int i = 0; i < digits; ++i) {
            if (*text == '-')
                ++text;
            v = v * 16 + hex(*text++);
        }
        return v;
    };
    GUID g{};
    g.Data1 = DWORD(read(8));
    g.Data2 = WORD(read(4));
    g.Data3 = WORD(read(4));
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = BYTE(read(2));
    return g;
}
