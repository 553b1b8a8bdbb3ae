#pragma once
// A registered window class and the process-wide registry that finds classes
// by name. Names compare without regard to case, as class names do; the
// standard controls are registered the first time the registry is used.

#include "platform/win/windows/WindowApi.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class QWidget;

namespace rux::win {

class Window;

struct WindowClass {
    std::wstring name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HINSTANCE instance = nullptr;
    // A standard control shows a Qt widget of its own as its client area;
    // null for ordinary classes, whose client area paints through the procedure.
    std::function<QWidget*(Window&, QWidget* frame)> makeClientWidget;
};

class WindowClassRegistry {
public:
    static WindowClassRegistry& Instance();

    // False when a class of that name exists already.
    bool Register(std::shared_ptr<WindowClass> windowClass);
    std::shared_ptr<WindowClass> Find(const std::wstring& name) const;

private:
    WindowClassRegistry();
    static std::wstring Key(const std::wstring& name);

    mutable std::mutex mutex_;
    std::map<std::wstring, std::shared_ptr<WindowClass>> classes_;
};

// Registers the standard controls (Static, Edit, the tab control, the tooltip).
void RegisterStandardControls(WindowClassRegistry& registry);

} // namespace rux::win
