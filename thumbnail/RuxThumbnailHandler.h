#pragma once
// The thumbnail handler: a file manager's extension that draws the chart
// picture of a document package. It is given the file by IPersistFile::Load and
// the wanted size by IExtractImage::GetLocation, and Extract hands over a new
// bitmap with the package's picture fitted and centred on white. It reads the
// package only, and never starts or talks to the program.

#include "interfaces/RuxThumbnail/RuxThumbnailLibDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/com/objects/Persist.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/shell/ExtractImage.h"

#include <optional>
#include <string>

namespace rux::thumbnail {

class RuxThumbnailHandler : public ComObject<DispatchImpl<IRuxThumbnailHandler>, IPersistFile, IExtractImage> {
public:
    RuxThumbnailHandler() = default;

    // IPersistFile: only Load does anything; the handler saves nothing.
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT Load(LPCOLESTR fileName, DWORD mode) override;
    HRESULT Save(LPCOLESTR fileName, BOOL remember) override;
    HRESULT SaveCompleted(LPCOLESTR fileName) override;
    HRESULT GetCurFile(LPOLESTR* fileName) override;

    // IExtractImage
    HRESULT GetLocation(LPWSTR pathBuffer, DWORD bufferSize, DWORD* priority, const SIZE* size, DWORD colourDepth,
                        DWORD* flags) override;
    // E_FAIL without a loaded file, without a size and depth from GetLocation, or
    // when the file is no package with a picture entry; a picture that cannot be
    // decoded still gives the white bitmap and S_OK.
    HRESULT Extract(HBITMAP* bitmap) override;

private:
    std::optional<std::wstring> file_;
    // Nothing until GetLocation tells them.
    LONG width_ = 0;
    LONG height_ = 0;
    DWORD colourDepth_ = 0;
};

} // namespace rux::thumbnail
