/*
 * Puts a COM control inside a Qt widget in two stages: the control is created and given its state,
 * then attached to a popup host window whose frame is laid out in the widget. State goes in first,
 * so a refused load leaves no window to undo. The widget keeps only the host's HWND, and the
 * lookup functions recognise it by its class and pass that handle to ControlHost.
 */
#include "platform/host/HostedControlWidget.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/com/objects/Persist.h"
#include "platform/com/objects/Stream.h"
#include "platform/host/ControlHost.h"
#include "platform/win/windows/Window.h"

#include <QVBoxLayout>
#include <QWidget>

namespace rux::host {

namespace {

class HostWidget final : public QWidget {
public:
    HostWidget(HWND host, QWidget* parent) : QWidget(parent), host_(host) {}
    ~HostWidget() override
    {
        // The host window releases its control as it goes; its frame is a child of this widget.
        if (IsWindow(host_))
            DestroyWindow(host_);
    }
    HostWidget(const HostWidget&) = delete;
    HostWidget& operator=(const HostWidget&) = delete;

    HWND Host() const { return host_; }

private:
    HWND host_;
};

HRESULT LoadStoredProperties(IUnknown* control, const std::vector<std::uint8_t>& storedData)
{
    // A control without IPersistStreamInit is accepted only when there is nothing to load: empty
    // bytes give S_OK, while {1, 2, 3} gives E_NOINTERFACE.
    CComPtr<IPersistStreamInit> persist;
    if (FAILED(control->QueryInterface(IPersistStreamInit::iid, reinterpret_cast<void**>(&persist))))
        return storedData.empty() ? S_OK : E_NOINTERFACE;
    if (storedData.empty())
        return persist->InitNew();
    CComPtr<IStream> stream = CreateMemoryStream(storedData);
    return stream ? persist->Load(stream) : E_OUTOFMEMORY;
}

} // namespace

QWidget* MakeHostedControlWidget(const std::wstring& name, const std::vector<std::uint8_t>& storedData, QWidget* parent)
{
    CComPtr<IUnknown> control;
    if (FAILED(ControlHost::CreateControl(name.c_str(), IID_IUnknown, reinterpret_cast<void**>(&control))) ||
        FAILED(LoadStoredProperties(control, storedData)))
        return nullptr;
    return MakeHostWidget(control, parent);
}

QWidget* MakeHostWidget(IUnknown* control, QWidget* parent)
{
    const HWND host = ControlHost::CreateHostWindow(nullptr, RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE, 0, 0);
    auto window = win::FindWindowObject(host);
    // The checks run left to right, so Attach is reached only with a control and a host that has a
    // frame. Any failure destroys a host already made.
    if (!control || !window || !window->frame || FAILED(ControlHost::Attach(host, control))) {
        if (host)
            DestroyWindow(host);
        return nullptr;
    }
    auto* widget = new HostWidget(host, parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the frame to the layout makes it a child of the widget; with zero margins it follows
    // the widget's size.
    layout->addWidget(window->frame.data());
    return widget;
}

IUnknown* HostedControlOfWidget(const QWidget* widget)
{
    // The cast yields null for a null widget as well as for one of another class.
    const auto* hosted = dynamic_cast<const HostWidget*>(widget);
    return hosted ? ControlHost::HostedControl(hosted->Host()) : nullptr;
}

HWND HostedControlWindowOfWidget(const QWidget* widget)
{
    const auto* hosted = dynamic_cast<const HostWidget*>(widget);
    return hosted ? ControlHost::ControlWindow(hosted->Host()) : nullptr;
}

} // namespace rux::host
