#pragma once
// VarBstrCmp: locale-aware comparison of two BSTRs. Ties of the collation
// are broken by code points, so two different texts never compare equal
// (with NORM_IGNORECASE, texts equal after case folding do). A null BSTR
// and an empty one are equal. Characters count by SysStringLen, embedded
// zeros included.

#include "platform/base/HResult.h"

inline constexpr HRESULT VARCMP_LT = 0;
inline constexpr HRESULT VARCMP_EQ = 1;
inline constexpr HRESULT VARCMP_GT = 2;
inline constexpr HRESULT VARCMP_NULL = 3;

inline constexpr ULONG NORM_IGNORECASE = 0x1;

// Every locale id names the current locale (see Locale.h).
HRESULT VarBstrCmp(BSTR left, BSTR right, LCID lcid, ULONG flags);
