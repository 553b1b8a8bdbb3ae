#pragma once
// The X display as the display bench watches it: the titles of top-level
// windows as they are set, pop-ups as they are mapped; and the close a window
// manager asks of a window.

#include <xcb/xcb.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace rux::bench {

class DisplayWatch {
public:
    using Window = xcb_window_t;
    struct Change {
        enum Kind { Title, PopupShown } kind;
        Window window;
    };

    // Connects to the display DISPLAY names and watches the windows made on it from now on.
    DisplayWatch();
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    bool Connected() const;
    // The next title set on a top-level window or the next pop-up mapped; none once the deadline passes.
    std::optional<Change> NextChange(std::chrono::steady_clock::time_point deadline);
    // The window's title, UTF-8.
    std::string Title(Window window);
    // Sends the window the close a window manager asks for.
    void AskToClose(Window window);
    void MovePointerToCorner();

private:
    xcb_atom_t Atom(const char* name);
    std::string TextProperty(Window window, xcb_atom_t property, xcb_atom_t type);
    void Take(xcb_generic_event_t& event);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t netName_ = 0;
    xcb_atom_t utf8_ = 0;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t deleteWindow_ = 0;
    std::deque<Change> pending_;
};

} // namespace rux::bench
