#pragma once
// The note pane's ink side over the desktop kit's ink control in note mode:
// the control hosted in a widget, its owner callbacks turned into the
// surface's reports, and a press on its writing surface reported as an edit
// of the note.

#include "app/taskui/notes/NoteInkSurface.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/ink/control/IInkControl.h"

#include <memory>

namespace rux::notes {

class InkControlSurface : public INoteInkSurface, private ink::IInkControlOwner {
public:
    // The surface, or null when no ink control can be made (no ink platform).
    static std::unique_ptr<InkControlSurface> Create();
    ~InkControlSurface() override;

    ink::IInkControl* Control() const { return control_; }

    QWidget* Widget() override { return widget_; }
    bool LoadInk(const std::wstring& ink) override;
    std::wstring InkText() override;
    bool IsInkEmpty() override;
    bool InkChanged() override;
    void SetFillColor(LONG color) override;
    void SetInkColor(LONG color) override;
    void SetPenWidth(LONG widthIndex) override;
    LONG FillColor() override;
    LONG InkColor() override;
    LONG PenWidth() override;
    void SetBackgroundFile(const std::wstring& path) override;

private:
    InkControlSurface(ink::IInkControl* control, QWidget* widget);
    void OnInkRecognized(const std::wstring& text) override;
    void OnInkCommitted(const std::wstring&) override {}

    CComPtr<ink::IInkControl> control_;
    QWidget* widget_;
};

} // namespace rux::notes
