#pragma once
// The print preview control: shows the pages of a sheet window's working sheet
// as they print, by zoom mode (0 whole page, 2 per cent, 3 page width, 4 page
// height, 5 pages across and down), from the current page on, and raises
// PageChanged (1) when the current page changes. Reached by dispatch id; the
// numbers are in the table of SpreadPreview.cpp.

#include "platform/spread/control/SpreadInterfaces.h"

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"

#include <memory>

namespace rux::spread {

class PreviewWindow;
class SpreadCall;
class SpreadControl;

namespace PreviewZoom {
inline constexpr LONG WholePage = 0;
inline constexpr LONG Percent = 2;
inline constexpr LONG PageWidth = 3;
inline constexpr LONG PageHeight = 4;
inline constexpr LONG MultiplePages = 5;
} // namespace PreviewZoom

struct PreviewSettings {
    LONG zoomMode = PreviewZoom::WholePage;
    LONG percent = 100;
    LONG pagesAcross = 1;
    LONG pagesDown = 1;
    LONG zoomState = 0;
    LONG currentPage = 1;
};

class SpreadPreview : public ComObject<ISpreadPreview, ConnectionPointContainerImpl> {
public:
    SpreadPreview();
    ~SpreadPreview() override;

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID lcid, DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;

    const PreviewSettings& Settings() const { return settings_; }
    // The control of the previewed sheet window, or null.
    SpreadControl* Sheet() const;
    // Pages of the previewed sheet; 0 without one.
    int PageCount() const;
    // Pages shown at once: across times down in the multiple-pages mode, else one.
    int PagesInView() const;
    // Moves to a page, kept within 1 and the page count; PageChanged when it changed.
    void SetCurrentPage(LONG page);
    PreviewWindow* Window() const { return window_.get(); }

private:
    HRESULT Member(DISPID dispId, SpreadCall& call);
    HRESULT SetZoomState(LONG state);
    HRESULT ShowIn(SpreadCall& call);
    void Changed();

    ConnectionPoint& events_;
    HWND sheetWindow_ = nullptr;
    PreviewSettings settings_;
    std::unique_ptr<PreviewWindow> window_;
};

} // namespace rux::spread
