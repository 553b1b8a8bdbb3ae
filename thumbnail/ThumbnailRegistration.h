#pragma once
// The registration of the thumbnail handler: its AppID, ProgIDs, class key and
// type library, the handler named for ".rux2" and ".rux3" under the extract-image
// extension's key, and, for the desktop, the per-user thumbnailer entry and MIME
// package (with the MIME database brought up to date). Unregistering removes the
// handler's keys, the type library and the desktop files; the ".rux2", ".rux3",
// AppID and CLSID root keys stay.

#include "platform/base/HResult.h"
#include "platform/com/interfaces/Guid.h"

#include <filesystem>
#include <string>

namespace rux::thumbnail {

inline constexpr CLSID AppId_RuxThumbnail = MakeGuid("1087D5E7-EBA0-4943-9307-27D7165C4529");
inline constexpr const wchar_t* ThumbnailProgId = L"RuxThumbnail.RuxThumbnailHandler.1";
inline constexpr const wchar_t* ThumbnailVersionIndependentProgId = L"RuxThumbnail.RuxThumbnailHandler";
inline constexpr const wchar_t* ThumbnailClassDescription = L"RuxThumbnailHandler Class";
// The command the desktop's thumbnailer entry runs, beside the module.
inline constexpr char ThumbnailerCommandName[] = "ruxthumbnailer";

// The first failing step's result. The desktop files are written whatever the
// registry's result; failing to write them fails the registration.
HRESULT RegisterThumbnailHandler(const std::wstring& modulePath);
HRESULT UnregisterThumbnailHandler();

} // namespace rux::thumbnail
