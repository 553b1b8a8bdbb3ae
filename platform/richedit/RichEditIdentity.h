#pragma once
// The identities of the rich-text editor control: its class, its dispatch and
// event interfaces, the dispatch ids its callers use, its events and the
// command codes it runs. The control has no type library: its members are
// listed in its dispatch table (control/RichEditDispatch.cpp).

#include "platform/com/interfaces/Guid.h"
#include "platform/oleaut/variant/Dispatch.h"

struct IRichEdit : IDispatch {
    static constexpr IID iid = MakeGuid("5E3A1C20-8B7D-4F61-A2C4-3D9E0B6F7A11");
};

struct IRichEditEvents : IDispatch {
    static constexpr IID iid = MakeGuid("5E3A1C21-8B7D-4F61-A2C4-3D9E0B6F7A11");
};

// The class id is fixed by the dialogs that embed the control; the ProgIDs are its own.
inline constexpr CLSID CLSID_RichEdit = MakeGuid("FFA315A3-20D3-11CF-8FDD-943611C10000");
inline constexpr const wchar_t* RichEditClassIdText = L"{FFA315A3-20D3-11CF-8FDD-943611C10000}";
inline constexpr const wchar_t* RichEditProgId = L"RuxRichEdit.Editor.1";
inline constexpr const wchar_t* RichEditVersionIndependentProgId = L"RuxRichEdit.Editor";
// The window class of the control's own window.
inline constexpr const wchar_t* RichEditWindowClass = L"RuxRichEditWindow";

// Members by dispatch id, as the note editor, the Notes page and the note printing call them.
namespace RichEditMember {
inline constexpr DISPID Created = 4;           // property, bool
inline constexpr DISPID Text = 28;             // property, text in the selected data format
inline constexpr DISPID PageInfo = 30;         // out page count, out current page -> bool
inline constexpr DISPID FontAt = 31;           // position, out name, out size, out style -> bool
inline constexpr DISPID InsertText = 33;       // text, font id, int, int -> bool
inline constexpr DISPID InsertRtf = 36;        // rich text, length, -1, -1, 1 -> bool
inline constexpr DISPID SetFontName = 37;      // name, 0
inline constexpr DISPID SetFontSize = 39;      // size, 1
inline constexpr DISPID SetTextColor = 41;     // colour, 1
inline constexpr DISPID SetBackColor = 42;     // colour, 1
inline constexpr DISPID InsertPicture = 45;    // 2, bitmap handle, 0, 2, 1
inline constexpr DISPID CaretPosition = 47;    // out line, out column -> bool
inline constexpr DISPID AddFont = 58;          // -1, 1, name, size, style, text colour, back colour, 0, 0 -> font id
inline constexpr DISPID Repaginate = 64;       // 0
inline constexpr DISPID DataFormat = 74;       // format
inline constexpr DISPID MultipleTasks = 88;    // 1 -> bool
inline constexpr DISPID SetPrinter = 93;       // device, driver, port, 0
inline constexpr DISPID LinePosition = 110;    // line, column -> position
inline constexpr DISPID Initialize = 135;      // 0, module instance -> int
inline constexpr DISPID SetPaper = 157;        // paper size, width, length, orientation, 1
inline constexpr DISPID BeginLink = 158;       // 0
inline constexpr DISPID RunCommand = 172;      // command code -> bool
inline constexpr DISPID ShowPage = 178;        // page, page
inline constexpr DISPID LinkAtCaret = 180;     // out text, out target, int -> bool
inline constexpr DISPID CaretOffset = 219;     // -> position
inline constexpr DISPID Print = 245;           // 0, first page, last page, copies, collate
inline constexpr DISPID HasText = 255;         // 0 -> 0 when the document holds no text
inline constexpr DISPID SetCaretOffset = 310;  // position
inline constexpr DISPID CommandEnabled = 323;  // command code -> bool
inline constexpr DISPID CommandChecked = 324;  // command code -> bool
inline constexpr DISPID InsertLink = 345;      // text, target, 0, 1
inline constexpr DISPID Zoom = 377;            // 1, percent (0 fitted), 0
inline constexpr DISPID SelectionLength = 402; // out length -> handle
inline constexpr DISPID SelectionText = 403;   // out buffer, length, handle

// The module's own members behind the functions of RichTextModule.h.
inline constexpr DISPID ModuleEnabled = 9001; // code -> bool
inline constexpr DISPID ModuleChecked = 9002; // code -> bool
inline constexpr DISPID ModuleRun = 9003;     // code -> bool
inline constexpr DISPID ColorsAt = 9004;      // position, out text colour, out back colour -> bool
inline constexpr DISPID OpenFile = 9005;      // path -> bool
inline constexpr DISPID SaveFile = 9006;      // path -> bool
inline constexpr DISPID PrintToFile = 9007;   // PDF path; printing goes there while set
} // namespace RichEditMember

// Text formats of member 74.
namespace RichEditFormat {
inline constexpr LONG Plain = 1;
inline constexpr LONG Rich = 3;
} // namespace RichEditFormat

// Events of IRichEditEvents, by dispatch id.
namespace RichEditEvent {
inline constexpr DISPID LinkClick = 1; // target, text
inline constexpr DISPID Changed = 3;
inline constexpr DISPID Modified = 8;
inline constexpr DISPID Click = -600;
inline constexpr DISPID DblClick = -601;
inline constexpr DISPID KeyUp = -604; // key code, shift state
} // namespace RichEditEvent

// Command codes of members 172 / 323 / 324 and of the module functions.
namespace RichEditCommand {
inline constexpr LONG Cut = 628;
inline constexpr LONG Copy = 629;
inline constexpr LONG Paste = 630;
inline constexpr LONG InsertPicture = 632;
inline constexpr LONG Find = 633;
inline constexpr LONG Help = 637;
inline constexpr LONG Undo = 638;
inline constexpr LONG Bold = 648;
inline constexpr LONG Underline = 649;
inline constexpr LONG Italic = 650;
inline constexpr LONG Center = 657;
inline constexpr LONG Right = 658;
inline constexpr LONG Indent = 659;
inline constexpr LONG Justify = 663;
inline constexpr LONG Markers = 692;
inline constexpr LONG InsertTable = 694;
inline constexpr LONG InsertRow = 695;
inline constexpr LONG DeleteCells = 698;
inline constexpr LONG InsertColumn = 704;
inline constexpr LONG Refresh = 710; // after new text: caret home, undo history cleared
inline constexpr LONG PageNumber = 719;
inline constexpr LONG SelectLink = 727; // the link at the caret, or else the word there
inline constexpr LONG Bullets = 729;
inline constexpr LONG Redo = 747;
inline constexpr LONG PageCount = 752;
inline constexpr LONG DateTime = 770;
inline constexpr LONG Left = 772;
inline constexpr LONG Outdent = 785;
inline constexpr LONG AfterPicture = 613; // caret past an inserted picture
// Module commands.
inline constexpr LONG SaveFile = 12101;
inline constexpr LONG OpenFile = 12103;
inline constexpr LONG Numbering = 12136;
} // namespace RichEditCommand
