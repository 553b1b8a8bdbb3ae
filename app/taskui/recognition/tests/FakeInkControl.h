/*
 * Keeps a control's state in public fields, which a test sets before a call and reads afterwards;
 * the setters and getters work on these same fields. Calls with no field behind them do nothing or
 * return a fixed neutral value. LoadInk can be made to fail a chosen number of times.
 */
#pragma once
// An ink control without a window for the tests of its users: it keeps the
// ink text, colours, width, owner and recognised text it is given and counts
// its loads. Lives on the stack; its reference count is not kept.

#include "platform/ink/control/IInkControl.h"
#include "platform/ink/isf/InkText.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::recognition::testing {

class FakeInkControl : public ink::IInkControl {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        // Only IUnknown and the control's own interface are answered. No reference is added, since
        // AddRef counts nothing and the object lives as long as its scope.
        if (riid != IID_IUnknown && riid != ink::IInkControl::iid)
            return E_NOINTERFACE;
        *object = static_cast<ink::IInkControl*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    void SetNoteMode() override { noteMode = true; }
    bool IsNoteMode() override { return noteMode; }
    HWND Window() override { return window; }
    std::wstring GetInkText() override { return ink; }
    HRESULT LoadInk(const std::wstring& text) override
    {
        // Failed attempts are counted too: with failedLoads at 1, two calls give E_FAIL and then
        // S_OK, and leave loads at 2. A failed load keeps the earlier ink.
        ++loads;
        if (failedLoads > 0) {
            --failedLoads;
            return E_FAIL;
        }
        ink = text;
        return S_OK;
    }
    // Ink counts as empty both when no text was set and when the text equals the empty-ink
    // constant.
    bool IsInkEmpty() override { return ink.empty() || ink == ink::kEmptyInkText; }
    bool IsInkModified() override { return false; }
    std::vector<ink::InkStroke> Strokes() override { return {}; }
    int EditingMode() override { return 0; }
    bool RunCommand(unsigned) override { return false; }
    void ApplyInkPenWidth(int index) override { width = index; }
    int PenWidthIndex() override { return width; }
    void ApplyInkTextColor(COLORREF color) override { inkColor = color; }
    COLORREF InkColor() override { return inkColor; }
    void SetFillColor(COLORREF color) override { fill = color; }
    COLORREF FillColor() override { return fill; }
    void UpdateColorButtons() override {}
    void SetBackgroundFile(const std::wstring&) override {}
    void SetOwner(ink::IInkControlOwner* value) override { owner = value; }
    ink::IInkControlOwner* Owner() override { return owner; }
    std::wstring RecognizedText() override { return recognized; }
    void SetRecognizedText(const std::wstring& text) override { recognized = text; }
    void SetRecognizeCommand(ink::IInkRecognizeCommand* command) override { recognize = command; }
    void SetPressHandler(std::function<void()>) override {}

    bool noteMode = false;
    HWND window = nullptr;
    std::wstring ink;
    int loads = 0;
    int failedLoads = 0;
    int width = 2;
    COLORREF inkColor = 0;
    COLORREF fill = 0xFFFFFF;
    ink::IInkControlOwner* owner = nullptr;
    std::wstring recognized;
    ink::IInkRecognizeCommand* recognize = nullptr;
};

} // namespace rux::recognition::testing
