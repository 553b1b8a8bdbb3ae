/*
 * Ties together a Window object, its handle and its Qt widgets. A widget carries the number of its
 * window's handle as a dynamic property. Code that has only a widget gets the handle from there,
 * and then the object through FindWindowObject.
 */
#include "platform/win/windows/Window.h"

#include "platform/base/TypedHandles.h"

#include <QVariant>

namespace rux::win {

namespace {

constexpr const char* kWindowProperty = "ruxWindowHandle";

} // namespace

Window::Window(std::shared_ptr<WindowClass> cls) : windowClass(std::move(cls))
{
    // Each window has its own copy, so replacing it for one window leaves the class alone.
    procedure = windowClass->procedure;
}

Window::~Window()
{
    // Widgets normally go with DestroyWindow; a window dropped without it takes its widgets along.
    if (frame)
        frame->deleteLater();
}

std::shared_ptr<Window> FindWindowObject(HWND window)
{
    return FindHandle<Window>(window);
}

HWND WindowOfWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QVariant value = widget->property(kWindowProperty);
    return value.isValid() ? HandleFromNumber<HWND>(value.toUInt()) : nullptr;
}

void SetWindowOfWidget(QWidget* widget, HWND window)
{
    widget->setProperty(kWindowProperty, QVariant::fromValue(HandleNumber(window)));
}

} // namespace rux::win
