#pragma once
// Points, sizes and rectangles in device pixels, as windows and drawing use them.
// A rectangle includes its left and top edges and excludes its right and bottom.

#include "platform/base/WinTypes.h"

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* destination, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* first, const RECT* second);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
// The overlap of both rectangles; FALSE and an empty result when they do not overlap.
BOOL IntersectRect(RECT* destination, const RECT* first, const RECT* second);
// The smallest rectangle holding both; an empty one does not count.
BOOL UnionRect(RECT* destination, const RECT* first, const RECT* second);
