// The standard controls' window classes.

#include "platform/controls/StandardControls.h"

#include "platform/controls/CommonControls.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowClass.h"

namespace rux::win {

namespace {

// Builds the window classes of the five standard controls and hands them to the registry. A class
// joins a name and style with a message procedure and, where Qt does the drawing, a maker for its
// client widget. NotifyParent is the shared way for controls to send WM_NOTIFY.
std::shared_ptr<WindowClass> MakeClass(const wchar_t* name, UINT style, WNDPROC procedure,
                                       std::function<QWidget*(Window&, QWidget*)> makeWidget = {})
{
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = name;
    windowClass->style = style;
    windowClass->procedure = procedure;
    windowClass->makeClientWidget = std::move(makeWidget);
    return windowClass;
}

} // namespace

void RegisterStandardControls(WindowClassRegistry& registry)
{
    // No widget maker is given, so makeClientWidget stays empty; StaticProcedure paints on
    // WM_PAINT itself.
    registry.Register(MakeClass(WC_STATICW, 0, StaticProcedure));
    registry.Register(MakeClass(WC_EDITW, CS_DBLCLKS, EditProcedure, MakeEditWidget));
    registry.Register(MakeClass(WC_COMBOBOXW, CS_DBLCLKS, ComboBoxProcedure, MakeComboBoxWidget));
    registry.Register(MakeClass(WC_TABCONTROLW, CS_DBLCLKS, TabControlProcedure, MakeTabControlWidget));
    registry.Register(MakeClass(TOOLTIPS_CLASSW, CS_DBLCLKS | CS_SAVEBITS, TooltipProcedure, MakeTooltipWidget));
}

LRESULT NotifyParent(HWND control, NMHDR& header, UINT code)
{
    header.hwndFrom = control;
    header.idFrom = UINT_PTR(GetDlgCtrlID(control));
    header.code = code;
    // The send returns after the parent has answered, so the header may live on the caller's
    // stack.
    return SendMessageW(GetParent(control), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

} // namespace rux::win
