/*
 * Rectangle arithmetic on caller-owned structures, with no shared state. A null pointer makes a
 * function return FALSE and write nothing, except that IsRectEmpty counts null as empty.
 * IntersectRect and UnionRect rely on IsRectEmpty and also return FALSE when their result is
 * empty.
 */
#include "platform/base/WinGeometry.h"

#include <algorithm>

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* destination, const RECT* source)
{
    if (!destination || !source)
        return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect)
{
    // Zero or negative width or height counts as empty, so inverted edges do too.
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* first, const RECT* second)
{
    if (!first || !second)
        return FALSE;
    // Compares edges only: two empty rectangles at different places are not equal.
    return first->left == second->left && first->top == second->top && first->right == second->right &&
           first->bottom == second->bottom;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    if (!rect)
        return FALSE;
    // With left 0 and right 10, x = 9 is inside and x = 10 is not.
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL OffsetRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    // Both sides move, so the width changes by twice dx. A negative dx can cross the edges: 10..20
    // with -6 becomes 16..14, which is empty.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* destination, const RECT* first, const RECT* second)
{
    if (!destination || !first || !second)
        return FALSE;
    // Built in a local, so destination may be one of the inputs. Spans 0..10 and 5..15 give 5..10;
    // 0..10 and 10..20 give 10..10, which is empty.
    const RECT overlap{std::max(first->left, second->left), std::max(first->top, second->top),
                       std::min(first->right, second->right), std::min(first->bottom, second->bottom)};
    if (IsRectEmpty(&overlap)) {
        SetRectEmpty(destination);
        return FALSE;
    }
    *destination = overlap;
    return TRUE;
}

BOOL UnionRect(RECT* destination, const RECT* first, const RECT* second)
{
    if (!destination || !first || !second)
        return FALSE;
    const bool firstEmpty = IsRectEmpty(first);
    const bool secondEmpty = IsRectEmpty(second);
    if (firstEmpty && secondEmpty) {
        SetRectEmpty(destination);
        return FALSE;
    }
    // An empty rectangle's coordinates must not stretch the result, so the other one is copied
    // unchanged.
    if (firstEmpty || secondEmpty) {
        *destination = firstEmpty ? *second : *first;
        return TRUE;
    }
    *destination = RECT{std::min(first->left, second->left), std::min(first->top, second->top),
                        std::max(first->right, second->right), std::max(first->bottom, second->bottom)};
    return TRUE;
}
