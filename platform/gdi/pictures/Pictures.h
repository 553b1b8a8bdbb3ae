#pragma once
// Picture files in and out of bitmaps, where the Windows program used its image
// library. Reading takes BMP, PNG, JPEG and GIF (the first frame), recognised by
// content; translucent pixels are laid over white. Writing chooses the encoder by
// the file's extension (JPEG: .jpg, .jpeg, .jpe, .jfif; PNG: .png; any case) or
// by MIME type ("image/jpeg", "image/png"), with the encoder's default quality.

#include "platform/gdi/objects/GdiTypes.h"

#include <vector>

// A new bitmap of a picture file; null when it cannot be read or decoded.
HBITMAP LoadBitmapFile(LPCWSTR path);

// The largest picture a caller takes: its longer side and its area in pixels.
struct PictureLimits {
    int maxSide;
    long long maxPixels;
};
// As LoadBitmapFile, for a picture whose size its header gives within the
// limits; anything else (also a file that is no regular file, or a size the
// header does not tell) is refused before the picture is decoded.
HBITMAP LoadBitmapFileWithin(LPCWSTR path, PictureLimits limits);
// A new bitmap of a picture held in memory; null when it cannot be decoded.
HBITMAP LoadBitmapFromMemory(const BYTE* bytes, std::size_t size);
// The size the header of a picture held in memory gives, without decoding it;
// false when the header tells none.
bool PictureSizeInMemory(const BYTE* bytes, std::size_t size, SIZE* pictureSize);
// As LoadBitmapFromMemory, for a picture whose header size is within the limits,
// decoded with no more memory than the limits allow. A positive scaledTo decodes
// it straight at that size (JPEG scales while decoding, so less is ever held).
HBITMAP LoadBitmapFromMemoryWithin(const BYTE* bytes, std::size_t size, PictureLimits limits, SIZE scaledTo = {0, 0});

// Whether an encoder serves a file-name extension such as L".jpg" (the dot may be left out).
bool HasPictureEncoder(LPCWSTR extension);
// Writes the bitmap to a file in the format its extension names. An existing
// file is replaced only once the new one is complete. False when no encoder
// serves the extension, the bitmap is unknown or writing fails.
bool SaveBitmapFile(HBITMAP bitmap, LPCWSTR path);
// Encodes the bitmap in the format of a MIME type; false for an unknown type or bitmap.
bool SaveBitmapToMemory(HBITMAP bitmap, LPCWSTR mimeType, std::vector<BYTE>& bytes);
