#pragma once
// A dialog described as data: its caption, font and size in dialog units and
// its controls in Tab order, each with its id, text, place and styles. Texts are
// translation keys, translated control by control when the dialog opens.
//
// Dialog units follow the dialog font: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its height.

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rux::dialogs {

enum class ControlKind {
    Static,  // text
    Picture, // a bitmap or icon
    GroupBox,
    Edit,       // one line, or several with ES_MULTILINE
    PushButton, // BS_DEFPUSHBUTTON makes it the default button
    CheckBox,
    RadioButton, // WS_GROUP starts a group of radio buttons
    ListBox,
    CheckListBox, // a list box whose items carry a check box
    ComboBox,     // CBS_DROPDOWN, CBS_DROPDOWNLIST; CBS_OWNERDRAWFIXED draws through the dialog
    UpDown,       // UDS_AUTOBUDDY takes the control before it as its buddy
    Progress,
    DateTime,
    Hosted, // a control made by ProgID or CLSID through the control factory
};

// A rectangle in dialog units: position and size.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DialogRect&) const = default;
};

// How a control follows the dialog's size: how much of the growth, in percent,
// moves it and how much widens or heightens it. The default keeps it in place.
struct Anchor {
    int moveX = 0;
    int moveY = 0;
    int sizeX = 0;
    int sizeY = 0;
    bool operator==(const Anchor&) const = default;

    static Anchor TopLeft() { return {}; }
    static Anchor TopRight() { return {100, 0, 0, 0}; }
    static Anchor BottomLeft() { return {0, 100, 0, 0}; }
    static Anchor BottomRight() { return {100, 100, 0, 0}; }
    static Anchor Fill() { return {0, 0, 100, 100}; }
    static Anchor FillWidth() { return {0, 0, 100, 0}; }
};

struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = -1;       // -1 for controls nobody addresses
    std::wstring text; // translation key; for Hosted the ProgID or CLSID
    DialogRect rect;
    DWORD style = 0; // the kind's own styles and WS_TABSTOP, WS_GROUP, WS_DISABLED
    Anchor anchor;
    bool hidden = false;
    // A hosted control's stored properties, handed to it as it is made; empty for a new control.
    std::vector<std::uint8_t> storedData;
};

struct DialogTemplate {
    int id = 0;           // the resource number the dialog is known by
    std::wstring caption; // translation key; empty for a window without title
    std::wstring fontFace = L"MS Shell Dlg";
    int fontPoints = 8;
    int width = 0; // dialog units
    int height = 0;
    bool child = false;                    // a page or pane inside another window, without frame
    bool resizable = false;                // the user may size it; controls follow their anchors
    std::vector<ControlTemplate> controls; // in Tab order

    const ControlTemplate* Find(int controlId) const;
};

// Short ways to write a control of a template.
ControlTemplate StaticText(int id, std::wstring key, DialogRect rect, DWORD style = 0);
ControlTemplate EditBox(int id, DialogRect rect, DWORD style = 0);
ControlTemplate Button(int id, std::wstring key, DialogRect rect, DWORD style = 0);
ControlTemplate CheckBox(int id, std::wstring key, DialogRect rect, DWORD style = 0);
ControlTemplate RadioButton(int id, std::wstring key, DialogRect rect, DWORD style = 0);
ControlTemplate ListBox(int id, DialogRect rect, DWORD style = 0);
ControlTemplate ComboBox(int id, DialogRect rect, DWORD style = 0);
ControlTemplate Control(ControlKind kind, int id, DialogRect rect, DWORD style = 0, std::wstring text = {});

} // namespace rux::dialogs
