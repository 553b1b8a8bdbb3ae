#pragma once
// Dragging a line of the template list onto the chart: which window classes
// take which kind of line, the drop-tracking message to the chart pane and the
// timeline pane while a template moves over the chart, and the drop handler's
// operation at the drop. Windows are found through the window layer; only
// windows of the list's own thread take a drop.

#include "app/taskui/templates/TemplateListItem.h"

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"

#include <functional>
#include <string>
#include <string_view>

namespace rux::templates {

inline constexpr wchar_t kChartPaneClass[] = L"RuxGanttChartControl.GanttChartPane";
inline constexpr wchar_t kTimelinePaneClass[] = L"RuxGanttChartControl.TimelinePane";
inline constexpr wchar_t kInkNoteClass[] = L"Gantt Ink control";
// The panes' drop-tracking message.
inline constexpr UINT kPaneTrackMessage = 0x1111;

enum class DropOperation { None, ApplyTemplate, ApplyBackground, ApplyNotesBackground, ApplySkin };

// What a drop of a line of this kind on a window of this class does.
DropOperation DropOperationFor(TemplateListKind kind, std::wstring_view windowClass);

class TemplateDrag {
public:
    enum class State { Idle = 0, Pressed = 1, Dragging = 2 };
    enum class Cursor { Unchanged, DropAllowed, DropRefused };
    // The deepest window at a screen point; the window layer's by default.
    using WindowAt = std::function<HWND(POINT screen)>;

    // list: the list's own window in the window layer, when it has one.
    explicit TemplateDrag(HWND list, WindowAt windowAt = {});

    // A left press; without a selection nothing starts. The timeline pane is looked
    // up below the main window.
    void Press(int selectedIndex, HWND mainWindow);
    // A move; overList: the point is on the list itself, which always takes the cursor.
    Cursor Move(POINT screen, TemplateListKind kind, bool overList = false);
    // Ends the drag; a drop on a window that takes it calls the handler with the pressed line.
    void Release(POINT screen, TemplateListKind kind, const TemplateListItem* pressed, TemplateDropHandler* handler);

    State CurrentState() const { return state_; }
    int PressedIndex() const { return pressedIndex_; }

private:
    // The window at the point when it belongs to this thread, and its class.
    HWND OwnWindowAt(POINT screen, std::wstring* windowClass) const;
    void TrackTemplate(HWND chartPane);

    HWND list_;
    WindowAt windowAt_;
    State state_ = State::Idle;
    int pressedIndex_ = -1;
    HWND timeline_ = nullptr;
    std::wstring lastClass_;
};

// Double-clicking a line: a background or a skin is applied; a template is
// inserted at today's date with the flag 0, without any drop tracking.
void ApplyOnDoubleClick(TemplateListKind kind, const TemplateListItem& item, TemplateDropHandler& handler, DATE today);
// The current local date at midnight, as an OLE date.
DATE TodayDate();

} // namespace rux::templates
