/*
 * Opens a floating ink window over the main frame for one task and writes what the user draws
 * there back into that task. EditTaskInPlace loads the ink and attributes, then makes this object
 * the window's owner. Results come back later through OnInkCommitted or OnInkRecognized, which
 * write to the task remembered at opening, each as one transaction. The colours and the pen width
 * live in task attributes as decimal text.
 */
#include "app/shell/actions/ChartInkEditing.h"

#include "app/shell/actions/ChartTransactionScope.h"
#include "app/shell/host/ShellHost.h"
#include "app/taskui/printnotes/InkPicture.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowStyles.h"

#include <cwchar>

namespace rux::shell {

namespace {

constexpr LONG kDefaultTextColor = 0;
constexpr LONG kDefaultFillColor = 0xFFFFFF;
constexpr LONG kDefaultPenWidth = 2;

// An attribute's decimal value; the default when it is empty, missing or not a number.
LONG IntegerAttribute(ITask& task, const wchar_t* name, LONG fallback)
{
    CComPtr<IAttributes> attributes;
    CComBSTR text;
    if (FAILED(task.get_Attributes(&attributes)) || !attributes ||
        FAILED(attributes->GetAttribute(CComBSTR(name), &text)) || text.Length() == 0)
        return fallback;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text, &end, 10);
    // The whole text must be a number: "3" ends at the terminator and gives 3, while "3px" stops
    // at the p and gives the fallback.
    return end != nullptr && *end == L'\0' ? LONG(value) : fallback;
}

void SetIntegerAttribute(ITask& task, const wchar_t* name, LONG value)
{
    task.SetAttribute(CComBSTR(name), CComBSTR(std::to_wstring(value).c_str()));
}

IShellFrame* Frame(DocumentSite& owner)
{
    IShellHost* host = owner.Host();
    return host ? host->Frame() : nullptr;
}

HWND FrameHandleOf(DocumentSite& owner)
{
    IShellFrame* frame = Frame(owner);
    return frame ? frame->Handle() : nullptr;
}

} // namespace

// The lambda looks the frame up each time it runs. It captures this, so recognize_ must not be
// used beyond the life of this object.
ChartInkEditing::ChartInkEditing(std::unique_ptr<DocumentSite> owner, std::function<ink::IInkControl*()> inkWindow)
    : owner_(std::move(owner)), inkWindow_(std::move(inkWindow)),
      recognize_([this] { return FrameHandleOf(*owner_); }, nullptr, printnotes::RenderInkTextPicture)
{
}

ChartInkEditing::~ChartInkEditing()
{
    // The window can outlive this object and would keep a dangling owner pointer. An owner set by
    // someone else in the meantime is left in place.
    if (ink_ && ink_->Owner() == this)
        ink_->SetOwner(nullptr);
}

HRESULT ChartInkEditing::EditTaskInPlace(ITask* task)
{
    if (!task || !owner_->PenMode())
        return S_FALSE;
    // The focus moves while task_ still names the previous task, so ink committed by the window on
    // losing the focus goes to that task and not to the new one.
    IShellFrame* frame = Frame(*owner_);
    if (frame && frame->Handle())
        SetFocus(frame->Handle());
    ink::IInkControl* ink = inkWindow_ ? inkWindow_() : nullptr;
    // Stored even when null, so that InkWindow() does not go on returning a window that is gone.
    ink_ = ink;
    if (!ink)
        return S_FALSE;
    task_ = task;
    CComBSTR data;
    task->get_TabletData(&data);
    const std::wstring text = data ? std::wstring(data) : std::wstring();
    // A first load that fails is tried once more.
    if (FAILED(ink->LoadInk(text)))
        ink->LoadInk(text);
    ApplyTaskAttributes(*task, *ink);
    PlaceWindow(*ink);
    ink->SetRecognizeCommand(&recognize_);
    ink->SetOwner(this);
    return S_OK;
}

HRESULT ChartInkEditing::OnTaskEditTabletTask()
{
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<ITask> task;
    // S_FALSE for no selection is passed on. Once a task is found the result is S_OK, whether or
    // not a window opened.
    const HRESULT hr = chart ? chart->get_SelectedTask(&task) : E_FAIL;
    if (hr != S_OK || !task)
        return hr;
    EditTaskInPlace(task);
    return S_OK;
}

void ChartInkEditing::ApplyTaskAttributes(ITask& task, ink::IInkControl& ink)
{
    LONG width = IntegerAttribute(task, L"TabletPenWidth", kDefaultPenWidth);
    // The window offers four widths; another stored value gives the default.
    if (width < 1 || width > 4)
        width = kDefaultPenWidth;
    ink.ApplyInkPenWidth(int(width));
    ink.SetFillColor(COLORREF(IntegerAttribute(task, L"TabletFillColor", kDefaultFillColor)));
    ink.UpdateColorButtons();
    if (ink.Window())
        InvalidateRect(ink.Window(), nullptr, FALSE);
    ink.ApplyInkTextColor(COLORREF(IntegerAttribute(task, L"TabletTextColor", kDefaultTextColor)));
}

void ChartInkEditing::PlaceWindow(ink::IInkControl& ink)
{
    HWND window = ink.Window();
    if (!window)
        return;
    RECT main{};
    IShellFrame* frame = Frame(*owner_);
    if (frame && frame->Handle())
        GetWindowRect(frame->Handle(), &main);
    // Offset from the frame's corner: a frame at (50, 30) puts the window at (150, 230). Without a
    // frame the rectangle stays zero and the window goes to (100, 200).
    MoveWindow(window, main.left + 100, main.top + 200, 400, 200, TRUE);
    ShowWindow(window, SW_SHOW);
}

void ChartInkEditing::OnInkRecognized(const std::wstring& text)
{
    if (!task_)
        return;
    // Clearing the flag and setting the name belong together, so one undo takes both back.
    // TabletData is not touched.
    ChartTransactionScope transaction(L"ucModifyTask");
    task_->put_BitmappedTask(VARIANT_FALSE);
    task_->put_Name(CComBSTR(text.c_str()));
}

void ChartInkEditing::OnInkCommitted(const std::wstring& inkText)
{
    if (!task_ || !ink_)
        return;
    {
        // The inner block closes the transaction before the focus moves, so changes set off by the
        // focus change stay out of this undo step.
        ChartTransactionScope transaction(L"ucModifyTask");
        task_->put_BitmappedTask(VARIANT_TRUE);
        task_->put_TabletData(CComBSTR(inkText.c_str()));
        SetIntegerAttribute(*task_, L"TabletTextColor", LONG(ink_->InkColor()));
        SetIntegerAttribute(*task_, L"TabletFillColor", LONG(ink_->FillColor()));
        SetIntegerAttribute(*task_, L"TabletPenWidth", LONG(ink_->PenWidthIndex()));
    }
    // The user goes on in the chart.
    IShellFrame* frame = Frame(*owner_);
    if (frame && frame->ViewHandle())
        SetFocus(frame->ViewHandle());
}

} // namespace rux::shell
