/*
 * Turns mouse presses, moves and releases on the template list into a drag and applies the dragged
 * line where it is dropped. Press arms the drag and looks up the timeline pane, the first Move
 * starts it, later moves choose the cursor and send the tracking message, and Release performs the
 * drop and returns to Idle. Move and Release both ask DropOperationFor, so the cursor and the drop
 * follow the same table of window classes.
 */
#include "app/taskui/templates/TemplateDrag.h"

#include "platform/oleaut/text/OleDate.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::templates {

namespace {

bool Is(std::wstring_view windowClass, const wchar_t* name)
{
    return windowClass == name;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, 256);
    // GetClassNameW returns 0 on failure; the empty text then matches none of the drop classes.
    return std::wstring(name, std::size_t(length > 0 ? length : 0));
}

} // namespace

DropOperation DropOperationFor(TemplateListKind kind, std::wstring_view windowClass)
{
    const bool chart = Is(windowClass, kChartPaneClass);
    switch (kind) {
    case TemplateListKind::Templates: return chart ? DropOperation::ApplyTemplate : DropOperation::None;
    case TemplateListKind::Skins: return chart ? DropOperation::ApplySkin : DropOperation::None;
    case TemplateListKind::Backgrounds:
        if (chart)
            return DropOperation::ApplyBackground;
        return Is(windowClass, kInkNoteClass) ? DropOperation::ApplyNotesBackground : DropOperation::None;
    }
    return DropOperation::None;
}

TemplateDrag::TemplateDrag(HWND list, WindowAt windowAt) : list_(list), windowAt_(std::move(windowAt))
{
    // Tests the member because the parameter has been moved from. Calling an empty std::function
    // would throw, so a default is put in its place.
    if (!windowAt_)
        windowAt_ = [](POINT screen) { return WindowFromPoint(screen); };
}

void TemplateDrag::Press(int selectedIndex, HWND mainWindow)
{
    if (selectedIndex < 0)
        return;
    timeline_ = mainWindow ? FindDescendantByClass(mainWindow, kTimelinePaneClass) : nullptr;
    state_ = State::Pressed;
    pressedIndex_ = selectedIndex;
}

HWND TemplateDrag::OwnWindowAt(POINT screen, std::wstring* windowClass) const
{
    HWND window = windowAt_(screen);
    // A window of another thread counts as no window, and its class is cleared so that callers
    // never act on a stale one.
    if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
        windowClass->clear();
        return nullptr;
    }
    *windowClass = ClassOf(window);
    return window;
}

void TemplateDrag::TrackTemplate(HWND chartPane)
{
    DATE scratch = 0;
    // SendMessageW returns only after the pane has handled the message, so a pointer to a local is
    // good for the call. A value written during a move is discarded.
    SendMessageW(timeline_, kPaneTrackMessage, reinterpret_cast<WPARAM>(&scratch), 0);
    SendMessageW(chartPane, kPaneTrackMessage, 0, 0);
}

TemplateDrag::Cursor TemplateDrag::Move(POINT screen, TemplateListKind kind, bool overList)
{
    // The first move only starts the drag; the window under the pointer is not looked at until the
    // next one.
    if (state_ == State::Pressed) {
        state_ = State::Dragging;
        return Cursor::DropAllowed;
    }
    if (state_ != State::Dragging)
        return Cursor::Unchanged;
    std::wstring windowClass;
    // Over the list no lookup is made, so the class stays empty and no pane is tracked.
    HWND window = overList ? nullptr : OwnWindowAt(screen, &windowClass);
    bool allowed = overList || (window != nullptr && window == list_);
    if (window && !allowed) {
        allowed = DropOperationFor(kind, windowClass) != DropOperation::None;
        if (allowed && kind == TemplateListKind::Templates)
            TrackTemplate(window);
    }
    // lastClass_ is the class seen by the previous move, so this runs when the pointer leaves the
    // timeline pane: timeline then chart sends the message, timeline then timeline does not.
    if (kind == TemplateListKind::Templates && Is(lastClass_, kTimelinePaneClass) &&
        !Is(windowClass, kTimelinePaneClass)) {
        DATE scratch = 0;
        SendMessageW(timeline_, kPaneTrackMessage, reinterpret_cast<WPARAM>(&scratch), 0);
    }
    lastClass_ = windowClass;
    return allowed ? Cursor::DropAllowed : Cursor::DropRefused;
}

void TemplateDrag::Release(POINT screen, TemplateListKind kind, const TemplateListItem* pressed,
                           TemplateDropHandler* handler)
{
    // A press released without a move is still Pressed, so a plain click drops nothing.
    if (state_ == State::Dragging && pressed && handler) {
        std::wstring windowClass;
        HWND window = OwnWindowAt(screen, &windowClass);
        switch (window ? DropOperationFor(kind, windowClass) : DropOperation::None) {
        case DropOperation::ApplyTemplate: {
            LONG onBar = 0;
            // The order matters: the chart pane and the timeline pane are asked first because the
            // handler needs the flag and the date; the message with 1 follows once the handler has
            // returned.
            SendMessageW(window, kPaneTrackMessage, reinterpret_cast<WPARAM>(&onBar), 0);
            DATE date = 0;
            SendMessageW(timeline_, kPaneTrackMessage, reinterpret_cast<WPARAM>(&date), 0);
            handler->ApplyTemplate(*pressed, onBar, date);
            SendMessageW(timeline_, kPaneTrackMessage, 0, 1);
            break;
        }
        case DropOperation::ApplyBackground: handler->ApplyBackground(*pressed); break;
        case DropOperation::ApplyNotesBackground: handler->ApplyNotesBackground(*pressed); break;
        case DropOperation::ApplySkin: handler->ApplySkin(*pressed); break;
        case DropOperation::None: break;
        }
    }
    // Runs for every release, with or without a drop. pressedIndex_ and timeline_ keep their
    // values until the next press.
    state_ = State::Idle;
    lastClass_.clear();
}

void ApplyOnDoubleClick(TemplateListKind kind, const TemplateListItem& item, TemplateDropHandler& handler, DATE today)
{
    // The kind alone decides here, so a background goes to ApplyBackground and never to the notes.
    switch (kind) {
    case TemplateListKind::Backgrounds: handler.ApplyBackground(item); break;
    case TemplateListKind::Skins: handler.ApplySkin(item); break;
    case TemplateListKind::Templates: handler.ApplyTemplate(item, 0, today); break;
    }
}

DATE TodayDate()
{
    return LocalTodayAsOleDate();
}

} // namespace rux::templates
