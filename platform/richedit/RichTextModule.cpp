// The module's functions call the control's own members, so they work on any
// rich-text control whichever module made it.

#include "platform/richedit/RichTextModule.h"

#include "platform/richedit/RichEditIdentity.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <vector>

namespace rux::richedit {

namespace {

// Calls member id with arguments first to last; out arguments are passed by reference by the caller.
bool CallMember(IUnknown* control, DISPID id, std::vector<VARIANT> arguments)
{
    // A null control and an object without the IRichEdit interface both end here as false, before
    // anything is dispatched.
    CComPtr<IRichEdit> editor;
    if (control == nullptr || FAILED(control->QueryInterface(IRichEdit::iid, reinterpret_cast<void**>(&editor))))
        return false;
    // IDispatch takes its arguments last first, so the readable order of the callers is turned
    // round: position, text colour, back colour goes out as back colour, text colour, position.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    CComVariant result;
    const HRESULT hr = DispatchCall(editor, id, DISPATCH_METHOD, reversed.data(), UINT(reversed.size()), &result);
    if (FAILED(hr))
        return false;
    // Success needs both a call that went through and a result that converts to true. A member
    // that leaves its result empty therefore counts as false.
    CComVariant flag;
    return SUCCEEDED(flag.ChangeType(VT_BOOL, &result)) && flag.boolVal != VARIANT_FALSE;
}

VARIANT LongArgument(LONG value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    return argument;
}

// The variant holds just the address, so the LONG must outlive the call.
VARIANT ByRef(LONG* value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4 | VT_BYREF;
    argument.plVal = value;
    return argument;
}

bool CallWithPath(IUnknown* control, DISPID id, const std::wstring& path)
{
    // The list passed on holds a plain copy of the variant, which frees nothing. The string
    // belongs to text, which lives until CallMember has returned.
    CComVariant text(path.c_str());
    return CallMember(control, id, {text});
}

} // namespace

bool ModuleCommandEnabled(IUnknown* control, LONG code)
{
    return CallMember(control, RichEditMember::ModuleEnabled, {LongArgument(code)});
}

bool ModuleCommandChecked(IUnknown* control, LONG code)
{
    return CallMember(control, RichEditMember::ModuleChecked, {LongArgument(code)});
}

// False covers a disabled command, a cancelled file dialog and a failed call alike.
bool RunModuleCommand(IUnknown* control, LONG code)
{
    return CallMember(control, RichEditMember::ModuleRun, {LongArgument(code)});
}

bool ColorsAt(IUnknown* control, LONG position, COLORREF* text, COLORREF* background)
{
    // Black on white stands in if the member reports success without writing a colour.
    LONG foreground = 0, back = 0xFFFFFF;
    const bool ok =
        CallMember(control, RichEditMember::ColorsAt, {LongArgument(position), ByRef(&foreground), ByRef(&back)});
    // The caller's variables stay untouched on failure, and either pointer may be null when that
    // colour is not wanted.
    if (ok && text != nullptr)
        *text = COLORREF(foreground);
    if (ok && background != nullptr)
        *background = COLORREF(back);
    return ok;
}

bool SaveRtfFile(IUnknown* control, const std::wstring& path)
{
    return CallWithPath(control, RichEditMember::SaveFile, path);
}

bool OpenRtfFile(IUnknown* control, const std::wstring& path)
{
    return CallWithPath(control, RichEditMember::OpenFile, path);
}

} // namespace rux::richedit
