/*
 * Lets the note code run without its real controls. A test sets public fields to decide what a
 * control answers, drives the editor or the pane, and then reads other fields to see what reached
 * the control. Neither class raises an event by itself, so a test that needs one calls the
 * editor's handler or the surface's callback.
 */
#pragma once
// Stand-ins for the controls the note pane hosts: a rich-text control that
// answers the DISPIDs the notes call and records the rest, and an ink surface
// whose ink is its text.

#include "app/taskui/notes/NoteInkSurface.h"
#include "app/taskui/notes/NoteTabChoice.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/Dispatch.h"

#include <QWidget>

#include <string>
#include <vector>

namespace rux::notes::testing {

class FakeRichText : public IDispatch {
public:
    std::wstring text;                                                // property 28
    // Independent of text, so a test can pair a long rich text with the answer that it holds no
    // characters.
    bool holdsText = true;                                            // method 255
    int format = 0;                                                   // method 74
    std::vector<int> runs;                                            // method 172 codes
    std::wstring linkText, linkTarget;                                // method 180
    std::wstring selected;                                            // methods 402, 403
    std::vector<std::pair<std::wstring, std::wstring>> insertedLinks; // method 345
    long caret = 5;                                                   // method 219
    std::vector<long> caretMoves;                                     // method 310

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    // Reaching zero deletes nothing: the object belongs to the test that declares it.
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Names are not resolved, so a caller has to use the numeric DISPIDs that Invoke knows.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override;

    ULONG references = 1;
};

// The setters for colours and width leave changed alone; a test sets it when the surface should
// report an edit.
class FakeInk : public INoteInkSurface {
public:
    QWidget widget;
    std::wstring ink;
    bool changed = false;
    int loads = 0;
    // The number of coming loads that fail. With 2, the first two calls of LoadInk return false
    // and the third succeeds.
    int failLoads = 0;
    LONG fill = 0, color = 0, width = 0;

    QWidget* Widget() override { return &widget; }
    bool LoadInk(const std::wstring& text) override
    {
        // Failed attempts count too, so loads shows how often the pane tried.
        ++loads;
        if (failLoads > 0) {
            --failLoads;
            return false;
        }
        // Reached by a successful load alone: after a failed one the former ink and its changed
        // flag are still there. Fresh ink starts out unchanged.
        ink = text;
        changed = false;
        return true;
    }
    // Empty ink reads as the text kEmptyInk and not as an empty string, so callers have to
    // recognise both forms as no ink.
    std::wstring InkText() override { return ink.empty() ? kEmptyInk : ink; }
    bool IsInkEmpty() override { return IsEmptyInkText(ink); }
    bool InkChanged() override { return changed; }
    void SetFillColor(LONG value) override { fill = value; }
    void SetInkColor(LONG value) override { color = value; }
    void SetPenWidth(LONG value) override { width = value; }
    LONG FillColor() override { return fill; }
    LONG InkColor() override { return color; }
    LONG PenWidth() override { return width; }
    void SetBackgroundFile(const std::wstring&) override {}
};

} // namespace rux::notes::testing
