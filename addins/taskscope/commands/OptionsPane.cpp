/*
 * Connects the options page with the host's parameter panes and with the stored view options. Add
 * makes a hidden window around the page, registers it with the host, listens for its events and
 * fills the page from the shared options. On OK, ClickedOK saves the page's values and refills the
 * sheet if the result would look different. Remove detaches the pane from the host but leaves
 * window and page alive until the destructor, so a later Add uses them again.
 */
#include "addins/taskscope/commands/OptionsPane.h"

#include "addins/skeleton/HostCommands.h"
#include "addins/taskscope/commands/OptionsPage.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "platform/base/WinHandles.h"
#include "platform/win/windows/WindowApi.h"

#include <string>

using rux::addin::TranslateKey;

namespace rux::taskscope {

namespace {

constexpr const wchar_t* kPageWindowClass = L"RuxTaskscope.OptionsPage";

bool RegisterPageClass()
{
    // Registration runs once, at the first call, and its result is kept, so a failure is also
    // remembered.
    static const bool registered = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = DefWindowProcW;
        description.lpszClassName = kPageWindowClass;
        return RegisterClassW(&description) != 0;
    }();
    return registered;
}

std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

// Compares the options the page can change. An option added to the page must be added here too, or
// changing it alone would not refill the sheet.
bool SameOptions(const ViewOptions& first, const ViewOptions& second)
{
    return first.showPriorityAsImage == second.showPriorityAsImage &&
           first.showPercentDoneAsImage == second.showPercentDoneAsImage &&
           first.durationFormat == second.durationFormat;
}

} // namespace

OptionsPane::OptionsPane(SheetContext& context) : context_(context), page_(std::make_unique<OptionsPage>()) {}

OptionsPane::~OptionsPane()
{
    // Events stop first, so that none reaches a half-destroyed object; then the page goes before
    // the window that contains it.
    events_.Unadvise();
    page_->DestroyWindow();
    if (window_ != nullptr)
        DestroyWindow(window_);
}

HRESULT OptionsPane::Add()
{
    IApplication* application = context_.shared.application;
    if (application == nullptr)
        return E_FAIL;
    CComPtr<IParameterPanes> panes;
    if (HRESULT hr = application->get_ParameterPanes(&panes); FAILED(hr))
        return hr;
    if (!panes)
        return E_FAIL;
    if (window_ == nullptr) {
        if (!RegisterPageClass())
            return E_FAIL;
        window_ = CreateWindowExW(0, kPageWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        if (window_ == nullptr || !page_->CreateInWindow(window_))
            return E_FAIL;
    }
    const CComBSTR caption = TranslateKey(context_.document, L"sTaskscopeTip");
    // The handle travels as a 32-bit number, which suffices because Windows keeps window handles
    // within 32 significant bits.
    if (HRESULT hr = panes->Add(HandleToLong(window_), caption, &pane_); FAILED(hr))
        return hr;
    if (pane_)
        events_.Advise(pane_, *this);
    const ViewOptions& options = context_.shared.options;
    page_->showPercentAsImage = options.showPercentDoneAsImage;
    page_->showPriorityAsImage = options.showPriorityAsImage;
    page_->durationFormat = options.durationFormat;
    page_->formatTexts = {Text(TranslateKey(context_.document, L"sShowFullDescription")),
                          Text(TranslateKey(context_.document, L"sShowShortDescription")),
                          Text(TranslateKey(context_.document, L"sShowHoursDescription"))};
    page_->InitControls();
    // Set after the controls are filled: on a first Add, a change signalled during filling finds
    // no pane in MarkModified and marks nothing.
    page_->pane = pane_;
    return S_OK;
}

HRESULT OptionsPane::Remove()
{
    HRESULT hr = events_.Unadvise();
    if (pane_) {
        // The pane's index is asked for at removal, not kept from Add, since it can shift when
        // other panes come or go. A failure here is not reported; the result is that of Unadvise.
        LONG index = -1;
        CComPtr<IParameterPanes> panes;
        if (context_.shared.application && SUCCEEDED(pane_->get_Index(&index)) &&
            SUCCEEDED(context_.shared.application->get_ParameterPanes(&panes)) && panes)
            panes->Delete(index);
    }
    pane_.Release();
    // The page holds its own reference to the pane, so both have to be let go.
    page_->pane.Release();
    return hr;
}

void OptionsPane::SaveViewOptions()
{
    CComPtr<IParametersMap> map;
    // Without a map the function leaves before touching the options, so stored and live values
    // don't drift apart.
    if (!context_.document || FAILED(context_.document->get_ParametersMap(&map)) || !map)
        return;
    ViewOptions& options = context_.shared.options;
    // The map takes numbers: a flag becomes 1.0 or 0.0, and a duration format of 2 becomes 2.0.
    map->SetParameter(CComBSTR(L"ShowPercentDoneAsImage"), page_->showPercentAsImage ? 1.0 : 0.0);
    options.showPercentDoneAsImage = page_->showPercentAsImage;
    map->SetParameter(CComBSTR(L"ShowPriorityAsImage"), page_->showPriorityAsImage ? 1.0 : 0.0);
    options.showPriorityAsImage = page_->showPriorityAsImage;
    map->SetParameter(CComBSTR(L"CurrentDurationFormat"), static_cast<double>(page_->durationFormat));
    options.durationFormat = page_->durationFormat;
}

HRESULT OptionsPane::ClickedOK()
{
    // These are copies, not references, because the two calls below overwrite the context's
    // options and fonts.
    const ViewOptions before = context_.shared.options;
    const TaskFont groupFont = context_.groupFont;
    const TaskFont taskFont = context_.taskFont;
    SaveViewOptions();
    if (!context_.sheet)
        return S_OK;
    ReadTaskFonts(context_);
    // Refilling rebuilds the view, so it is done only when an option or font really differs.
    if (!SameOptions(before, context_.shared.options) || !SameTaskFont(groupFont, context_.groupFont) ||
        !SameTaskFont(taskFont, context_.taskFont))
        FillSheet(context_);
    return S_OK;
}

} // namespace rux::taskscope
