#pragma once
// The project view's options page as the host's parameter pane: made and added
// when the add-in connects, given the add-in's options, and stored into the
// document's parameter map and the add-in's options when the user confirms the
// parameters sheet with OK. Cancel and Apply alone store nothing; the page
// keeps what the user chose.

#include "addins/skeleton/EventSink.h"
#include "addins/taskscope/sheet/SheetContext.h"

#include <memory>

namespace rux::taskscope {

class OptionsPage;

class OptionsPane final : private _IParameterPaneEventsHandler {
public:
    explicit OptionsPane(SheetContext& context);
    ~OptionsPane() override;
    OptionsPane(const OptionsPane&) = delete;
    OptionsPane& operator=(const OptionsPane&) = delete;

    // Makes the page's window and adds it to the host's parameter panes; the host's failure is returned.
    HRESULT Add();
    // Takes the pane out of the host and closes the page's window.
    HRESULT Remove();

    // The page's values into the parameter map and the add-in's options; nothing without a map.
    void SaveViewOptions();
    // OK of the parameters sheet: stores the page and fills the sheet again when an option or a row font changed.
    HRESULT ClickedOK() override;

    OptionsPage& Page() { return *page_; }
    HWND Window() const { return window_; }

private:
    SheetContext& context_;
    std::unique_ptr<OptionsPage> page_;
    HWND window_ = nullptr;
    CComPtr<IParameterPane> pane_;
    rux::addin::EventSink<_IParameterPaneEvents> events_;
};

} // namespace rux::taskscope
