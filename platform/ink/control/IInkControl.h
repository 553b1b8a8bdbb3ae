#pragma once
// The ink control: a window of class "Gantt Ink control" with tool bar 670 over
// a writing surface, in note mode (a ruled 1550-pixel page or a tiled picture,
// scrolled vertically) or chart mode (the floating window in which a task's
// name is written). Hosted by CLSID like any control:
//
//   CComPtr<IInkControl> ink;
//   ControlHost::CreateControl(L"{9DB6EDAC-5526-40D7-B0A5-3A70CAC84B7E}", IInkControl::iid, (void**)&ink);
//   ink->SetNoteMode();                       // note pane only, before the window
//   CComQIPtr<IHostedControl>(ink)->CreateControlWindow(parent, rect, &window);
//
// or ControlHost::Attach(host, ink) after SetNoteMode; ControlHost::Create and
// rux::host::MakeHostedControlWidget serve chart mode by the same name. The window fails (E_FAIL from CreateControlWindow) when no overlay can
// be made; InkAvailable() then reads false. Ink text is the stored form: the
// base64 ISF without "base64:".

#include "platform/ink/control/IInkControlOwner.h"
#include "platform/ink/control/IInkRecognizeCommand.h"
#include "platform/ink/isf/InkStroke.h"

#include "platform/base/WinHandles.h"
#include "platform/com/interfaces/Guid.h"
#include "platform/com/interfaces/Unknown.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::ink {

inline constexpr CLSID CLSID_InkControl = MakeGuid("9DB6EDAC-5526-40D7-B0A5-3A70CAC84B7E");
inline constexpr const wchar_t* kInkControlClassName = L"Gantt Ink control";

// Command ids of the ink tool bar (670).
enum InkCommand : unsigned {
    kInkToolBarId = 670,
    kCmdTabletDraw = 660,
    kCmdTabletErase = 661,
    kCmdTabletLasso = 662,
    kCmdTabletClose = 663,
    kCmdTabletRecognize = 664,
    kCmdFillTabletColor = 673,
    kCmdTextTabletColor = 674,
    kCmdVeryFine = 1177, // widths 1..4 are 1177..1180
};

class IInkControl : public IUnknown {
public:
    static constexpr IID iid = MakeGuid("DE2B6EDB-FBDC-4F5F-B7C3-C036531D8DB9");

    // Note mode: ruled or picture page, vertical scrolling, fill colour button. Call before the window exists.
    virtual void SetNoteMode() = 0;
    virtual bool IsNoteMode() = 0;
    // The control's window; null before CreateControlWindow.
    virtual HWND Window() = 0;

    // The current ink as stored text; "" when there is no overlay. Ink loaded and
    // not edited since comes back byte for byte.
    virtual std::wstring GetInkText() = 0;
    // Replaces the ink (the empty text empties it); ends in drawing mode. S_OK on
    // success; non-zero without an overlay or for ink that cannot be read (the
    // surface is then empty, and GetInkText still returns the text unchanged).
    virtual HRESULT LoadInk(const std::wstring& inkText) = 0;
    // GetInkText is "" or "AAUcA4CABA==".
    virtual bool IsInkEmpty() = 0;
    // True when the user edited the ink since the last LoadInk: its strokes, or
    // the page colour, ink colour or pen width chosen on the tool bar (only then
    // need it be stored).
    virtual bool IsInkModified() = 0;
    // The strokes on the surface, in ink space.
    virtual std::vector<InkStroke> Strokes() = 0;

    // 0 drawing, 1 erasing, 2 lasso selection.
    virtual int EditingMode() = 0;
    // Runs a tool-bar command (660-664, 673/674 open their colour choice, 1177-1180); false for others.
    virtual bool RunCommand(unsigned id) = 0;

    // Pen width index 1..4: new strokes get index × 26.5 ink units.
    virtual void ApplyInkPenWidth(int index) = 0;
    virtual int PenWidthIndex() = 0;
    // Colour of new strokes (and, in lasso mode, of the selected strokes when chosen on the tool bar).
    virtual void ApplyInkTextColor(COLORREF color) = 0;
    virtual COLORREF InkColor() = 0;
    // The page colour; owners call UpdateColorButtons and invalidate the window after it.
    virtual void SetFillColor(COLORREF color) = 0;
    virtual COLORREF FillColor() = 0;
    virtual void UpdateColorButtons() = 0;
    // Writes the setting "TopicNotesBackgroundFile" and tiles that picture under the ink; "None" removes it.
    virtual void SetBackgroundFile(const std::wstring& path) = 0;

    virtual void SetOwner(IInkControlOwner* owner) = 0;
    virtual IInkControlOwner* Owner() = 0;
    // Text last accepted in the recognition dialog.
    virtual std::wstring RecognizedText() = 0;
    virtual void SetRecognizedText(const std::wstring& text) = 0;
    // Handler of command 664; not owned; null for none.
    virtual void SetRecognizeCommand(IInkRecognizeCommand* command) = 0;
    // Called when a press on the writing surface begins, before the ink takes it,
    // and when the user chooses a colour or pen width (the note pane marks its
    // note modified); empty for none.
    virtual void SetPressHandler(std::function<void()> onPress) = 0;
};

// The process-wide flag: set by every ink control whose window was made, true
// when its overlay could be created. False until the first control exists.
bool InkAvailable();

} // namespace rux::ink
