#include "app/taskui/notes/InkControlSurface.h"

#include "platform/host/ControlHost.h"
#include "platform/host/HostedControlWidget.h"

#include <QChildEvent>
#include <QEvent>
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
    if (!ink::InkAvailable()) {
        delete widget;
        return nullptr;
    }
    return std::unique_ptr<InkControlSurface>(new InkControlSurface(control, widget));
}

InkControlSurface::InkControlSurface(ink::IInkControl* control, QWidget* widget) : control_(control), widget_(widget)
{
    control_->SetOwner(this);
    Watch(widget_);
}

InkControlSurface::~InkControlSurface()
{
    control_->SetOwner(nullptr);
    delete widget_;
}

void InkControlSurface::Watch(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children())
        Watch(child);
}

bool InkControlSurface::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* added = static_cast<QChildEvent*>(event)->child())
            Watch(added);
        break;
    // A stroke ends with the button, pen or finger lifted: the note was edited.
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease:
    case QEvent::TouchEnd:
        if (onModified && control_->IsInkModified())
            onModified();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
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
    if (onRecognized)
        onRecognized(text);
}

} // namespace rux::notes
