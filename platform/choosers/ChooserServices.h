#pragma once
// The colour dialog, the font dialog and the folder browser. Each goes through
// a provider: the Qt dialogs, or one a test puts in place to answer without a screen.

#include "platform/base/WinTypes.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <QWidget>

#include <array>
#include <string>

namespace rux::choosers {

struct ColorRequest {
    QWidget* owner = nullptr;
    COLORREF color = 0;                      // the colour shown first
    std::array<COLORREF, 16> customColors{}; // the user's own colours, kept between calls by the caller
    bool fullOpen = true;                    // the whole range, not only the basic colours
};

struct ColorAnswer {
    bool accepted = false;
    COLORREF color = 0;
    std::array<COLORREF, 16> customColors{};
};

struct FontRequest {
    QWidget* owner = nullptr;
    LOGFONTW font; // lfHeight negative: the character height in pixels at 96 dots per inch
    COLORREF color = 0;
};

struct FontAnswer {
    bool accepted = false;
    LOGFONTW font;
    int pointSizeTenths = 0;
    COLORREF color = 0;
};

struct FolderRequest {
    QWidget* owner = nullptr;
    std::wstring title;
    std::wstring root;    // the folder the user browses below; empty for the whole file system
    std::wstring initial; // where the browser starts, the root when empty
};

struct FolderAnswer {
    bool accepted = false;
    std::wstring path;
};

class IChooserProvider {
public:
    virtual ~IChooserProvider() = default;
    virtual ColorAnswer ChooseColor(const ColorRequest& request) = 0;
    virtual FontAnswer ChooseFont(const FontRequest& request) = 0;
    virtual FolderAnswer BrowseForFolder(const FolderRequest& request) = 0;
};

class ScopedChooserProvider {
public:
    explicit ScopedChooserProvider(IChooserProvider& provider);
    ~ScopedChooserProvider();
    ScopedChooserProvider(const ScopedChooserProvider&) = delete;
    ScopedChooserProvider& operator=(const ScopedChooserProvider&) = delete;

private:
    IChooserProvider* previous_;
};

IChooserProvider& ChooserProvider();

// Through the provider in place.
ColorAnswer ChooseColor(const ColorRequest& request);
FontAnswer ChooseFont(const FontRequest& request);
// A folder outside the root is not accepted; the path comes back without a trailing separator.
FolderAnswer BrowseForFolder(const FolderRequest& request);

// Whether path is root or a folder below it (root empty: any path).
bool IsWithinFolder(const std::wstring& path, const std::wstring& root);

} // namespace rux::choosers
