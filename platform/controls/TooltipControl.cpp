// The tooltip: a topmost popup showing the text of its tracked tool where
// TTM_TRACKPOSITION puts it. A tool whose text is LPSTR_TEXTCALLBACKW asks its
// window for the text with TTN_GETDISPINFOW whenever the tip is shown or updated.

#include "platform/controls/CommonControls.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/windows/WindowInternals.h"

#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <optional>

namespace rux::win {

namespace {

// Shows a popup with the text of one tracked tool. TooltipProcedure keeps the tools in a
// TooltipState on the Window; TTM_TRACKACTIVATE picks one, and Refresh fetches its text, sizes the
// frame and stores the result in shownText, which the widget's paint event draws. Painting
// therefore sends no message to the tool's window. Position and text messages run Refresh again
// while a tool is tracked.
struct Tool {
    UINT flags = 0;
    HWND window = nullptr;
    UINT_PTR id = 0;
    bool callback = false;
    std::wstring text;
    LPARAM lParam = 0;
};

// tracked is an index into tools, empty when no tip is tracked. A maxWidth of 0 or less sets no
// limit on the width, and while active is false no tip is brought up.
struct TooltipState {
    std::vector<Tool> tools;
    std::optional<std::size_t> tracked;
    QPoint trackPosition;
    QString shownText;
    int maxWidth = -1;
    bool active = true;
};

// Refresh adds this margin to the size and paintEvent takes it off again, so both must use the
// same value.
constexpr int kPadding = 3;

class TooltipWidget : public QWidget {
public:
    TooltipWidget(HWND window, QWidget* frame) : QWidget(frame), window_(window) { SetWindowOfWidget(this, window); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto window = FindWindowObject(window_);
        if (!window)
            return;
        QPainter painter(this);
        const QPalette tips = QToolTip::palette();
        painter.fillRect(rect(), tips.color(QPalette::ToolTipBase));
        painter.setPen(tips.color(QPalette::ToolTipText));
        // A one-pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width and
        // height, so it is shrunk to stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const auto& state = *std::static_pointer_cast<TooltipState>(window->control);
        painter.drawText(rect().adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignLeft | Qt::TextWordWrap,
                         state.shownText);
    }

private:
    HWND window_;
};

TooltipState& State(Window& window)
{
    return *std::static_pointer_cast<TooltipState>(window.control);
}

// A tool is known by its window and id together; the same id may occur under different windows.
std::optional<std::size_t> FindTool(const TooltipState& state, const TOOLINFOW* info)
{
    if (!info)
        return std::nullopt;
    for (std::size_t i = 0; i < state.tools.size(); ++i) {
        if (state.tools[i].window == info->hwnd && state.tools[i].id == info->uId)
            return i;
    }
    return std::nullopt;
}

// The tool's text, asked of its window when it gives the text back on request.
QString ToolText(HWND tooltip, const Tool& tool)
{
    if (!tool.callback)
        return QString::fromStdWString(tool.text);
    NMTTDISPINFOW info;
    info.hdr.hwndFrom = tooltip;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_GETDISPINFOW;
    // The window may answer by writing into szText or by pointing lpszText at its own string;
    // starting with lpszText on szText lets one read serve both.
    info.lpszText = info.szText;
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    SendMessageW(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    // A resource number in place of a pointer must not be read as text, so szText is used then.
    const wchar_t* text = info.lpszText && !IS_INTRESOURCE(info.lpszText) ? info.lpszText : info.szText;
    return QString::fromWCharArray(text);
}

// Asks for the text again, sizes the popup to it and puts it at the track position.
void Refresh(Window& window)
{
    TooltipState& state = State(window);
    if (!state.tracked || *state.tracked >= state.tools.size() || !window.frame)
        return;
    state.shownText = ToolText(window.handle, state.tools[*state.tracked]);
    const QFontMetrics metrics(window.client->font());
    // Without a limit, 10000 is wide enough that in practice just the text's own line breaks split
    // it.
    const int width = state.maxWidth > 0 ? state.maxWidth : 10000;
    const QRect textRect =
        metrics.boundingRect(QRect(0, 0, width, 10000), Qt::AlignLeft | Qt::TextWordWrap, state.shownText);
    // With a padding of 3, a text of 50 by 14 pixels gives a popup of 57 by 21.
    const QSize size = textRect.size() + QSize(2 * kPadding + 1, 2 * kPadding + 1);
    SetFrameGeometry(window, QRect(state.trackPosition, size), true);
    window.client->update();
}

void TrackActivate(Window& window, bool activate, const TOOLINFOW* info)
{
    TooltipState& state = State(window);
    if (!activate) {
        // Clearing the choice also keeps later position messages from refreshing a hidden tip.
        state.tracked.reset();
        window.style &= ~WS_VISIBLE;
        window.frame->hide();
        return;
    }
    state.tracked = FindTool(state, info);
    // While the control is inactive the tool is still noted, but nothing is shown.
    if (!state.tracked || !state.active)
        return;
    // Text, size and place are settled before the frame is shown, so it does not appear with the
    // old ones.
    Refresh(window);
    window.style |= WS_VISIBLE;
    window.frame->show();
}

// The caller must have checked info for null.
void AddTool(TooltipState& state, const TOOLINFOW* info)
{
    Tool tool;
    tool.flags = info->uFlags;
    tool.window = info->hwnd;
    tool.id = info->uId;
    tool.lParam = info->lParam;
    // The callback marker is a special pointer value: it is compared but not read as a string.
    tool.callback = info->lpszText == LPSTR_TEXTCALLBACKW;
    // A resource number is not loaded; the tool's text stays empty.
    if (!tool.callback && info->lpszText && !IS_INTRESOURCE(info->lpszText))
        tool.text = info->lpszText;
    state.tools.push_back(std::move(tool));
}

} // namespace

QWidget* MakeTooltipWidget(Window& window, QWidget* frame)
{
    window.control = std::make_shared<TooltipState>();
    frame->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The tip must not take activation from the window the user is working in.
    frame->setAttribute(Qt::WA_ShowWithoutActivating);
    window.exStyle |= WS_EX_TOPMOST;
    auto* widget = new TooltipWidget(window.handle, frame);
    widget->setFont(QToolTip::font());
    return widget;
}

LRESULT TooltipProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto window = FindWindowObject(handle);
    if (!window || !window->control)
        return DefWindowProcW(handle, message, wParam, lParam);
    TooltipState& state = State(*window);
    // lParam is a TOOLINFOW just for the tool messages; others carry coordinates, a width or
    // nothing in it, so info may be read in those cases alone.
    const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    switch (message) {
    case TTM_ADDTOOLW:
        if (!info)
            return FALSE;
        AddTool(state, info);
        return TRUE;
    case TTM_DELTOOLW:
        if (auto index = FindTool(state, info)) {
            if (state.tracked == index)
                TrackActivate(*window, false, nullptr);
            state.tools.erase(state.tools.begin() + std::ptrdiff_t(*index));
        }
        return 0;
    case TTM_GETTOOLCOUNT: return LRESULT(state.tools.size());
    case TTM_TRACKACTIVATE: TrackActivate(*window, wParam != 0, info); return 0;
    case TTM_TRACKPOSITION:
        // The macros keep the sign of each 16-bit half, which positions left of or above the
        // primary screen need: a low word of 0xFFFF is x = -1.
        state.trackPosition = QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (state.tracked)
            Refresh(*window);
        return 0;
    case TTM_UPDATE: Refresh(*window); return 0;
    case TTM_UPDATETIPTEXTW:
        if (auto index = FindTool(state, info)) {
            Tool& tool = state.tools[*index];
            tool.callback = info->lpszText == LPSTR_TEXTCALLBACKW;
            tool.text = !tool.callback && info->lpszText && !IS_INTRESOURCE(info->lpszText) ? info->lpszText : L"";
            if (state.tracked == index)
                Refresh(*window);
        }
        return 0;
    case TTM_SETMAXTIPWIDTH: return std::exchange(state.maxWidth, int(lParam));
    case TTM_ACTIVATE:
        state.active = wParam != 0;
        // Switching off also forgets the tracked tool, so switching on again shows nothing until
        // the next TTM_TRACKACTIVATE.
        if (!state.active)
            TrackActivate(*window, false, nullptr);
        return 0;
    default: return DefWindowProcW(handle, message, wParam, lParam);
    }
}

} // namespace rux::win
