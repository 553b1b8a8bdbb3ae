/*
 * Looks up controls in a dialog template and builds ControlTemplate values, with the short
 * builders all passing through Control.
 */
#include "platform/dialogs/DialogTemplate.h"

#include "platform/dialogs/DialogStyles.h"

namespace rux::dialogs {

// Returns the first match, so -1 finds the first unaddressed control. The pointer goes into the
// controls vector and is invalid once that reallocates.
const ControlTemplate* DialogTemplate::Find(int controlId) const
{
    for (const ControlTemplate& control : controls)
        if (control.id == controlId)
            return &control;
    return nullptr;
}

// Anchor, hidden and storedData keep their defaults; callers set them on the result.
ControlTemplate Control(ControlKind kind, int id, DialogRect rect, DWORD style, std::wstring text)
{
    ControlTemplate control;
    control.kind = kind;
    control.id = id;
    control.text = std::move(text);
    control.rect = rect;
    control.style = style;
    return control;
}

ControlTemplate StaticText(int id, std::wstring key, DialogRect rect, DWORD style)
{
    return Control(ControlKind::Static, id, rect, style, std::move(key));
}

ControlTemplate EditBox(int id, DialogRect rect, DWORD style)
{
    // WS_TABSTOP is added to whatever the caller passes, so a style argument cannot leave it out.
    return Control(ControlKind::Edit, id, rect, style | WS_TABSTOP);
}

ControlTemplate Button(int id, std::wstring key, DialogRect rect, DWORD style)
{
    return Control(ControlKind::PushButton, id, rect, style | WS_TABSTOP, std::move(key));
}

ControlTemplate CheckBox(int id, std::wstring key, DialogRect rect, DWORD style)
{
    return Control(ControlKind::CheckBox, id, rect, style | WS_TABSTOP, std::move(key));
}

// Unlike the other input builders, this adds no WS_TABSTOP; the caller passes it for the buttons
// Tab should reach.
ControlTemplate RadioButton(int id, std::wstring key, DialogRect rect, DWORD style)
{
    return Control(ControlKind::RadioButton, id, rect, style, std::move(key));
}

ControlTemplate ListBox(int id, DialogRect rect, DWORD style)
{
    return Control(ControlKind::ListBox, id, rect, style | WS_TABSTOP);
}

ControlTemplate ComboBox(int id, DialogRect rect, DWORD style)
{
    return Control(ControlKind::ComboBox, id, rect, style | WS_TABSTOP);
}

} // namespace rux::dialogs
