/*
 * Collects the file name and the wanted size from separate calls and draws the package's picture
 * from them on request. Load and GetLocation only store values and may come in either order;
 * Extract checks that both have been given before it draws. The stored values last until they are
 * replaced, so an object can load another file and extract it at the size told before.
 */
#include "thumbnail/RuxThumbnailHandler.h"

#include "common/files/WidePath.h"
#include "common/preview/PackagePreview.h"

#include <new>

using rux::common::DrawPackagePreview;
using rux::common::PreviewResult;

namespace rux::thumbnail {

HRESULT RuxThumbnailHandler::GetClassID(CLSID*)
{
    return E_NOTIMPL;
}

HRESULT RuxThumbnailHandler::IsDirty()
{
    return E_NOTIMPL;
}

HRESULT RuxThumbnailHandler::Load(LPCOLESTR fileName, DWORD)
{
    if (fileName == nullptr)
        return E_INVALIDARG;
    try {
        // The temporary string is built before the assignment, so running out of memory leaves the
        // earlier name in place.
        file_ = std::wstring(fileName);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT RuxThumbnailHandler::Save(LPCOLESTR, BOOL)
{
    return E_NOTIMPL;
}

HRESULT RuxThumbnailHandler::SaveCompleted(LPCOLESTR)
{
    return E_NOTIMPL;
}

HRESULT RuxThumbnailHandler::GetCurFile(LPOLESTR*)
{
    return E_NOTIMPL;
}

HRESULT RuxThumbnailHandler::GetLocation(LPWSTR, DWORD, DWORD*, const SIZE* size, DWORD colourDepth, DWORD* flags)
{
    // Without a size the earlier width and height stay, 0 on a new object.
    if (size != nullptr) {
        width_ = size->cx;
        height_ = size->cy;
    }
    colourDepth_ = colourDepth;
    if (flags != nullptr)
        *flags = 0;
    return S_OK;
}

HRESULT RuxThumbnailHandler::Extract(HBITMAP* bitmap)
{
    if (bitmap == nullptr)
        return E_POINTER;
    *bitmap = nullptr;
    if (!file_ || width_ <= 0 || height_ <= 0 || colourDepth_ == 0)
        return E_FAIL;
    // Bitmaps here have 32 bits per pixel, whatever depth was asked for.
    const PreviewResult result = DrawPackagePreview(rux::common::PathFromWide(*file_), width_, height_, bitmap);
    return result == PreviewResult::Drawn || result == PreviewResult::Blank ? S_OK : E_FAIL;
}

} // namespace rux::thumbnail
