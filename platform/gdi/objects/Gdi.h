#pragma once
// The drawing calls: device contexts, pens, brushes, fonts, bitmaps and regions
// as handles of the process-wide table, and the shapes, text and blits drawn with
// them. Coordinates are device pixels (the Windows text mapping mode); a
// rectangle includes its left and top edges and excludes its right and bottom.
// Calls on a stale or unknown handle fail as on Windows (FALSE, 0 or null).
// Display device contexts (windows, memory) report the screen's metrics;
// printer device contexts those of the printable area.

#include "platform/gdi/objects/GdiTypes.h"

// Device contexts.
// A memory device context holding a 1 x 1 placeholder bitmap, on which drawing
// has no effect until a bitmap is selected. The argument only names the device the
// memory is compatible with and may be null.
HDC CreateCompatibleDC(HDC dc);
// Frees a memory or printer device context; the selected objects stay alive as handles.
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
// Pushes the drawing state (selected objects, colours, modes, clipping, position);
// returns its level from 1, or 0 on failure.
int SaveDC(HDC dc);
// Back to the state of a level (positive) or of that many levels ago (negative).
BOOL RestoreDC(HDC dc, int savedDC);
// Selects a pen, brush, font, bitmap (memory device contexts only) or clipping
// region; returns the object it replaces (for a region, the region result as a
// handle value). Null on failure, also for a bitmap already selected elsewhere.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Starts and ends a printed page; drawing after EndPage and a new StartPage goes on a new page.
int StartPage(HDC dc);
int EndPage(HDC dc);

// Drawing objects.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// A 32-bit bitmap of the given size, black; a zero size gives 1 x 1. Null for a
// negative size or when the memory cannot be had.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A 32-bit BI_RGB bitmap whose pixels the caller reads and writes at *bits, as
// blue, green, red and an unused byte, rows top first whatever the sign of
// biHeight. The memory lives until the bitmap is deleted. Other formats give null.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HGDIOBJ GetStockObject(int index);
// Removes the handle; a device context that still holds the object keeps it
// alive until it selects another. Stock objects stay.
BOOL DeleteObject(HGDIOBJ object);
// Fills a BITMAP (bitmaps) or LOGFONTW (fonts); returns the bytes written, or
// with a null buffer the bytes needed; 0 on failure.
int GetObjectW(HGDIOBJ object, int size, void* buffer);
COLORREF GetSysColor(int index);

// Attributes.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);

// Shapes, with the selected pen and brush. Lines exclude their last point.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// FillRect and FrameRect take a brush, or a system colour index + 1 as a brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);

// Text, with the selected font, the text colour and, in OPAQUE mode, the background colour.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
// Draws text in a rectangle; a length of -1 means up to the terminator. With
// DT_CALCRECT only measures, widening or narrowing the rectangle's right and
// bottom to the text. Returns the text's height (with DT_VCENTER or DT_BOTTOM the
// offset of its bottom from the rectangle's top), 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size);

// Blits. The source device context must hold pixels (a memory device context or
// a window's surface); SRCCOPY and SRCAND are the raster operations served.
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop);

// Clipping; regions are in device coordinates. A null region removes the clipping.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The mapping is the identity: logical and device coordinates are the same.
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);
