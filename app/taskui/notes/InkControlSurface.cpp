/*
 * Adapts a hosted ink control to the surface the note pane uses. Create makes the control and its
 * widget and hands both to a new surface, which registers itself as the control's owner and press
 * handler. From then on calls are forwarded to the control, while presses and recognised text come
 * back through the onModified and onRecognized callbacks. The destructor cuts those links before
 * it deletes the widget.
 */
#include "app/taskui/notes/InkControlSurface.h"

#include "platform/host/ControlHost.h"
#include "platform/host/HostedControlWidget.h"

#include <QWidget>

namespace rux::notes {

namespace {

constexpr const wchar_t* kInkControlClassId = L"{9DB6EDAC-5526-40D7-B0A5-3A70CAC84B7E}";

} // namespace

std::unique_ptr<InkControlSurface> InkControlSurface::Create()
{
    CComPtr<ink::IInkControl> control;
    if (FAILED(ControlHost::CreateControl(kInkControlClassId, ink::IInkControl::iid,
                                          reinterpret_cast<void**>(&control))) ||
        !control)
        return nullptr;
    control->SetNoteMode();
    QWidget* widget = host::MakeHostWidget(control, nullptr);
    if (!widget)
        return nullptr;
    // No surface owns the widget yet, so this exit has to delete it; after the next step the
    // destructor does.
    if (!ink::InkAvailable()) {
        delete widget;
        return nullptr;
    }
    return std::unique_ptr<InkControlSurface>(new InkControlSurface(control, widget));
}

InkControlSurface::InkControlSurface(ink::IInkControl* control, QWidget* widget) : control_(control), widget_(widget)
{
    control_->SetOwner(this);
    // The handler captures this and looks up onModified at each press, so the callback may be set
    // or replaced after creation.
    control_->SetPressHandler([this] {
        if (onModified)
            onModified();
    });
}

InkControlSurface::~InkControlSurface()
{
    // The control is reference counted and may outlive this surface, so both ways back to it are
    // cleared first. The widget is deleted here, so the surface must go before any Qt parent that
    // would delete the widget as its child.
    control_->SetPressHandler({});
    control_->SetOwner(nullptr);
    delete widget_;
}

bool InkControlSurface::LoadInk(const std::wstring& ink)
{
    return SUCCEEDED(control_->LoadInk(ink));
}

std::wstring InkControlSurface::InkText()
{
    return control_->GetInkText();
}

bool InkControlSurface::IsInkEmpty()
{
    return control_->IsInkEmpty();
}

bool InkControlSurface::InkChanged()
{
    return control_->IsInkModified();
}

void InkControlSurface::SetFillColor(LONG color)
{
    control_->SetFillColor(static_cast<COLORREF>(color));
    control_->UpdateColorButtons();
}

void InkControlSurface::SetInkColor(LONG color)
{
    control_->ApplyInkTextColor(static_cast<COLORREF>(color));
}

void InkControlSurface::SetPenWidth(LONG widthIndex)
{
    control_->ApplyInkPenWidth(static_cast<int>(widthIndex));
}

LONG InkControlSurface::FillColor()
{
    return static_cast<LONG>(control_->FillColor());
}

LONG InkControlSurface::InkColor()
{
    return static_cast<LONG>(control_->InkColor());
}

LONG InkControlSurface::PenWidth()
{
    return control_->PenWidthIndex();
}

void InkControlSurface::SetBackgroundFile(const std::wstring& path)
{
    control_->SetBackgroundFile(path);
}

void InkControlSurface::OnInkRecognized(const std::wstring& text)
{
    // Calling an empty std::function throws, so a surface nobody listens to drops the text.
    if (onRecognized)
        onRecognized(text);
}

} // namespace rux::notes
