#pragma once
// The mind-map program's application object, made in process. Its ProgID is
// the one callers create the mind-map program by; the class is registered
// under it only when asked (ruxmindmap --register, or the registration tool on
// the module).

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <memory>

namespace rux::mindmap {

class MapSession;

inline constexpr const wchar_t* kMindMapProgId = L"MindManager.Application.6";
inline constexpr const wchar_t* kMindMapVersionIndependentProgId = L"MindManager.Application";

// Both versions' application interfaces, on one object over the same maps.
class MindMapApplication : public ComObject<DispatchImpl<IMindMapApplication>, DispatchImpl<IMindMapApplication5>> {
public:
    MindMapApplication();
    ~MindMapApplication() override;

    // The maps and subscriptions behind the object, for the window and the test driver.
    const std::shared_ptr<MapSession>& Session() const { return session_; }
    void SetWindowHandle(LONG handle) { windowHandle_ = handle; }

    HRESULT get_ActiveDocument(IMindMapDocument** value) override;
    HRESULT get_Documents(VARIANT_BOOL includeHidden, IMindMapDocuments** value) override;
    HRESULT get_Visible(VARIANT_BOOL* value) override;
    HRESULT put_Visible(VARIANT_BOOL value) override;
    HRESULT get_hWnd(LONG* value) override;
    HRESULT get_EventRegistration(IMindMapEventRegistration** value) override;
    HRESULT get_Commands(IMindMapCommands** value) override;
    HRESULT get_Bars(IMindMapBars** value) override;

private:
    std::shared_ptr<MapSession> session_;
    LONG windowHandle_ = 0;
};

} // namespace rux::mindmap
